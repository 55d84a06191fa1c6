#pragma once

// What the list tests share: a shown dialog-like window that records every message it receives (list-view
// notification records included), the user's mouse and keys as hand-made Qt events, and the list's pixels.

#include "platform/core/ControlNotifications.h"
#include "platform/core/Geometry.h"
#include "platform/core/RegisteredMessages.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/WidgetEvents.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace listtest {

// A dialog for a list: records every message, and copies the NMLISTVIEW of every WM_NOTIFY during the call.
class ListDialog : public testsupport::RecordingWindow {
public:
    ListDialog() { CopyPointOf(UWM_KORV_LIST_BOX_RBUTTONDOWN); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY && lParam != 0)
            records.push_back(*reinterpret_cast<const NMLISTVIEW*>(lParam));
        return RecordingWindow::WindowProc(message, wParam, lParam);
    }

    // Shows the dialog and waits until it can be painted.
    void ShowAndSettle() {
        show();
        testsupport::ProcessEventsUntil([this] { return windowHandle() && windowHandle()->isExposed(); });
        Settle();
    }

    // The WM_COMMAND notification codes received, in order.
    std::vector<WORD> CommandCodes() const {
        std::vector<WORD> codes;
        for (const auto& received : MessagesOf(WM_COMMAND))
            codes.push_back(HIWORD(received.wParam));
        return codes;
    }

    // The WM_NOTIFY codes received, in order.
    std::vector<UINT> NotifyCodes() const {
        std::vector<UINT> codes;
        for (const NMLISTVIEW& record : records)
            codes.push_back(record.hdr.code);
        return codes;
    }

    // The lParam of every message with that number, in order.
    std::vector<LPARAM> ValuesOf(UINT message) const {
        std::vector<LPARAM> values;
        for (const auto& received : MessagesOf(message))
            values.push_back(received.lParam);
        return values;
    }

    void ClearAll() {
        Clear();
        records.clear();
    }

    static void Settle() {
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
    }

    std::vector<NMLISTVIEW> records;
};

inline QPoint ToViewport(const QAbstractScrollArea& list, CPoint client) {
    return QPoint(client.x, client.y) - list.viewport()->geometry().topLeft();
}

// The centre of a rectangle in the list's client coordinates, as a point of its viewport.
inline QPoint CentreInViewport(const QAbstractScrollArea& list, const CRect& client) {
    return ToViewport(list, {(client.left + client.right) / 2, (client.top + client.bottom) / 2});
}

using testsupport::PressKey;
using testsupport::SendMouse;
using testsupport::ToQRgb;

inline void Click(QAbstractScrollArea& list, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendMouse(*list.viewport(), QEvent::MouseButtonPress, at, button, button, modifiers);
    SendMouse(*list.viewport(), QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
}

inline void DoubleClick(QAbstractScrollArea& list, QPoint at) {
    Click(list, at);
    SendMouse(*list.viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton,
              Qt::NoModifier);
    SendMouse(*list.viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

// What the list's rows look like now.
inline QImage RowsImage(const QAbstractScrollArea& list) {
    return list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether any pixel of the area (in the list's client coordinates) has the colour.
inline bool AreaHolds(const QAbstractScrollArea& list, const QImage& rows, const CRect& client,
                      COLORREF color) {
    const QPoint topLeft = ToViewport(list, {client.left, client.top});
    for (int y = topLeft.y(); y < topLeft.y() + client.Height(); ++y)
        for (int x = topLeft.x(); x < topLeft.x() + client.Width(); ++x)
            if (rows.valid(x, y) && rows.pixel(x, y) == ToQRgb(color))
                return true;
    return false;
}

inline QRgb PixelAt(const QAbstractScrollArea& list, const QImage& rows, CPoint client) {
    const QPoint at = ToViewport(list, client);
    return rows.pixel(at);
}

} // namespace listtest
