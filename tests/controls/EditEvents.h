#pragma once

// What the edit family's tests do to controls: real key, mouse, focus and leave events sent to the widgets,
// colours read back from what a widget paints, and a system colour scheme whose border colours all differ.

#include "platform/core/SystemColors.h"
#include "platform/core/Types.h"
#include "platform/ui/SystemPalette.h"

#include "tests/support/WidgetEvents.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace edittest {

inline constexpr COLORREF kFace = RGB(212, 208, 200);
inline constexpr COLORREF kHighlight = RGB(255, 255, 255);
inline constexpr COLORREF kShadow = RGB(128, 128, 128);
inline constexpr COLORREF kHighlightText = RGB(255, 0, 0);
inline constexpr COLORREF kWindowText = RGB(0, 0, 255);
inline constexpr COLORREF kGrayText = RGB(0, 128, 0);

// Installs the scheme above; the palette's scheme comes back when it goes.
class DistinctSystemColors {
public:
    DistinctSystemColors() {
        SystemColorTable colors = DefaultSystemColors();
        colors[COLOR_BTNFACE] = kFace;
        colors[COLOR_BTNHIGHLIGHT] = kHighlight;
        colors[COLOR_BTNSHADOW] = kShadow;
        colors[COLOR_HIGHLIGHTTEXT] = kHighlightText;
        colors[COLOR_WINDOWTEXT] = kWindowText;
        colors[COLOR_GRAYTEXT] = kGrayText;
        SetSystemColors(colors);
    }
    ~DistinctSystemColors() { InstallSystemColors(QApplication::palette()); }
    DistinctSystemColors(const DistinctSystemColors&) = delete;
    DistinctSystemColors& operator=(const DistinctSystemColors&) = delete;
};

// Presses and releases a key; answers whether the widget took the press.
inline bool Type(QWidget& widget, int key, const QString& text = {},
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return testsupport::PressKey(widget, key, modifiers, text);
}

// Types the character keys of a text.
inline void TypeText(QWidget& widget, const QString& text) {
    for (const QChar character : text)
        Type(widget, character.isDigit() ? Qt::Key_0 + character.digitValue() : character.unicode(),
             QString(character));
}

using testsupport::SendFocus;
using testsupport::SendMouse;

inline void Press(QWidget& widget, QPoint at) {
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

inline void Release(QWidget& widget, QPoint at) {
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

inline void Click(QWidget& widget, QPoint at) {
    Press(widget, at);
    Release(widget, at);
}

inline void MoveMouse(QWidget& widget, QPoint at) {
    SendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

inline void MouseLeaves(QWidget& widget) {
    testsupport::SendLeave(widget);
}

// What the widget paints now.
inline QImage Painted(QWidget& widget) {
    return widget.grab().toImage();
}

inline COLORREF PixelAt(const QImage& image, int x, int y) {
    const QColor color = image.pixelColor(x, y);
    return RGB(color.red(), color.green(), color.blue());
}

inline int CountPixels(const QImage& image, COLORREF color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += PixelAt(image, x, y) == color ? 1 : 0;
    return count;
}

} // namespace edittest
