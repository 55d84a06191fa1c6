#pragma once

// "Настройки пользователя" (template 521): a tree of three pages (paths, profile, interface) that edit the
// caller's record directly. The dialog never touches the settings file or the program's globals: it ends
// with IDOK for "Применить", IDCANCEL for "Отмена", the close box or Escape, and the caller decides whether
// the record is stored. "Применить" first takes a data folder the user typed, and stays on the paths page
// when that folder does not exist.

#include "controls/KorvButton.h"
#include "platform/ui/controls/TreeCtrl.h"
#include "platform/ui/dialogs/Dialog.h"
#include "tools/UserSettingPage1.h"
#include "tools/UserSettingPage2.h"
#include "tools/UserSettingPage3.h"

#include <array>

struct UserSettings;

class CUserSettingDialog : public CDialog {
public:
    CUserSettingDialog(UserSettings* settings, CWnd* parent = nullptr);

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    // Creates the pages on the frame, fills the tree and selects its first item, which shows page 1.
    BOOL OnInitDialog() override;

private:
    void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);

    bool HasControls() const;
    // The page of a tree item; null for none.
    CDialog* PageOf(HTREEITEM item);

    UserSettings* m_settings;
    CTreeCtrl m_tree;
    CKorvButton m_applyButton;
    CKorvButton m_cancelButton;
    CUserSettingPage1 m_page1;
    CUserSettingPage2 m_page2;
    CUserSettingPage3 m_page3;
    std::array<HTREEITEM, 3> m_items{};
};
