#pragma once

// A window that keeps every message it receives, for tests of controls that report to their window: a
// dialog-like parent (a QWidget and a CWnd) to place controls in. A message whose lParam points to a point or
// a notification record valid only during the call has that record copied while the call lasts.

#include "platform/core/ControlNotifications.h"
#include "platform/ui/Wnd.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace testsupport {

struct ReceivedMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // The point lParam pointed to, for the messages registered with CopyPointOf.
    std::optional<CPoint> point{};
    // The notification code of WM_NOTIFY.
    std::optional<UINT> notifyCode{};
};

class RecordingWindow : public QWidget, public CWnd {
public:
    explicit RecordingWindow(QWidget* parent = nullptr);

    // Messages whose lParam is the address of a CPoint valid only during the call.
    void CopyPointOf(UINT message) { m_pointMessages.push_back(message); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const std::vector<ReceivedMessage>& Messages() const { return m_messages; }
    // The messages with that number, in order.
    std::vector<ReceivedMessage> MessagesOf(UINT message) const;
    void Clear() { m_messages.clear(); }

private:
    std::vector<ReceivedMessage> m_messages;
    std::vector<UINT> m_pointMessages;
};

} // namespace testsupport
