/*
 * Hosts three child pages over a frame control and switches between them through a tree.
 * OnInitDialog creates the pages, lays each over the frame's rectangle and hides it, then selects
 * the first item. The TVN_SELCHANGED handler then hides the page of the old item and shows the
 * page of the new one. Each handler first checks the record and the controls, and does nothing
 * without them. Apply lets page 1 take a typed folder before the dialog ends with IDOK.
 */
#include "tools/UserSettingDialog.h"

#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"

namespace {

constexpr std::array<const char*, 3> kPageNames{"Стандартные пути", "Используемый профиль",
                                                "Настройки интерфейса"};

} // namespace

CUserSettingDialog::CUserSettingDialog(UserSettings* settings, CWnd* parent)
    : CDialog(IDD_USER_SETTING_DIALOG, parent), m_settings(settings), m_page1(settings, this),
      m_page2(settings, this), m_page3(settings, this) {}

const MessageMap* CUserSettingDialog::ThisMessageMap() {
    using Self = CUserSettingDialog;
    static constexpr MessageMapEntry kEntries[] = {
        OnNotify<TVN_SELCHANGED, IDC_USER_SETTING_TREE, &Self::OnTreeSelChanged>(),
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CUserSettingDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_USER_SETTING_TREE, m_tree);
    DDX_Control(pDX, IDC_USER_SETTING_APPLY, m_applyButton);
    DDX_Control(pDX, IDC_USER_SETTING_CANCEL, m_cancelButton);
}

bool CUserSettingDialog::HasControls() const {
    return m_tree.HasWindow() && GetDlgItem(IDC_USER_SETTING_PAGE_FRAME) && m_applyButton.HasWindow() &&
           m_cancelButton.HasWindow();
}

BOOL CUserSettingDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without a record or one of its controls, the dialog stays open but empty.
    if (!m_settings || !HasControls())
        return TRUE;
    const std::array<CDialog*, 3> pages{&m_page1, &m_page2, &m_page3};
    const std::array<int, 3> templates{IDD_USER_SETTING_PAGE1, IDD_USER_SETTING_PAGE2,
                                       IDD_USER_SETTING_PAGE3};
    // Pages already created on an earlier run are kept; if one fails to create, the dialog stops
    // here and the tree stays unfilled.
    for (std::size_t index = 0; index < pages.size(); ++index)
        if (!pages[index]->HasWindow() && !pages[index]->Create(templates[index], this))
            return TRUE;
    CRect frame;
    // The frame's rectangle comes in screen coordinates; only its corner is converted, and its
    // size is kept. With the frame at screen (300,200)-(500,400) and the client origin at screen
    // (250,150), each page lies at (50,50)-(250,250).
    GetDlgItem(IDC_USER_SETTING_PAGE_FRAME)->GetWindowRect(&frame);
    CPoint topLeft{frame.left, frame.top};
    ScreenToClient(&topLeft);
    for (CDialog* page : pages) {
        page->MoveWindow({topLeft.x, topLeft.y, topLeft.x + frame.Width(), topLeft.y + frame.Height()});
        page->ShowWindow(SW_HIDE);
    }
    // A second run of the same dialog starts again from an empty tree.
    if (m_tree.GetCount() == 0)
        for (std::size_t index = 0; index < kPageNames.size(); ++index)
            m_items[index] = m_tree.InsertItem(kPageNames[index]);
    // Clearing the selection first makes the next one a change, so TVN_SELCHANGED arrives and
    // shows page 1 even when item 0 was already selected; the old item is then null and hides
    // nothing.
    m_tree.SelectItem(nullptr);
    m_tree.SelectItem(m_items[0]);
    return TRUE;
}

// Any item that is not one of the three, as well as a null one, gives null, so the handler then
// shows or hides nothing.
CDialog* CUserSettingDialog::PageOf(HTREEITEM item) {
    if (!item)
        return nullptr;
    if (item == m_items[0])
        return &m_page1;
    if (item == m_items[1])
        return &m_page2;
    if (item == m_items[2])
        return &m_page3;
    return nullptr;
}

void CUserSettingDialog::OnTreeSelChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (!m_settings || !HasControls())
        return;
    const auto* change = reinterpret_cast<const NMTREEVIEW*>(header);
    // The old page is hidden before the new one is shown, so at most one page stands over the
    // frame.
    if (CDialog* old = PageOf(change->itemOld.hItem); old && old->HasWindow())
        old->ShowWindow(SW_HIDE);
    if (CDialog* shown = PageOf(change->itemNew.hItem); shown && shown->HasWindow())
        shown->ShowWindow(SW_SHOW);
}

LRESULT CUserSettingDialog::OnButtonClicked(WPARAM id, LPARAM) {
    if (!m_settings || !HasControls())
        return 0;
    if (static_cast<int>(id) == IDC_USER_SETTING_APPLY) {
        // A typed data folder that is refused keeps the dialog open on its page, for the user to mend.
        if (!m_page1.StoreTypedFolder()) {
            m_tree.SelectItem(m_items[0]);
            return 0;
        }
        // The dialog ends only after page 1 has accepted the folder.
        EndDialog(IDOK);
    } else if (static_cast<int>(id) == IDC_USER_SETTING_CANCEL)
        EndDialog(IDCANCEL);
    return 0;
}
