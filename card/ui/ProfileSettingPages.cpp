/*
 * Builds the analog and digital channel pages of the profile sheet by pointing the shared
 * multi-channel page at the record's per-channel arrays. Each SetProfileData gathers display
 * fields over those arrays with DisplayFields and lists one numbered line per channel. The analog
 * page also adds the unit, module and four sensor number fields. Before the sheet accepts, the
 * analog page checks that no channel's sensor input is zero.
 */
#include "card/ui/ProfileSettingPages.h"

#include "platform/core/TextFormat.h"
#include "resources/dialogs/DialogIds.h"
#include "session/settings/ProgramGlobals.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sensor numbers show four decimals and move by 0.1 per spin step.
constexpr unsigned kSensorDecimals = 4;
constexpr double kSensorStep = 0.1;
constexpr const char* kAnalogLine = "Аналоговый канал %d";

// One line per channel, numbered from 1: a count of 3 gives the lines for channels 1, 2 and 3,
// each cut by snprintf to fit 64 bytes with its terminator.
std::vector<std::string> NumberedLines(const char* format, int count) {
    std::vector<std::string> lines;
    for (int channel = 1; channel <= count; ++channel) {
        char line[64];
        std::snprintf(line, sizeof line, format, channel);
        lines.emplace_back(line);
    }
    return lines;
}

} // namespace

CProfileSettingPage1::CProfileSettingPage1() : CMultiChannelPage(IDD_PROFILE_SETTING_PAGE1) {}

void CProfileSettingPage1::SetProfileData(ProfileRecord* record, const ModuleRecord* modules,
                                          int moduleCount) {
    m_record = record;
    // Modules are set even for a null record, before the early return.
    SetModules(modules, moduleCount);
    if (!record) {
        // No lines and no fields leave the page empty and inert.
        SetChannels({}, {});
        return;
    }
    ProfileRecord& r = *record;
    // The data() pointers point into the record's arrays, so every write the page makes lands in
    // the record itself; the record must outlive the page.
    std::vector<ChannelField> fields =
        DisplayFields({r.AChLineWidth.data(), r.AChLineType.data(), r.AChColor.data(), r.AChKY.data(),
                       r.AChKSeek.data(), r.AChVisible.data(), r.AChName.data()},
                      true);
    fields.push_back(TextEditField(IDC_CHANNEL_PAGE_UNIT, r.AChUnit.data(), "Единицы измерения"));
    fields.push_back(ChoiceField(ChannelControl::Module, IDC_CHANNEL_PAGE_MODULE, r.AChKModule.data(),
                                 "Установленный модуль"));
    fields.push_back(NumberField(IDC_PROFILE_PAGE_SENSOR_IN, IDC_PROFILE_PAGE_SENSOR_IN_SPIN, r.AChDIn.data(),
                                 "Вход датчика в реальных единицах", kSensorDecimals, kSensorStep));
    fields.push_back(NumberField(IDC_PROFILE_PAGE_SENSOR_OUT, IDC_PROFILE_PAGE_SENSOR_OUT_SPIN,
                                 r.AChDOut.data(), "Вход датчика в вольтах", kSensorDecimals, kSensorStep));
    fields.push_back(NumberField(IDC_PROFILE_PAGE_SENSOR_ZERO, IDC_PROFILE_PAGE_SENSOR_ZERO_SPIN,
                                 r.AChDSeek.data(), "Смещение нуля датчика - выход датчика при нуле на входе",
                                 kSensorDecimals, kSensorStep));
    fields.push_back(NumberField(IDC_PROFILE_PAGE_NOMINAL, IDC_PROFILE_PAGE_NOMINAL_SPIN, r.AChNominal.data(),
                                 "Номинальное значение канала", kSensorDecimals, kSensorStep));
    // The line count comes from kProfileAnalogChannels, and each field reads and writes that many
    // entries of its array.
    SetChannels(NumberedLines(kAnalogLine, kProfileAnalogChannels), std::move(fields));
}

BOOL CProfileSettingPage1::OnApply() {
    if (m_record) {
        const auto& inputs = m_record->AChDIn;
        const auto zero = std::ranges::find(inputs, 0.0);
        if (zero != inputs.end()) {
            const int channel = static_cast<int>(zero - inputs.begin());
            const std::string line = FormatText(kAnalogLine, channel + 1);
            AfxMessageBox(
                FormatText("Вход датчика канала %c%s%c равен нулю. Укажите вход датчика, отличный от нуля",
                           '"', line.c_str(), '"'),
                MB_OK | MB_ICONEXCLAMATION);
            ShowChannel(channel);
            // FALSE keeps the sheet open on the channel to be mended instead of accepting it.
            return FALSE;
        }
    }
    // Reached only with no record or with every sensor input nonzero.
    return CMultiChannelPage::OnApply();
}

CProfileSettingPage2::CProfileSettingPage2() : CMultiChannelPage(IDD_PROFILE_SETTING_PAGE2) {}

void CProfileSettingPage2::SetProfileData(ProfileRecord* record) {
    if (!record) {
        SetChannels({}, {});
        return;
    }
    ProfileRecord& r = *record;
    SetChannels(NumberedLines("Цифровой канал %d", kProfileDigitalChannels),
                DisplayFields({r.BChLineWidth.data(), r.BChLineType.data(), r.BChColor.data(), r.BChKY.data(),
                               r.BChKSeek.data(), r.BChVisible.data(), r.BChName.data()},
                              true));
}
