/*
 * Lists profiles by name behind an empty row 0 and maps the selected row back to the profile's id
 * through the kept array, so row i + 1 stands for profile i.
 */
#include "controls/KorvProfileComboBox.h"

void CKorvProfileComboBox::SetProfiles(const ProfileListItem* profiles, int count) {
    ResetContent();
    AddString("");
    m_profiles = profiles;
    // A null array lists no profiles, whatever count says.
    m_profileCount = profiles ? count : 0;
    for (int i = 0; i < m_profileCount; ++i)
        AddString(m_profiles[i].name);
    SetCurSel(0);
}

BOOL CKorvProfileComboBox::SelectProfile(int profileId) {
    // Scanning stops at the first match, so with duplicate ids the earliest profile is selected.
    for (int i = 0; i < m_profileCount; ++i)
        if (m_profiles[i].PID == profileId) {
            SetCurSel(i + 1);
            return TRUE;
        }
    SetCurSel(0);
    return FALSE;
}

int CKorvProfileComboBox::GetSelectedProfile() const {
    const int selected = GetCurSel();
    // Guards against row 0, no selection and rows beyond the kept count.
    if (!m_profiles || selected <= 0 || selected > m_profileCount)
        return 0;
    return m_profiles[selected - 1].PID;
}

const MessageMap* CKorvProfileComboBox::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvComboBox::ThisMessageMap, {}};
    return &kMap;
}
