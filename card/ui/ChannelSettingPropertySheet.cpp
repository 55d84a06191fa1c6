#include "card/ui/ChannelSettingPropertySheet.h"

#include "resources/dialogs/DialogIds.h"
#include "session/ProgramGlobals.h"

#include <string>
#include <vector>

namespace {

constexpr unsigned kDisplayDecimals = 2;
constexpr double kDisplayStep = 0.01;
constexpr unsigned kNominalDecimals = 4;
constexpr double kNominalStep = 0.1;

std::vector<std::string> NameLines(const TextField* names, int count) {
    std::vector<std::string> lines;
    for (int channel = 0; channel < count; ++channel)
        lines.push_back(ReadTextField(names[channel]));
    return lines;
}

// The fields both pages have: the line (while the user's line styles are drawn), colour, scale, position,
// visibility and name.
template <typename Table>
std::vector<ChannelField> DisplayFields(Table& table) {
    std::vector<ChannelField> fields;
    if (g_bUseGraphStyle) {
        fields.push_back(
            ChoiceField(ChannelControl::LineWidth, IDC_CHANNEL_PAGE_LINE_WIDTH, table.LineWidth));
        fields.push_back(ChoiceField(ChannelControl::LineStyle, IDC_CHANNEL_PAGE_LINE_STYLE, table.LineType));
    }
    fields.push_back(ChoiceField(ChannelControl::Color, IDC_CHANNEL_PAGE_COLOR, table.Color));
    fields.push_back(NumberField(IDC_CHANNEL_PAGE_KY, IDC_CHANNEL_PAGE_KY_SPIN, table.KY,
                                 "Масштаб графика по оси Y", kDisplayDecimals, kDisplayStep));
    fields.push_back(NumberField(IDC_CHANNEL_PAGE_KSEEK, IDC_CHANNEL_PAGE_KSEEK_SPIN, table.KSeek,
                                 "Смещение графика по оси Y", kDisplayDecimals, kDisplayStep));
    fields.push_back(ChoiceField(ChannelControl::Visible, IDC_CHANNEL_PAGE_VISIBLE, table.Visible));
    fields.push_back(
        TextEditField(IDC_CHANNEL_PAGE_NAME, table.Name, "Название графика", kTextMaxChars, true));
    return fields;
}

} // namespace

CChannelSettingPropertySheet::CChannelSettingPropertySheet(std::string_view caption, CWnd* parent,
                                                           UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {}

CChannelSettingPage1::CChannelSettingPage1() : CMultiChannelPage(IDD_CHANNEL_SETTING_PAGE1) {}

void CChannelSettingPage1::SetChannelData(int count, AnalogSettingsBlock* settings) {
    if (!settings || count < 1 || count > kAnalogSlots) {
        SetChannels({}, {});
        return;
    }
    std::vector<ChannelField> fields = DisplayFields(*settings);
    fields.push_back(
        TextEditField(IDC_CHANNEL_PAGE_UNIT, settings->Unit, "Единицы измерения", kTextMaxChars));
    fields.push_back(NumberField(IDC_SESSION_PAGE_NOMINAL, IDC_SESSION_PAGE_NOMINAL_SPIN, settings->Nominal,
                                 "Номинальное значение канала", kNominalDecimals, kNominalStep));
    SetChannels(NameLines(settings->Name, count), std::move(fields));
}

CChannelSettingPage2::CChannelSettingPage2() : CMultiChannelPage(IDD_CHANNEL_SETTING_PAGE2) {}

void CChannelSettingPage2::SetChannelData(int count, DigitalSettingsBlock* settings) {
    if (!settings || count < 1 || count > kDigitalSlots) {
        SetChannels({}, {});
        return;
    }
    SetChannels(NameLines(settings->Name, count), DisplayFields(*settings));
}

int ShowChannelSettingSheet(int analogCount, AnalogSettingsBlock& analog, int digitalCount,
                            DigitalSettingsBlock& digital, CWnd* parent) {
    CChannelSettingPropertySheet sheet("Свойства каналов", parent);
    CChannelSettingPage1 analogPage;
    CChannelSettingPage2 digitalPage;
    analogPage.SetChannelData(analogCount, &analog);
    digitalPage.SetChannelData(digitalCount, &digital);
    if (analogCount > 0)
        sheet.AddPage(&analogPage);
    if (digitalCount > 0)
        sheet.AddPage(&digitalPage);
    return sheet.DoModal();
}
