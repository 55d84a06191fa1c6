#pragma once

// "Свойства общие для всех каналов" (template 517), the third page of "Свойства профиля": the profile's name,
// the ADC coefficient and the display coefficient of the digital channels, each stored as the user edits it.
// The page's own display of the values (with two decimals) is not an edit, so visiting the page leaves the
// coefficients exactly as they were.

#include "card/ProfileRecords.h"
#include "controls/KorvEdit.h"
#include "controls/KorvFREditWithSpin.h"
#include "controls/KorvOwnUpdate.h"
#include "controls/KorvSpinButtonCtrl.h"
#include "platform/ui/dialogs/PropertyPage.h"

class CProfileSettingPage3 : public CPropertyPage {
public:
    CProfileSettingPage3();

    // The record edited in place, not owned; before the page is added to its sheet.
    void SetProfileData(ProfileRecord* record) { m_record = record; }

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnEditChange(WPARAM id, LPARAM lParam);
    bool ControlsExist() const;

    ProfileRecord* m_record = nullptr;
    KorvOwnUpdate m_nameUpdate;
    KorvOwnUpdate m_adcUpdate;
    KorvOwnUpdate m_digitalUpdate;
    CKorvEdit m_nameEdit;
    CKorvFREditWithSpin m_adcEdit;
    CKorvSpinButtonCtrl m_adcSpin;
    CKorvFREditWithSpin m_digitalEdit;
    CKorvSpinButtonCtrl m_digitalSpin;
};
