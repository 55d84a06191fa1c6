/*
 * Fills a list box with the analog and digital groups from copies of the given channel numbers and
 * names. Each row's item data points at a header constant or at a copied name's characters.
 * GetSelectedChannel maps a row back to its channel number through those copies. A selection
 * change that lands on a header is moved past it before the base class sees it.
 */
#include "controls/KorvChannelListBox.h"

#include "controls/KorvChannelGroups.h"

#include "platform/core/DeviceContext.h"
#include "platform/core/SystemColors.h"

#include <new>

namespace {

// The headers' texts are constants, so their rows' item data stays valid.
constexpr char kAnalogHeader[] = "Аналоговые каналы";
constexpr char kDigitalHeader[] = "Цифровые каналы";

UINT_PTR TextData(const char* text) {
    return reinterpret_cast<UINT_PTR>(text);
}

} // namespace

const MessageMap* CKorvChannelListBox::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvListBox::ThisMessageMap, {}};
    return &kMap;
}

void CKorvChannelListBox::SetChannels(int analogCount, const int* analogChannels,
                                      const std::string* analogNames, int digitalCount,
                                      const int* digitalChannels, const std::string* digitalNames) {
    // The rows point into the copies: the list goes before the copies do.
    ResetContent();
    m_analog = {};
    m_digital = {};
    // A group is empty when its count is not positive or either array is null, so the channel and
    // name copies in a group have equal lengths.
    const auto copy = [](int count, const int* channels, const std::string* names) -> Group {
        if (count <= 0 || !channels || !names)
            return {};
        return {{channels, channels + count}, {names, names + count}};
    };
    try {
        m_analog = copy(analogCount, analogChannels, analogNames);
        m_digital = copy(digitalCount, digitalChannels, digitalNames);
    } catch (const std::bad_alloc&) {
        // Without memory for its copies the list stays empty, as when no channels were given.
        m_analog = {};
        m_digital = {};
    }
    const auto addGroup = [this](const char* header, const Group& group) {
        if (group.Count() == 0)
            return;
        // Each row's string is empty; the header or name pointer in its item data is what
        // DrawChannelRow draws and ChannelRowWidth measures.
        SetItemData(AddString({}), TextData(header));
        for (const std::string& name : group.names)
            SetItemData(AddString({}), TextData(name.c_str()));
    };
    addGroup(kAnalogHeader, m_analog);
    addGroup(kDigitalHeader, m_digital);
}

bool CKorvChannelListBox::IsHeader(int row) const {
    return IsChannelGroupHeader(row, m_analog.Count(), m_digital.Count());
}

int CKorvChannelListBox::GetSelectedChannel() const {
    const int row = GetCurSel();
    if (row == LB_ERR || IsHeader(row))
        return 0;
    // With 3 analog channels, rows 1 to 3 map to analog indices 0 to 2 and the digital channels
    // start at row 5. With no analog channels, the digital channels start at row 1, after their
    // header at row 0.
    if (row >= 1 && row <= m_analog.Count())
        return m_analog.channels[static_cast<std::size_t>(row - 1)];
    const int firstDigitalRow = m_analog.Count() > 0 ? m_analog.Count() + 2 : 1;
    const int digital = row - firstDigitalRow;
    if (digital >= 0 && digital < m_digital.Count())
        return m_digital.channels[static_cast<std::size_t>(digital)];
    return 0;
}

void CKorvChannelListBox::StepOverHeader() {
    const int selected = GetCurSel();
    if (selected == LB_ERR || !IsHeader(selected))
        return;
    // The previous selection tells RowPastHeader which way the user moved, so moving up onto a
    // header lands on the row above it when there is one.
    SetCurSel(RowPastHeader(selected, GetPreviousSel(), GetCount()));
}

BOOL CKorvChannelListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
        // A change to no selection goes neither to the header step nor to the base class.
        if (GetCurSel() == LB_ERR)
            return TRUE;
        StepOverHeader();
    }
    return CKorvListBox::OnChildNotify(message, wParam, lParam, result);
}

void CKorvChannelListBox::DrawItem(DRAWITEMSTRUCT* item) {
    if (item)
        DrawChannelRow(*item, IsHeader(static_cast<int>(item->itemID)));
}

int CKorvChannelListBox::GetItemWidth(int index) const {
    return index < 0 || index >= GetCount() ? 0 : ChannelRowWidth(*this, GetItemData(index));
}
