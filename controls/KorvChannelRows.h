#pragma once

// The channel list shared by the plain and the flat channel combo boxes: a header row "Аналоговые каналы"
// followed by a row per analog channel, then a header "Цифровые каналы" followed by a row per digital
// channel; a group without channels has no header. Analog channels are numbered from 0, digital channels
// from 32. The list keeps its own copies of the names, so the caller's arrays may be temporary; each row's
// item data is the address of its text.
//
// Headers cannot stay selected: when the user lands on one, the selection steps over it in the direction the
// user was moving (to the last analog channel when coming from below, else to the row after it), or to the
// other side when there is no row on that side.

#include "platform/core/Types.h"

#include <string>
#include <vector>

class CComboBox;
struct DRAWITEMSTRUCT;

class KorvChannelRows {
public:
    // Clears the list and fills it; a group with a count of 0 or without names is left out.
    void SetChannels(CComboBox& box, int analogCount, const std::string* analogNames, int digitalCount,
                     const std::string* digitalNames);
    // Selects the row of channel; FALSE when the list is empty or does not hold the channel.
    BOOL SelectChannel(CComboBox& box, int channel) const;
    // The channel of the selected row; 0 when nothing (or a header) is selected or the list is empty.
    int SelectedChannel(const CComboBox& box) const;
    // The user's selection changed: steps over a header. FALSE when nothing is selected, so there is nothing
    // to report.
    bool StepOverHeader(CComboBox& box) const;
    // Draws one row (or the closed face): a header in COLOR_GRAYTEXT, left-aligned and never highlighted; a
    // channel centred, in the highlight colours when selected.
    void DrawItem(const DRAWITEMSTRUCT& item) const;

private:
    int AnalogCount() const { return static_cast<int>(m_analogNames.size()); }
    int DigitalCount() const { return static_cast<int>(m_digitalNames.size()); }
    bool IsHeader(int row) const;
    // -1 for a header or a row not listed.
    int ChannelOfRow(int row) const;
    // -1 for a channel not listed.
    int RowOfChannel(int channel) const;

    std::vector<std::string> m_analogNames;
    std::vector<std::string> m_digitalNames;
};
