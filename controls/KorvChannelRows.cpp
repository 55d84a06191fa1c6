/*
 * Keeps its own copies of the analog and digital channel names and maps between a combo box's rows
 * and channel numbers. SetChannels fills the box with a header plus one row per name for each
 * group that has names. ChannelOfRow and RowOfChannel work both ways from the two group sizes
 * alone. Selecting, reading the selection, stepping over headers and drawing all build on that
 * mapping. With A analog channels, row 0 is the analog header, rows 1..A are the analog channels,
 * row A+1 is the digital header, and the digital rows follow; with no analog group, row 0 is the
 * digital header.
 */
#include "controls/KorvChannelRows.h"

#include "controls/KorvChannelGroups.h"

#include "platform/core/DeviceContext.h"
#include "platform/core/OwnerDraw.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/controls/ComboBox.h"

#include <new>

namespace {

// The headers' texts are constants, so their rows' item data stays valid.
constexpr char kAnalogHeader[] = "Аналоговые каналы";
constexpr char kDigitalHeader[] = "Цифровые каналы";
// Digital numbering starts here. For example, with 4 analog channels, row 6 (A + 2) is channel 32
// and row 7 is channel 33.
constexpr int kFirstDigitalChannel = 32;

// Copies count names; none when there are none or memory runs out, so that the group is left out.
std::vector<std::string> CopyNames(int count, const std::string* names) {
    // A count of zero or less, or no names, gives an empty vector, just as a failed allocation
    // does; AddGroup then adds neither a header nor rows for that group.
    if (count <= 0 || !names)
        return {};
    try {
        return {names, names + count};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void AddGroup(CComboBox& box, const char* header, const std::vector<std::string>& names) {
    // An empty group gets no header, so a header row is never left without channels under it.
    if (names.empty())
        return;
    box.AddString(header);
    for (const std::string& name : names)
        box.AddString(name);
}

} // namespace

void KorvChannelRows::SetChannels(CComboBox& box, int analogCount, const std::string* analogNames,
                                  int digitalCount, const std::string* digitalNames) {
    // The rows point into the copies: the list goes before the copies do.
    box.ResetContent();
    m_analogNames.clear();
    m_digitalNames.clear();
    // AnalogCount and DigitalCount come from these vectors' sizes, so the row arithmetic follows
    // what was copied rather than the counts passed in.
    m_analogNames = CopyNames(analogCount, analogNames);
    m_digitalNames = CopyNames(digitalCount, digitalNames);
    AddGroup(box, kAnalogHeader, m_analogNames);
    AddGroup(box, kDigitalHeader, m_digitalNames);
}

bool KorvChannelRows::IsHeader(int row) const {
    return IsChannelGroupHeader(row, AnalogCount(), DigitalCount());
}

int KorvChannelRows::ChannelOfRow(int row) const {
    if (AnalogCount() == 0)
        return row >= 1 && row <= DigitalCount() ? kFirstDigitalChannel - 1 + row : -1;
    if (row >= 1 && row <= AnalogCount())
        return row - 1;
    // With A = 4, rows 1..4 give channels 0..3, row 5 is the digital header, and rows from 6 give
    // channels 32 and on.
    const int firstDigitalRow = AnalogCount() + 2;
    if (row >= firstDigitalRow && row < firstDigitalRow + DigitalCount())
        return kFirstDigitalChannel + row - firstDigitalRow;
    return -1;
}

int KorvChannelRows::RowOfChannel(int channel) const {
    const int digital = channel - kFirstDigitalChannel;
    // This is the inverse of ChannelOfRow. Without analog rows, channel 33 is row 2; with A = 4 it
    // is row 7, and channel 2 is row 3.
    if (AnalogCount() == 0)
        return digital >= 0 && digital < DigitalCount() ? digital + 1 : -1;
    if (channel >= 0 && channel < AnalogCount())
        return channel + 1;
    if (digital >= 0 && digital < DigitalCount())
        return AnalogCount() + 2 + digital;
    return -1;
}

BOOL KorvChannelRows::SelectChannel(CComboBox& box, int channel) const {
    const int row = RowOfChannel(channel);
    if (box.GetCount() == 0 || row < 0)
        return FALSE;
    // CB_ERR from SetCurSel means the box refused the row, which is reported as FALSE.
    return box.SetCurSel(row) == CB_ERR ? FALSE : TRUE;
}

int KorvChannelRows::SelectedChannel(const CComboBox& box) const {
    // When nothing is selected, GetCurSel gives CB_ERR. ChannelOfRow maps that, like a header, to
    // -1, and -1 turns into 0 below.
    const int channel = box.GetCount() == 0 ? -1 : ChannelOfRow(box.GetCurSel());
    return channel < 0 ? 0 : channel;
}

bool KorvChannelRows::StepOverHeader(CComboBox& box) const {
    const int selected = box.GetCurSel();
    if (selected == CB_ERR)
        return false;
    // A channel row stays selected; true still tells the caller the selection changed and should
    // be reported.
    if (!IsHeader(selected))
        return true;
    // RowPastHeader picks the replacement row from the header's row, the previous selection and
    // the row count.
    box.SetCurSel(RowPastHeader(selected, box.GetPreviousSel(), box.GetCount()));
    return true;
}

void KorvChannelRows::DrawItem(const DRAWITEMSTRUCT& item) const {
    // itemID is the row being drawn, so the header test picks the grey, left-aligned style.
    DrawChannelRow(item, IsHeader(static_cast<int>(item.itemID)));
}
