/*
 * Implements the module list dialog. Each action reads the modules again with ReadModules, acts on
 * the database at g_strDatabasePath and then refills the list with FillModuleList, so list row i
 * and item i of a fresh read stand for the same module. Add and Properties loop over a modal
 * record dialog on one record until the user gives a name that does not clash with a listed one,
 * cancels, or (for Add) answers the overwrite question. All button clicks arrive through one
 * registered message and are dispatched by control id; a double click on the list opens the
 * selected module's properties.
 */
#include "card/ui/ModuleDialog.h"

#include "card/ProfileDatabase.h"
#include "card/ui/DatabaseWriteFailure.h"
#include "card/ui/ModuleRecordDialog.h"
#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/settings/ProgramGlobals.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kNameColumnWidth = 140;
constexpr int kCoefficientColumnWidth = 130;

// Every module in the database's order; empty when there is none, nothing when the list cannot be read.
std::optional<std::vector<ModuleRecord>> ReadModules() {
    // A count of zero or below is taken as an empty list, not as a failure, so the list is simply
    // shown empty.
    const int count = GetModuleCount(g_strDatabasePath);
    if (count <= 0)
        return std::vector<ModuleRecord>{};
    // The vector is sized to the count first so that GetModuleList can fill its storage directly
    // with count records.
    std::vector<ModuleRecord> modules(static_cast<std::size_t>(count));
    if (!GetModuleList(g_strDatabasePath, modules.data(), count))
        return std::nullopt;
    return modules;
}

// Whether a listed module is named name, compared byte for byte.
bool IsNameListed(const std::vector<ModuleRecord>& modules, const std::string& name) {
    return std::ranges::find(modules, name, &ModuleRecord::ModuleName) != modules.end();
}

// Yes overwrites the listed module's coefficient, No shows the record's dialog again, Cancel gives up.
int AskToOverwrite(const std::string& name) {
    return AfxMessageBox(
        FormatText("Модуль %c%s%c уже существует. Перезаписать настройки модуля", '"', name.c_str(), '"'),
        MB_YESNOCANCEL | MB_ICONEXCLAMATION);
}

// A module renamed to another module's name would make two modules that the profiles cannot tell apart.
void RefuseTakenName(const std::string& name) {
    AfxMessageBox(
        FormatText("Модуль %c%s%c уже существует. Укажите другое название модуля", '"', name.c_str(), '"'),
        MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CModuleDialog::CModuleDialog(CWnd* parent) : CDialog(IDD_MODULE_DIALOG, parent) {}

const MessageMap* CModuleDialog::ThisMessageMap() {
    using Self = CModuleDialog;
    // The buttons report clicks through UWM_KORV_BUTTON_CLICKED with the control id in WPARAM, so
    // a single handler serves all of them.
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
        OnNotify<NM_DBLCLK, IDC_MODULE_LIST, &Self::OnListDblClk>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CModuleDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MODULE_LIST, m_moduleList);
    DDX_Control(pDX, IDC_MODULE_ADD, m_addButton);
    DDX_Control(pDX, IDC_MODULE_DELETE, m_deleteButton);
    DDX_Control(pDX, IDC_MODULE_PROPERTIES, m_propertiesButton);
    DDX_Control(pDX, IDC_MODULE_CLOSE, m_closeButton);
}

bool CModuleDialog::ControlsExist() const {
    const CWnd* controls[] = {&m_moduleList, &m_addButton, &m_deleteButton, &m_propertiesButton,
                              &m_closeButton};
    return std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); });
}

BOOL CModuleDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // If any control has no window, the dialog stays open without columns, tool tips or rows, and
    // both message handlers then do nothing.
    if (!ControlsExist())
        return TRUE;
    m_moduleList.SetExtendedStyle(m_moduleList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_moduleList.InsertColumn(0, "Название модуля", LVCFMT_LEFT, kNameColumnWidth);
    m_moduleList.InsertColumn(1, "Коэффициент модуля", LVCFMT_LEFT, kCoefficientColumnWidth);
    SetActiveToolTip(m_moduleList, "Список модулей");
    SetActiveToolTip(m_addButton, "Добавить модуль");
    SetActiveToolTip(m_deleteButton, "Удалить модуль");
    SetActiveToolTip(m_propertiesButton, "Свойства модуля");
    FillModuleList();
    return TRUE;
}

void CModuleDialog::FillModuleList() {
    // The rows are cleared before the read, so a failed read leaves an empty list rather than
    // stale rows.
    m_moduleList.DeleteAllItems();
    const std::optional<std::vector<ModuleRecord>> modules = ReadModules();
    if (!modules)
        return;
    for (int row = 0; row < static_cast<int>(modules->size()); ++row) {
        const ModuleRecord& module = (*modules)[static_cast<std::size_t>(row)];
        m_moduleList.InsertItem(row, module.ModuleName);
        // Four decimals are shown, so 1.23456 appears as 1.2346; the database value itself is not
        // rounded.
        m_moduleList.SetItemText(row, 1, FormatCText("%0.4f", module.KModule));
    }
}

