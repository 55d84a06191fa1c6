#include "resources/images/ProgramIcon.h"

#include "resources/images/BarIcons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace programimages {

namespace {

constexpr int kIconSize = 32;

// One period and a half of a sine across the screen, of the given amplitude, around y, starting at phase.
QPainterPath Wave(double y, double amplitude, double phase) {
    QPainterPath wave;
    for (double x = 5.0; x <= 27.0; x += 0.5) {
        const double at = y - amplitude * std::sin(phase + (x - 5.0) * 3.0 * std::numbers::pi / 22.0);
        if (x == 5.0)
            wave.moveTo(x, at);
        else
            wave.lineTo(x, at);
    }
    return wave;
}

} // namespace

IconImage DrawProgramIcon() {
    QImage image(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The recorder's case and its dark screen.
    painter.setPen(QPen(QColor(40, 50, 70), 1.0));
    painter.setBrush(QColor(90, 110, 140));
    painter.drawRoundedRect(QRectF(0.5, 2.5, 31.0, 27.0), 4.0, 4.0);
    painter.setBrush(QColor(15, 25, 35));
    painter.drawRect(QRectF(3.5, 5.5, 25.0, 21.0));
    // The grid.
    painter.setPen(QPen(QColor(60, 80, 90), 1.0));
    for (double x = 9.5; x < 28.0; x += 6.0)
        painter.drawLine(QPointF(x, 6.0), QPointF(x, 26.0));
    for (double y = 11.5; y < 26.0; y += 5.0)
        painter.drawLine(QPointF(4.0, y), QPointF(28.0, y));
    // Two channels' curves.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(240, 200, 60), 1.5));
    painter.drawPath(Wave(12.0, 4.0, 0.0));
    painter.setPen(QPen(QColor(80, 220, 110), 1.5));
    painter.drawPath(Wave(20.0, 3.0, std::numbers::pi / 2.0));
    painter.end();
    return IconOf(image);
}

} // namespace programimages
