#pragma once

// The user's hands in widget tests: mouse, key, focus and leave events made by hand and delivered to a widget
// as the application delivers them, and colours as the images of widgets hold them.

#include "platform/core/Types.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRgb>
#include <QWheelEvent>
#include <QWidget>

namespace testsupport {

// A mouse event at a point of the widget, with the button that changed and the buttons held after it.
inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// A key pressed and released, typing text; answers whether the widget took the press.
inline bool PressKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
    const bool taken = press.isAccepted();
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&widget, &release);
    return taken;
}

// A left click on a spin button's upper arrow.
inline void ClickUpArrow(QWidget& spin) {
    const QPoint at(spin.width() / 2, 2);
    SendMouse(spin, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(spin, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// One notch of the wheel over the widget's middle: down moves a list or combo box to its next item.
inline void TurnWheel(QWidget& widget, bool down) {
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent wheel(at, widget.mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
}

// The mouse leaves the widget.
inline void SendLeave(QWidget& widget) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &leave);
}

// The widget gains (in) or loses the keyboard focus.
inline void SendFocus(QWidget& widget, bool in, Qt::FocusReason reason = Qt::OtherFocusReason) {
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, reason);
    QApplication::sendEvent(&widget, &event);
}

inline QRgb ToQRgb(COLORREF color) {
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

} // namespace testsupport
