#pragma once

// A list of channels to choose one from: a header row "Аналоговые каналы" followed by a row per analog
// channel, then a header "Цифровые каналы" followed by a row per digital channel; a group without channels
// has no header. The list keeps its own copies of the channel numbers and names, so the caller's arrays may
// be temporary; each row's item data is the address of its text. Needs an owner-drawn list box with fixed
// row height that keeps no strings.
//
// Headers cannot stay selected: when the user lands on one, the selection steps over it in the direction the
// user was moving (to the last analog channel when coming from below, else to the row after it), or to the
// other side when there is no row on that side; then the window is told.

#include "controls/KorvListBox.h"

#include <string>
#include <vector>

class CKorvChannelListBox : public CKorvListBox {
public:
    CKorvChannelListBox() = default;
    ~CKorvChannelListBox() override = default;

    // Clears the list and fills it with the groups given; a group with a count of 0 or without its numbers
    // or names is left out.
    void SetChannels(int analogCount, const int* analogChannels, const std::string* analogNames,
                     int digitalCount, const int* digitalChannels, const std::string* digitalNames);
    // The channel number given for the selected row; 0 when nothing (or a header) is selected or the list is
    // empty.
    int GetSelectedChannel() const;

    // A header in COLOR_GRAYTEXT, left-aligned and never highlighted; a channel centred, in the highlight
    // colours when selected.
    void DrawItem(DRAWITEMSTRUCT* item) override;
    // The row's text, which its item data points to, measured.
    int GetItemWidth(int index) const override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // One group's channels: the numbers the caller gave and their names, in rows' order.
    struct Group {
        std::vector<int> channels;
        std::vector<std::string> names;
        int Count() const { return static_cast<int>(channels.size()); }
    };

    bool IsHeader(int row) const;
    void StepOverHeader();

    Group m_analog;
    Group m_digital;
};
