/*
 * Fills the session description table once. OnInitDialog, after DoDataExchange binds the list and
 * the close button, adds two columns. It then adds one row per entry of SessionInfoRowsOf, name in
 * column 0 and value in column 1. The close button's click is the only message handled here.
 */
#include "tools/SessionInfoDialog.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "tools/SessionInfoRows.h"

namespace {

// Both columns are this wide, 400 pixels for the pair.
constexpr int kColumnWidth = 200;

} // namespace

CSessionInfoDialog::CSessionInfoDialog(const SessionRecord* record, CWnd* parent)
    : CDialog(IDD_SESSION_INFO_DIALOG, parent), m_record(record) {}

const MessageMap* CSessionInfoDialog::ThisMessageMap() {
    using Self = CSessionInfoDialog;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CSessionInfoDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SESSION_INFO_LIST, m_list);
    DDX_Control(pDX, IDC_SESSION_INFO_CLOSE, m_closeButton);
}

BOOL CSessionInfoDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_record || !m_list.HasWindow() || !m_closeButton.HasWindow())
        return FALSE;
    // Full-row selection and grid lines are added to whatever extended style the list already has.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.InsertColumn(0, "Параметр", LVCFMT_LEFT, kColumnWidth);
    m_list.InsertColumn(1, "Значение", LVCFMT_LEFT, kColumnWidth);
    int row = 0;
    // row is the insertion index, so the eight entries land as rows 0 to 7 in SessionInfoRowsOf's
    // order.
    for (const SessionInfoRow& info : SessionInfoRowsOf(*m_record)) {
        m_list.InsertItem(row, info.name);
        m_list.SetItemText(row, 1, info.value);
        ++row;
    }
    SetActiveToolTip(m_list, "Описание сессии");
    SetActiveToolTip(m_closeButton, "Закрыть");
    return TRUE;
}

LRESULT CSessionInfoDialog::OnButtonClicked(WPARAM id, LPARAM) {
    // Clicks from any other control are ignored.
    if (static_cast<int>(id) == IDC_SESSION_INFO_CLOSE)
        EndDialog(IDOK);
    return 0;
}
