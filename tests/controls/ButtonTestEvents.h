#pragma once

// Real mouse and key events for the button tests, sent straight to the widget as the application would
// deliver them.

#include "tests/support/WidgetEvents.h"

namespace buttontests {

using testsupport::PressKey;
using testsupport::SendMouse;

inline QPoint Centre(const QWidget& widget) {
    return widget.rect().center();
}

inline void Press(QWidget& widget) {
    SendMouse(widget, QEvent::MouseButtonPress, Centre(widget), Qt::LeftButton, Qt::LeftButton);
}

inline void Release(QWidget& widget, QPoint at) {
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

inline void Release(QWidget& widget) {
    Release(widget, Centre(widget));
}

inline void Click(QWidget& widget) {
    Press(widget);
    Release(widget);
}

// The second click of a double click: the application sends a double-click event instead of a press.
inline void DoubleClickPress(QWidget& widget) {
    SendMouse(widget, QEvent::MouseButtonDblClick, Centre(widget), Qt::LeftButton, Qt::LeftButton);
}

inline void MoveMouse(QWidget& widget, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
    SendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, held);
}

} // namespace buttontests
