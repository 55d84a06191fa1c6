/*
 * Ties a list box's entries to a run of channel numbers that starts at m_firstChannel and holds at
 * most m_maxEntries entries. Fill builds the entries from the document's names and colours, taking
 * their marks from a predicate. Apply, SelectAll and ToggleAll pass the list's selection back
 * through the caller's SetFlag and refresh each entry's mark.
 */
#include "tools/ChannelFlagList.h"

#include "session/document/TavikDoc.h"
#include "session/file/SessionFileFormat.h"

#include <algorithm>

ChannelFlagList ChannelFlagList::Analog(CKorvCLListBox& list) {
    return {list, 0, kAnalogSlots};
}

ChannelFlagList ChannelFlagList::Digital(CKorvCLListBox& list) {
    return {list, kAnalogSlots, kDigitalSlots};
}

void ChannelFlagList::Fill(const CTavikDoc& document, int count, const std::function<bool(int)>& flagged) {
    m_list.ResetContent();
    // A count above the kind's slot count is clipped to m_maxEntries, and a zero or negative count
    // leaves the list empty.
    for (int entry = 0; entry < std::min(count, m_maxEntries); ++entry) {
        const int channel = m_firstChannel + entry;
        m_list.AddItem({document.GetChannelName(channel), document.GetChannelColor(channel),
                        flagged(channel) ? TRUE : FALSE});
    }
}

void ChannelFlagList::Apply(const SetFlag& setFlag) {
    const int entries = std::min(m_list.GetCount(), m_maxEntries);
    for (int entry = 0; entry < entries; ++entry) {
        // Only a positive GetSel counts as selected; every other answer clears the flag.
        const int flagged = m_list.GetSel(entry) > 0 ? 1 : 0;
        setFlag(m_firstChannel + entry, flagged);
        m_list.SetItemActive(entry, flagged);
    }
}

void ChannelFlagList::SelectAll(BOOL select, const SetFlag& setFlag) {
    // On an empty list there is nothing to select or apply.
    if (m_list.GetCount() <= 0)
        return;
    m_list.SetSel(-1, select);
    Apply(setFlag);
}

void ChannelFlagList::ToggleAll(const SetFlag& setFlag) {
    const int count = m_list.GetCount();
    if (count <= 0)
        return;
    // A full selection is cleared and any other is completed; for example, with 5 entries, 5
    // selected clears all, while 3 selected selects all 5.
    m_list.SetSel(-1, m_list.GetSelCount() == count ? FALSE : TRUE);
    Apply(setFlag);
}
