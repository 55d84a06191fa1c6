/*
 * Shows the document's labels in a multi-selection list and, on the delete button, deletes the
 * selected ones from the document and lists what is left. The delete button is enabled only while
 * something is selected; this is re-evaluated on every selection change of the list and after each
 * relisting. The close button ends with IDCANCEL, and the deletions already made stay in the
 * document.
 */
#include "tools/DelLabelDialog.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/TavikDoc.h"
#include "tools/LabelList.h"

CDelLabelDialog::CDelLabelDialog(CTavikDoc* document, CWnd* parent)
    : CDialog(IDD_DEL_LABEL_DIALOG, parent), m_document(document) {}

const MessageMap* CDelLabelDialog::ThisMessageMap() {
    using Self = CDelLabelDialog;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
        OnRegisteredMessage<&UWM_KORV_LIST_BOX_SELCHANGE, &Self::OnListSelChange>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CDelLabelDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LABEL_LIST, m_labelList);
    DDX_Control(pDX, IDC_LABEL_ACTION, m_deleteButton);
    DDX_Control(pDX, IDC_LABEL_CLOSE, m_closeButton);
}

BOOL CDelLabelDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without a document or any of the three controls the list stays empty, and every handler
    // returns at once.
    if (!CanAct())
        return TRUE;
    ListLabels();
    SetActiveToolTip(m_labelList, "Метки");
    SetActiveToolTip(m_deleteButton, "Удалить метки");
    SetActiveToolTip(m_closeButton, "Закрыть");
    return TRUE;
}

bool CDelLabelDialog::CanAct() const {
    return m_document && m_labelList.HasWindow() && m_deleteButton.HasWindow() && m_closeButton.HasWindow();
}

void CDelLabelDialog::ListLabels() {
    ListLabelNames(m_labelList, *m_document);
    UpdateDeleteButton();
}

void CDelLabelDialog::UpdateDeleteButton() {
    // The button follows the selection count alone; zero disables it.
    m_deleteButton.EnableWindow(m_labelList.GetSelCount() > 0 ? TRUE : FALSE);
}

// Each deletion moves the later labels down one place: the k-th selected label, in ascending order, is
// found k places before its row.
void CDelLabelDialog::DeleteSelected() {
    const std::vector<int> selected = SelectedLabels(m_labelList);
    // With nothing selected, the document and the list are left untouched.
    if (selected.empty())
        return;
    for (std::size_t k = 0; k < selected.size(); ++k)
        m_document->DeleteLabel(selected[k] - static_cast<int>(k));
    // Relisting rebuilds the names from the document and sets the button from the new list's
    // selection.
    ListLabels();
}

LRESULT CDelLabelDialog::OnButtonClicked(WPARAM id, LPARAM) {
    if (!CanAct())
        return 0;
    if (static_cast<int>(id) == IDC_LABEL_ACTION)
        DeleteSelected();
    else if (static_cast<int>(id) == IDC_LABEL_CLOSE)
        EndDialog(IDCANCEL);
    return 0;
}

LRESULT CDelLabelDialog::OnListSelChange(WPARAM id, LPARAM) {
    // Selection changes from any other control are ignored.
    if (CanAct() && static_cast<int>(id) == IDC_LABEL_LIST)
        UpdateDeleteButton();
    return 0;
}
