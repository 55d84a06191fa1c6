#pragma once

// One of the two channel lists of a dialog that flags channels (the channels a label is bound to, the
// channels of the printed legend): the session's analog or digital channels by name and colour, an entry
// shown as active when its channel is flagged. Selecting entries makes exactly the selected entries' channels
// flagged; the dialog keeps the flags and says how one is set.

#include "controls/KorvCLListBox.h"

#include <functional>

class CTavikDoc;

class ChannelFlagList {
public:
    // Sets the flag of a channel (0 .. 95) to 1 or 0.
    using SetFlag = std::function<void(int channel, int flagged)>;

    // The list of the analog channels (0 .. 31) or of the digital ones (32 .. 95).
    static ChannelFlagList Analog(CKorvCLListBox& list);
    static ChannelFlagList Digital(CKorvCLListBox& list);

    // Lists the kind's first count channels, each marked active where flagged(channel).
    void Fill(const CTavikDoc& document, int count, const std::function<bool(int channel)>& flagged);
    // Every entry's channel flagged as the entry is selected, and the entry's mark with it.
    void Apply(const SetFlag& setFlag);
    // Selects or clears every entry, then applies.
    void SelectAll(BOOL select, const SetFlag& setFlag);
    // Selects every entry, or clears them when all are selected (Ctrl+A), then applies.
    void ToggleAll(const SetFlag& setFlag);
    // The entry's mark alone.
    void ShowFlag(int entry, bool flagged) { m_list.SetItemActive(entry, flagged ? TRUE : FALSE); }
    int FirstChannel() const { return m_firstChannel; }
    int Count() const { return m_list.GetCount(); }

private:
    ChannelFlagList(CKorvCLListBox& list, int firstChannel, int maxEntries)
        : m_list(list), m_firstChannel(firstChannel), m_maxEntries(maxEntries) {}

    CKorvCLListBox& m_list;
    int m_firstChannel;
    int m_maxEntries;
};
