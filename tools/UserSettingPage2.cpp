/*
 * Lists the profiles of the profile database in a combo box and writes the selected profile's id
 * into the record on each change. The list is read into m_profiles on each init, sized by
 * GetProfileCount. The combo box is given that vector's data, so the vector has to stay as it is
 * while the page shows it.
 */
#include "tools/UserSettingPage2.h"

#include "card/ProfileDatabase.h"
#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/UserSettings.h"

CUserSettingPage2::CUserSettingPage2(UserSettings* settings, CWnd* parent)
    : CDialog(IDD_USER_SETTING_PAGE2, parent), m_settings(settings) {}

const MessageMap* CUserSettingPage2::ThisMessageMap() {
    using Self = CUserSettingPage2;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_COMBO_BOX_SELCHANGE, &Self::OnComboSelChange>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CUserSettingPage2::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_USER_SETTING_PROFILE, m_profileCombo);
}

BOOL CUserSettingPage2::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_settings || !m_profileCombo.HasWindow())
        return TRUE;
    // An empty or unreadable database leaves only the empty item.
    const int count = GetProfileCount(g_strDatabasePath);
    // A negative count is taken as zero; a count of 5 gives 5 empty items for GetProfileList to
    // fill.
    m_profiles.assign(static_cast<std::size_t>(count > 0 ? count : 0), ProfileListItem{});
    // A failed read empties the list, so the combo box is given zero profiles instead of empty
    // ones.
    if (count <= 0 || !GetProfileList(g_strDatabasePath, m_profiles.data(), count))
        m_profiles.clear();
    m_profileCombo.SetProfiles(m_profiles.data(), static_cast<int>(m_profiles.size()));
    // The record's id is selected whether the list was read or left empty.
    m_profileCombo.SelectProfile(m_settings->DefaultProfileID);
    SetActiveToolTip(m_profileCombo, "При преобразовании файла данный применять профиль");
    return TRUE;
}

LRESULT CUserSettingPage2::OnComboSelChange(WPARAM id, LPARAM) {
    // Only the profile combo box's own messages change the record.
    if (m_settings && m_profileCombo.HasWindow() && static_cast<int>(id) == IDC_USER_SETTING_PROFILE)
        m_settings->DefaultProfileID = m_profileCombo.GetSelectedProfile();
    return 0;
}
