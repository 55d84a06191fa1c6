/*
 * Each incoming message is recorded, with any pointed-to point or notification code copied, and
 * then passed to CWnd's handling, whose result is returned unchanged.
 */
#include "tests/support/RecordingWindow.h"

#include <algorithm>

namespace testsupport {

RecordingWindow::RecordingWindow(QWidget* parent) : QWidget(parent), CWnd(this) {
    resize(400, 300);
}

LRESULT RecordingWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ReceivedMessage received{message, wParam, lParam};
    // A zero lParam is never read, so a registered message sent without a point is recorded with
    // no point.
    if (lParam != 0 && std::ranges::find(m_pointMessages, message) != m_pointMessages.end())
        received.point = *reinterpret_cast<const CPoint*>(lParam);
    if (message == WM_NOTIFY && lParam != 0)
        received.notifyCode = reinterpret_cast<const NMHDR*>(lParam)->code;
    m_messages.push_back(received);
    // The record is taken before the base handling, while lParam's target is still valid.
    return CWnd::WindowProc(message, wParam, lParam);
}

std::vector<ReceivedMessage> RecordingWindow::MessagesOf(UINT message) const {
    std::vector<ReceivedMessage> found;
    for (const ReceivedMessage& received : m_messages)
        if (received.message == message)
            found.push_back(received);
    return found;
}

} // namespace testsupport
