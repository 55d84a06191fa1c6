#pragma once

// A combo box to choose a channel: the analog and the digital channels under a header each
// (KorvChannelRows.h). A header the user lands on is stepped over before the window is told of the change.
// Its template item must be an owner-drawn drop-down list with fixed row height that keeps no strings.

#include "controls/KorvChannelRows.h"
#include "controls/KorvComboBox.h"

#include <string>

class CKorvChannelComboBox : public CKorvComboBox {
public:
    CKorvChannelComboBox() = default;
    ~CKorvChannelComboBox() override = default;

    // Clears the list and fills it with copies of the names; a group with a count of 0 or without names is
    // left out.
    void SetChannels(int analogCount, const std::string* analogNames, int digitalCount,
                     const std::string* digitalNames);
    // Selects the row of the channel (analog from 0, digital from 32); FALSE when it is not listed.
    BOOL SelectChannel(int channel);
    // The channel of the selected row; 0 when nothing is selected or the list is empty.
    int GetSelectedChannel() const;

    void DrawItem(DRAWITEMSTRUCT* item) override;
    // The row's text, which its item data points to, measured.
    int GetItemWidth(int index) const override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    KorvChannelRows m_rows;
};
