#pragma once

// The channel pages of "Свойства профиля": the 32 analog channels (template 515) and the 64 digital
// channels (template 516) of a profile record, each a multi-selection channel page over the record's arrays.

#include "card/ProfileRecords.h"
#include "card/ui/MultiChannelPage.h"

class CProfileSettingPage1 : public CMultiChannelPage {
public:
    CProfileSettingPage1();

    // The record edited in place and the modules the module combo offers; before the page is added to its
    // sheet. Neither is owned; both must outlive the sheet. A null record leaves the page empty.
    void SetProfileData(ProfileRecord* record, const ModuleRecord* modules, int moduleCount);

    // OK and Apply: refuses a channel whose sensor input is 0, which would convert every sample of it to 0,
    // with a message, showing that channel for the user to mend.
    BOOL OnApply() override;

private:
    ProfileRecord* m_record = nullptr;
};

class CProfileSettingPage2 : public CMultiChannelPage {
public:
    CProfileSettingPage2();

    // The record edited in place, not owned; before the page is added to its sheet.
    void SetProfileData(ProfileRecord* record);
};
