#pragma once

// A main window for tests of code that reports to the main frame: it records every message it is sent (with
// the text of a status-bar message, whose pointer is valid only during the call) and is installed as the
// program's main window for its lifetime.

#include "platform/core/MainWindow.h"
#include "platform/core/MessageTarget.h"

#include <string>
#include <vector>

namespace testsupport {

struct MainWindowMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::string text; // for messages whose lParam is a text
    friend bool operator==(const MainWindowMessage&, const MainWindowMessage&) = default;
};

class RecordingMainWindow : public CMessageTarget {
public:
    // textMessage: the message whose lParam is a UTF-8 text to copy.
    explicit RecordingMainWindow(UINT textMessage) : m_textMessage(textMessage) { SetMainWindow(this); }
    ~RecordingMainWindow() override { SetMainWindow(nullptr); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        MainWindowMessage received{message, wParam, lParam, {}};
        if (message == m_textMessage && lParam)
            received.text = reinterpret_cast<const char*>(lParam);
        m_received.push_back(received);
        return 0;
    }

    const std::vector<MainWindowMessage>& Received() const { return m_received; }
    void Clear() { m_received.clear(); }

private:
    UINT m_textMessage;
    std::vector<MainWindowMessage> m_received;
};

} // namespace testsupport