int CModuleDialog::SelectedRow() const {
    // The search starts before the first row, so this is the first selected row.
    return m_moduleList.GetNextItem(-1, LVNI_SELECTED);
}

LRESULT CModuleDialog::OnButtonClicked(WPARAM id, LPARAM) {
    if (!ControlsExist())
        return 0;
    switch (static_cast<int>(id)) {
    case IDC_MODULE_ADD:
        OnAddModule();
        break;
    case IDC_MODULE_DELETE:
        OnDeleteModule();
        break;
    case IDC_MODULE_PROPERTIES:
        OnModuleProperties();
        break;
    case IDC_MODULE_CLOSE:
        // Close ends with IDOK; every change has already been written to the database by its own
        // action.
        EndDialog(IDOK);
        break;
    default:
        break;
    }
    return 0;
}

void CModuleDialog::OnListDblClk(NMHDR*, LRESULT* result) {
    *result = 0;
    if (ControlsExist())
        OnModuleProperties();
}

void CModuleDialog::OnAddModule() {
    // The list is read once, before the first dialog, so every name check in the loop compares
    // with the modules as they were when Add was pressed.
    const std::optional<std::vector<ModuleRecord>> modules = ReadModules();
    if (!modules)
        return;
    ModuleRecord record;
    // The new record starts from the database's default record; if none can be had, no dialog
    // opens and the list is not refilled.
    if (!GetDefaultModuleRecord(g_strDatabasePath, &record))
        return;
    for (;;) {
        // Each round builds a new dialog on the same record, which still holds what the user
        // typed, so answering No reopens it on those values.
        CAddModuleDialog dialog(&record, this);
        if (dialog.DoModal() != IDOK)
            break;
        if (!IsNameListed(*modules, record.ModuleName)) {
            // A free name is added; the loop ends whether or not the write succeeded, and a
            // failure is reported.
            if (!AddModule(g_strDatabasePath, record.ModuleName, record.KModule))
                ReportDatabaseWriteFailure();
            break;
        }
        // Yes writes the new coefficient to the listed module and ends the loop, No runs another
        // round, and Cancel or any other answer ends without writing.
        const int answer = AskToOverwrite(record.ModuleName);
        if (answer == IDYES && !UpdateModule(g_strDatabasePath, record.ModuleName, record.KModule))
            ReportDatabaseWriteFailure();
        if (answer != IDNO)
            break;
    }
    // The list is refilled on every way out of the loop, even after the first dialog was
    // cancelled.
    FillModuleList();
}

void CModuleDialog::OnDeleteModule() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    const std::optional<std::vector<ModuleRecord>> modules = ReadModules();
    // The selected row is checked against the fresh read, so a row past the end of the current
    // list does nothing.
    if (!modules || row >= static_cast<int>(modules->size()))
        return;
    const std::string& name = (*modules)[static_cast<std::size_t>(row)].ModuleName;
    const std::string question =
        FormatText("Вы действительно хотите удалить модуль %c%s%c", '"', name.c_str(), '"');
    // Anything but Yes leaves the module and the list as they are.
    if (platform::Shell().MessageBox(question, "Подтверждение удаления модуля", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    if (!DeleteModule(g_strDatabasePath, name))
        ReportDatabaseWriteFailure();
    FillModuleList();
}

// The module is found by the name it had when the dialog opened, so that a new name and the coefficient
// both reach it. A name that another listed module has is refused: the user is told, and the dialog shows
// again on the values as the user left them until a free name is applied or the dialog is cancelled.
void CModuleDialog::OnModuleProperties() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    const std::optional<std::vector<ModuleRecord>> modules = ReadModules();
    if (!modules || row >= static_cast<int>(modules->size()))
        return;
    const std::string& name = (*modules)[static_cast<std::size_t>(row)].ModuleName;
    // edited is a copy, so the user's changes never reach name, which keeps the module's name as
    // it was read.
    ModuleRecord edited = (*modules)[static_cast<std::size_t>(row)];
    for (;;) {
        CConfigModuleDialog dialog(&edited, this);
        if (dialog.DoModal() != IDOK)
            return;
        // Keeping the same name is accepted even though it is listed, because the listed module
        // with that name is this one.
        if (edited.ModuleName == name || !IsNameListed(*modules, edited.ModuleName))
            break;
        RefuseTakenName(edited.ModuleName);
    }
    // Called even when the user changed nothing; the old name identifies the module, the new name
    // and the coefficient are passed as the user left them.
    if (!RenameModule(g_strDatabasePath, name, edited.ModuleName, edited.KModule))
        ReportDatabaseWriteFailure();
    FillModuleList();
}
