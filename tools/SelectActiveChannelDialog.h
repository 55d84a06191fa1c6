#pragma once

// "Выбор активного канала" (template 5110): the channels under a click on the main graph, analog and digital
// under their headings; the user's first pick ends the dialog with IDOK and is the channel to make active.
// Escape or the close box end it with IDCANCEL. The list fills the dialog, which the user may resize down to
// 200 x 100 pixels with its frame or its size grip.

#include "controls/KorvChannelListBox.h"
#include "platform/ui/dialogs/Dialog.h"

#include <string>

class SelectActiveChannelDialog : public CDialog {
public:
    // The arrays are the caller's and must outlive the dialog's OnInitDialog; the list copies them.
    SelectActiveChannelDialog(int analogCount, const int* analogChannels, const std::string* analogNames,
                              int digitalCount, const int* digitalChannels, const std::string* digitalNames,
                              CWnd* parent = nullptr);

    // The chosen channel's number (0..31 analog, 32..95 digital), valid after IDOK.
    int GetSelectedChannel() const { return m_selectedChannel; }

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Keeps the list over the client area, leaving the bottom strip to the size grip.
    void resizeEvent(QResizeEvent* event) override;

private:
    LRESULT OnListSelChange(WPARAM id, LPARAM lParam);
    void PlaceList();

    int m_analogCount;
    const int* m_analogChannels;
    const std::string* m_analogNames;
    int m_digitalCount;
    const int* m_digitalChannels;
    const std::string* m_digitalNames;
    int m_selectedChannel = 0;
    CKorvChannelListBox m_list;
};
