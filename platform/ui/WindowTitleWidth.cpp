#include "platform/ui/WindowTitleWidth.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The frame's window icon and its minimise, maximise and close buttons, each a square as high as the title
// bar, and the margins at the bar's ends and between the title and the buttons.
constexpr int kTitleBarSquares = 4;
constexpr int kTitleBarPadding = 8;
constexpr int kTitleBarMargins = 24;

} // namespace

int WindowTitleWidth(const QWidget& window) {
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int barHeight = metrics.height() + kTitleBarPadding;
    const int width =
        metrics.horizontalAdvance(window.windowTitle()) + kTitleBarSquares * barHeight + kTitleBarMargins;
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? std::min(width, screen->availableGeometry().width()) : width;
}
