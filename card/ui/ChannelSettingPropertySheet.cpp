/*
 * Builds the channel property sheet with an analog page and a digital page. Each page gets a field
 * table whose arrays point into the caller's channel blocks, so the shared multi-channel page
 * edits those blocks in place. Both pages carry the display fields, and the analog page adds its
 * unit and nominal fields. ShowChannelSettingSheet runs the sheet modally and returns the result
 * of DoModal.
 */
#include "card/ui/ChannelSettingPropertySheet.h"

#include "resources/dialogs/DialogIds.h"
#include "session/settings/ProgramGlobals.h"

#include <string>
#include <vector>

namespace {

// Nominal values are shown with four decimals and step by 0.1.
constexpr unsigned kNominalDecimals = 4;
constexpr double kNominalStep = 0.1;

// The list lines are the names of the first count channels, read from their text fields.
std::vector<std::string> NameLines(const TextField* names, int count) {
    std::vector<std::string> lines;
    for (int channel = 0; channel < count; ++channel)
        lines.push_back(ReadTextField(names[channel]));
    return lines;
}

// The fields both pages have; the line only while the user's line styles are drawn.
template <typename Table>
std::vector<ChannelField> TableDisplayFields(Table& table) {
    // g_bUseGraphStyle is read each time a page is set up, so the line width and style fields
    // appear only while it is nonzero. Names are cut to kTextMaxChars and also shown as the
    // channel's line in the list.
    return DisplayFields(
        {table.LineWidth, table.LineType, table.Color, table.KY, table.KSeek, table.Visible, table.Name},
        g_bUseGraphStyle != FALSE, kTextMaxChars, true);
}

} // namespace

CChannelSettingPropertySheet::CChannelSettingPropertySheet(std::string_view caption, CWnd* parent,
                                                           UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {}

CChannelSettingPage1::CChannelSettingPage1() : CMultiChannelPage(IDD_CHANNEL_SETTING_PAGE1) {}

void CChannelSettingPage1::SetChannelData(int count, AnalogSettingsBlock* settings) {
    // A null block, or a count outside 1 through kAnalogSlots, leaves the page with no lines and
    // no fields.
    if (!settings || count < 1 || count > kAnalogSlots) {
        SetChannels({}, {});
        return;
    }
    std::vector<ChannelField> fields = TableDisplayFields(*settings);
    fields.push_back(
        TextEditField(IDC_CHANNEL_PAGE_UNIT, settings->Unit, "Единицы измерения", kTextMaxChars));
    fields.push_back(NumberField(IDC_SESSION_PAGE_NOMINAL, IDC_SESSION_PAGE_NOMINAL_SPIN, settings->Nominal,
                                 "Номинальное значение канала", kNominalDecimals, kNominalStep));
    // The fields hold pointers into *settings, so the block must outlive the page while it is
    // being edited.
    SetChannels(NameLines(settings->Name, count), std::move(fields));
}

CChannelSettingPage2::CChannelSettingPage2() : CMultiChannelPage(IDD_CHANNEL_SETTING_PAGE2) {}

void CChannelSettingPage2::SetChannelData(int count, DigitalSettingsBlock* settings) {
    if (!settings || count < 1 || count > kDigitalSlots) {
        SetChannels({}, {});
        return;
    }
    SetChannels(NameLines(settings->Name, count), TableDisplayFields(*settings));
}

int ShowChannelSettingSheet(int analogCount, AnalogSettingsBlock& analog, int digitalCount,
                            DigitalSettingsBlock& digital, CWnd* parent) {
    CChannelSettingPropertySheet sheet("Свойства каналов", parent);
    CChannelSettingPage1 analogPage;
    CChannelSettingPage2 digitalPage;
    analogPage.SetChannelData(analogCount, &analog);
    digitalPage.SetChannelData(digitalCount, &digital);
    // Both pages get their data, but a page is added only when it has channels.
    if (analogCount > 0)
        sheet.AddPage(&analogPage);
    if (digitalCount > 0)
        sheet.AddPage(&digitalPage);
    return sheet.DoModal();
}
