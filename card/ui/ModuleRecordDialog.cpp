/*
 * Implements the shared module record dialog; the two subclasses differ only in the template id
 * they pass to the base. OnInitDialog writes the record into the edits under m_ownUpdate,
 * OnEditChange copies each edit made by the user back into the record at once, and the two buttons
 * only end the dialog. The record therefore changes while the dialog runs, not when it closes.
 */
#include "card/ui/ModuleRecordDialog.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"

#include <algorithm>

namespace {

// The coefficient shows four decimals and its spin moves by one unit of the last of them, 0.0001.
constexpr unsigned kCoefficientDecimals = 4;
constexpr double kCoefficientStep = 0.0001;

} // namespace

CModuleRecordDialog::CModuleRecordDialog(int templateId, ModuleRecord* record, CWnd* parent)
    : CDialog(templateId, parent), m_record(record) {}

CAddModuleDialog::CAddModuleDialog(ModuleRecord* record, CWnd* parent)
    : CModuleRecordDialog(IDD_ADD_MODULE_DIALOG, record, parent) {}

CConfigModuleDialog::CConfigModuleDialog(ModuleRecord* record, CWnd* parent)
    : CModuleRecordDialog(IDD_CONFIG_MODULE_DIALOG, record, parent) {}

const MessageMap* CModuleRecordDialog::ThisMessageMap() {
    using Self = CModuleRecordDialog;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_EDIT_CHANGE, &Self::OnEditChange>(),
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CModuleRecordDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MODULE_NAME, m_nameEdit);
    DDX_Control(pDX, IDC_MODULE_COEFFICIENT, m_coefficientEdit);
    DDX_Control(pDX, IDC_MODULE_COEFFICIENT_SPIN, m_coefficientSpin);
    DDX_Control(pDX, IDC_MODULE_APPLY, m_applyButton);
    DDX_Control(pDX, IDC_MODULE_CANCEL, m_cancelButton);
}

bool CModuleRecordDialog::ControlsExist() const {
    const CWnd* controls[] = {&m_nameEdit, &m_coefficientEdit, &m_coefficientSpin, &m_applyButton,
                              &m_cancelButton};
    return std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); });
}

BOOL CModuleRecordDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!ControlsExist())
        return TRUE;
    // With a null record the edits stay empty and the coefficient edit keeps its default decimals
    // and step.
    if (m_record) {
        // The write is wrapped in m_ownUpdate, so the change notice it raises is ignored by
        // OnEditChange and the record is not rewritten from the edit's text.
        m_ownUpdate.Write([&] { m_nameEdit.SetWindowText(m_record->ModuleName); });
        m_coefficientEdit.SetDecimals(kCoefficientDecimals);
        m_ownUpdate.Write([&] { m_coefficientEdit.SetValue(m_record->KModule); });
        m_coefficientEdit.SetStep(kCoefficientStep);
    }
    SetActiveToolTip(m_nameEdit, "Название модуля");
    SetActiveToolTip(m_coefficientEdit, "Коэффициент модуля");
    SetActiveToolTip(m_applyButton, "Применить");
    SetActiveToolTip(m_cancelButton, "Отмена");
    return TRUE;
}

LRESULT CModuleRecordDialog::OnEditChange(WPARAM id, LPARAM) {
    // The dialog's own writes, missing controls and a null record all leave the record untouched.
    if (m_ownUpdate.IsOwn() || !ControlsExist() || !m_record)
        return 0;
    // Each notice updates only the field whose control id it carries; the name is taken as the
    // edit's whole text.
    if (id == IDC_MODULE_NAME)
        m_record->ModuleName = m_nameEdit.GetWindowText();
    else if (id == IDC_MODULE_COEFFICIENT)
        m_record->KModule = m_coefficientEdit.GetValue();
    return 0;
}

LRESULT CModuleRecordDialog::OnButtonClicked(WPARAM id, LPARAM) {
    if (!ControlsExist())
        return 0;
    // Only the apply and cancel ids end the dialog; any other id is ignored.
    if (id == IDC_MODULE_APPLY)
        EndDialog(IDOK);
    else if (id == IDC_MODULE_CANCEL)
        EndDialog(IDCANCEL);
    return 0;
}
