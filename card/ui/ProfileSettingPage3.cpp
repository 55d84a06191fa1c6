/*
 * Shows the profile's name and two coefficients on the third page, and writes each user edit
 * straight back into the record. OnInitDialog gives both coefficient edits two decimals and a 0.01
 * step, then fills all three edits through their own-update flags. The change notices those writes
 * raise are then seen as the page's own in OnEditChange and are not copied back, so the stored
 * values keep their full precision. With no record nothing is filled or stored, and with a control
 * missing nothing is set up at all.
 */
#include "card/ui/ProfileSettingPage3.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"

#include <algorithm>

namespace {

// With two decimals, a step of 0.01 moves the shown value by one unit in its last place.
constexpr unsigned kCoefficientDecimals = 2;
constexpr double kCoefficientStep = 0.01;

} // namespace

CProfileSettingPage3::CProfileSettingPage3() : CPropertyPage(IDD_PROFILE_SETTING_PAGE3) {}

const MessageMap* CProfileSettingPage3::ThisMessageMap() {
    using Self = CProfileSettingPage3;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_EDIT_CHANGE, &Self::OnEditChange>(),
    };
    static constexpr MessageMap kMap{&CPropertyPage::ThisMessageMap, kEntries};
    return &kMap;
}

void CProfileSettingPage3::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROFILE_COMMON_NAME, m_nameEdit);
    DDX_Control(pDX, IDC_PROFILE_COMMON_KADC, m_adcEdit);
    DDX_Control(pDX, IDC_PROFILE_COMMON_KADC_SPIN, m_adcSpin);
    DDX_Control(pDX, IDC_PROFILE_COMMON_KDIGITAL, m_digitalEdit);
    DDX_Control(pDX, IDC_PROFILE_COMMON_KDIGITAL_SPIN, m_digitalSpin);
}

bool CProfileSettingPage3::ControlsExist() const {
    const CWnd* controls[] = {&m_nameEdit, &m_adcEdit, &m_adcSpin, &m_digitalEdit, &m_digitalSpin};
    return std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); });
}

BOOL CProfileSettingPage3::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (!ControlsExist())
        return TRUE;
    SetActiveToolTip(m_nameEdit, "Название профиля");
    SetActiveToolTip(m_adcEdit, "Коэффициент АЦП");
    SetActiveToolTip(m_digitalEdit, "Коэффициент отображения цифровых каналов");
    m_adcEdit.SetDecimals(kCoefficientDecimals);
    m_adcEdit.SetStep(kCoefficientStep);
    m_digitalEdit.SetDecimals(kCoefficientDecimals);
    m_digitalEdit.SetStep(kCoefficientStep);
    if (!m_record)
        return TRUE;
    // Inside Write the flag reads as own, so a change notice sent by SetWindowText is skipped by
    // OnEditChange.
    m_nameUpdate.Write([&] { m_nameEdit.SetWindowText(m_record->ProfileName); });
    m_adcUpdate.Write([&] { m_adcEdit.SetValue(m_record->KADC); });
    m_digitalUpdate.Write([&] { m_digitalEdit.SetValue(m_record->KDigital); });
    return TRUE;
}

LRESULT CProfileSettingPage3::OnEditChange(WPARAM id, LPARAM) {
    switch (static_cast<int>(id)) {
    case IDC_PROFILE_COMMON_NAME:
        // Only the user's edits get here; the text replaces the name whole, even when it is empty.
        if (!m_nameUpdate.IsOwn() && m_record && ControlsExist())
            m_record->ProfileName = m_nameEdit.GetWindowText();
        break;
    case IDC_PROFILE_COMMON_KADC:
        // Each change stores the edit's current value, so the record follows the edit as the user
        // types or spins.
        if (!m_adcUpdate.IsOwn() && m_record && ControlsExist())
            m_record->KADC = m_adcEdit.GetValue();
        break;
    case IDC_PROFILE_COMMON_KDIGITAL:
        if (!m_digitalUpdate.IsOwn() && m_record && ControlsExist())
            m_record->KDigital = m_digitalEdit.GetValue();
        break;
    default:
        break;
    }
    return 0;
}
