#pragma once

// A combo box to choose a channel profile by its id: an empty item, then the profiles' names. It reads the
// caller's array whenever it selects or reports, so the array must outlive its use.

#include "card/ProfileRecords.h"
#include "controls/KorvComboBox.h"

class CKorvProfileComboBox : public CKorvComboBox {
public:
    CKorvProfileComboBox() = default;
    ~CKorvProfileComboBox() override = default;

    // Clears the list, keeps the array and lists an empty item and the profiles' names; selects the empty
    // item.
    void SetProfiles(const ProfileListItem* profiles, int count);
    // Selects the first profile with that id; otherwise the empty item and FALSE.
    BOOL SelectProfile(int profileId);
    // The selected profile's id; 0 when there is none.
    int GetSelectedProfile() const;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    const ProfileListItem* m_profiles = nullptr;
    int m_profileCount = 0;
};
