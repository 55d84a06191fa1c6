#include "card/ui/ProfileSettingPages.h"

#include "resources/dialogs/DialogIds.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kDisplayDecimals = 2;
constexpr double kDisplayStep = 0.01;
constexpr unsigned kSensorDecimals = 4;
constexpr double kSensorStep = 0.1;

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
    SetModules(modules, moduleCount);
    if (!record) {
        SetChannels({}, {});
        return;
    }
    ProfileRecord& r = *record;
    SetChannels(
        NumberedLines("Аналоговый канал %d", kProfileAnalogChannels),
        {
            ChoiceField(ChannelControl::LineWidth, IDC_CHANNEL_PAGE_LINE_WIDTH, r.AChLineWidth.data()),
            ChoiceField(ChannelControl::LineStyle, IDC_CHANNEL_PAGE_LINE_STYLE, r.AChLineType.data()),
            ChoiceField(ChannelControl::Color, IDC_CHANNEL_PAGE_COLOR, r.AChColor.data()),
            NumberField(IDC_CHANNEL_PAGE_KY, IDC_CHANNEL_PAGE_KY_SPIN, r.AChKY.data(),
                        "Масштаб графика по оси Y", kDisplayDecimals, kDisplayStep),
            NumberField(IDC_CHANNEL_PAGE_KSEEK, IDC_CHANNEL_PAGE_KSEEK_SPIN, r.AChKSeek.data(),
                        "Смещение графика по оси Y", kDisplayDecimals, kDisplayStep),
            ChoiceField(ChannelControl::Visible, IDC_CHANNEL_PAGE_VISIBLE, r.AChVisible.data()),
            TextEditField(IDC_CHANNEL_PAGE_NAME, r.AChName.data(), "Название графика"),
            TextEditField(IDC_CHANNEL_PAGE_UNIT, r.AChUnit.data(), "Единицы измерения"),
            ChoiceField(ChannelControl::Module, IDC_CHANNEL_PAGE_MODULE, r.AChKModule.data(),
                        "Установленный модуль"),
            NumberField(IDC_PROFILE_PAGE_SENSOR_IN, IDC_PROFILE_PAGE_SENSOR_IN_SPIN, r.AChDIn.data(),
                        "Вход датчика в реальных единицах", kSensorDecimals, kSensorStep),
            NumberField(IDC_PROFILE_PAGE_SENSOR_OUT, IDC_PROFILE_PAGE_SENSOR_OUT_SPIN, r.AChDOut.data(),
                        "Вход датчика в вольтах", kSensorDecimals, kSensorStep),
            NumberField(IDC_PROFILE_PAGE_SENSOR_ZERO, IDC_PROFILE_PAGE_SENSOR_ZERO_SPIN, r.AChDSeek.data(),
                        "Смещение нуля датчика - выход датчика при нуле на входе", kSensorDecimals,
                        kSensorStep),
            NumberField(IDC_PROFILE_PAGE_NOMINAL, IDC_PROFILE_PAGE_NOMINAL_SPIN, r.AChNominal.data(),
                        "Номинальное значение канала", kSensorDecimals, kSensorStep),
        });
}

CProfileSettingPage2::CProfileSettingPage2() : CMultiChannelPage(IDD_PROFILE_SETTING_PAGE2) {}

void CProfileSettingPage2::SetProfileData(ProfileRecord* record) {
    if (!record) {
        SetChannels({}, {});
        return;
    }
    ProfileRecord& r = *record;
    SetChannels(
        NumberedLines("Цифровой канал %d", kProfileDigitalChannels),
        {
            ChoiceField(ChannelControl::LineWidth, IDC_CHANNEL_PAGE_LINE_WIDTH, r.BChLineWidth.data()),
            ChoiceField(ChannelControl::LineStyle, IDC_CHANNEL_PAGE_LINE_STYLE, r.BChLineType.data()),
            ChoiceField(ChannelControl::Color, IDC_CHANNEL_PAGE_COLOR, r.BChColor.data()),
            NumberField(IDC_CHANNEL_PAGE_KY, IDC_CHANNEL_PAGE_KY_SPIN, r.BChKY.data(),
                        "Масштаб графика по оси Y", kDisplayDecimals, kDisplayStep),
            NumberField(IDC_CHANNEL_PAGE_KSEEK, IDC_CHANNEL_PAGE_KSEEK_SPIN, r.BChKSeek.data(),
                        "Смещение графика по оси Y", kDisplayDecimals, kDisplayStep),
            ChoiceField(ChannelControl::Visible, IDC_CHANNEL_PAGE_VISIBLE, r.BChVisible.data()),
            TextEditField(IDC_CHANNEL_PAGE_NAME, r.BChName.data(), "Название графика"),
        });
}
