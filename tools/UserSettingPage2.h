#pragma once

// The user settings' page of the profile applied when a data file is converted (template 523): the profiles
// of the profile database in a combo box. The choice goes straight into the caller's record.

#include "card/ProfileRecords.h"
#include "controls/KorvProfileComboBox.h"
#include "platform/ui/dialogs/Dialog.h"

#include <vector>

struct UserSettings;

class CUserSettingPage2 : public CDialog {
public:
    CUserSettingPage2(UserSettings* settings, CWnd* parent = nullptr);

    // Enter and Escape inside the page do nothing: the page is shown and hidden only through the tree.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnComboSelChange(WPARAM id, LPARAM lParam);

    UserSettings* m_settings;
    CKorvProfileComboBox m_profileCombo;
    // The combo box reads its names and ids from here while the page lives.
    std::vector<ProfileListItem> m_profiles;
};
