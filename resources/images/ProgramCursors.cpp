#include "resources/images/ProgramCursors.h"

#include "resources/images/ImageShapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>

namespace programimages {

namespace {

constexpr int kCursorSize = 32;

// Black on white, the cursor colours that show on every background; the label's flag keeps its cloth white.
const ShapeStyle kCursorStyle{Qt::black, Qt::white, Qt::white};
const ShapeStyle kLensStyle{Qt::black, Qt::white, QColor(200, 225, 255)};

// The key caps sit in the bottom-right corner, clear of every mode's picture: 9 x 9 pixels, a white rim round
// a black cap with a white 5 x 5 legend, drawn pixel by pixel so that it stays sharp.
constexpr QPoint kShiftCap(13, 23);
constexpr QPoint kCtrlCap(23, 23);
using Legend = std::array<const char*, 5>;
// Shift's key: a hollow arrow up.
constexpr Legend kShiftLegend{"  #  ", " # # ", "#   #", " # # ", " ### "};
// Ctrl's key: its initial.
constexpr Legend kCtrlLegend{" ### ", "#    ", "#    ", "#    ", " ### "};

void DrawKeyCap(QImage& image, QPoint corner, const Legend& legend) {
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool rim = x == 0 || y == 0 || x == 8 || y == 8;
            const bool mark = x >= 2 && x < 7 && y >= 2 && y < 7 && legend[y - 2][x - 2] == '#';
            image.setPixelColor(corner.x() + x, corner.y() + y, rim || mark ? Qt::white : Qt::black);
        }
}

// A small wavy curve beside the arrow: the curve a click picks.
void DrawPickedCurve(QPainter& painter) {
    QPainterPath curve;
    curve.moveTo(14.0, 19.0);
    curve.cubicTo(17.0, 11.0, 20.0, 11.0, 23.0, 16.0);
    curve.cubicTo(26.0, 21.0, 28.0, 20.0, 30.5, 13.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(curve);
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(curve);
}

QPoint DrawPicture(QPainter& painter, CursorPicture picture) {
    switch (picture) {
    case CursorPicture::Arrow:
        DrawArrow(painter, kCursorStyle);
        return {1, 1};
    case CursorPicture::Select:
        DrawPickedCurve(painter);
        DrawArrow(painter, kCursorStyle);
        return {1, 1};
    case CursorPicture::Pan:
        DrawOpenHand(painter, kCursorStyle);
        return {13, 14};
    case CursorPicture::ZoomIn:
    case CursorPicture::ZoomOut:
        DrawLens(painter, kLensStyle, picture == CursorPicture::ZoomIn);
        return kLensCentre.toPoint();
    case CursorPicture::Measure:
        DrawCrossHairs(painter, kCursorStyle);
        DrawInterval(painter, kCursorStyle, QRectF(15.5, 14.0, 15.0, 7.0));
        return kCrossCentre.toPoint();
    case CursorPicture::LabelDrag:
        DrawLabelFlag(painter, kCursorStyle, 15.0, 3.0, 29.0);
        DrawSidewaysArrows(painter, kCursorStyle, QPointF(15.5, 18.5), 11.0);
        return {15, 18};
    case CursorPicture::AddLabel:
        DrawLabelFlag(painter, kCursorStyle, 5.0, 2.0, 29.0);
        DrawPlus(painter, kCursorStyle, QPointF(23.0, 15.0), 4.0);
        return {5, 29};
    }
    return {0, 0};
}

} // namespace

CursorImage DrawCursor(CursorPicture picture, bool shift, bool ctrl) {
    QImage image(kCursorSize, kCursorSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPoint hotSpot = DrawPicture(painter, picture);
    painter.end();
    if (shift)
        DrawKeyCap(image, kShiftCap, kShiftLegend);
    if (ctrl)
        DrawKeyCap(image, kCtrlCap, kCtrlLegend);
    return {image, hotSpot};
}

} // namespace programimages
