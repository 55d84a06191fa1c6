#pragma once

// The pictures the viewer's cursors and menu bitmaps share, each drawn in a 32 x 32 box: a cursor draws them
// as they are, a 16 x 16 bitmap through a half-scale painter with lines twice as wide, so that they stay
// one pixel wide. The outline colour frames every shape; the fill colours say what the shape is made of.

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace programimages {

struct ShapeStyle {
    QColor outline;
    QColor fill;
    // The lens's glass or the flag's cloth, where the shape has one.
    QColor accent;
    // The width of a thin line in the box's units.
    double line = 1.0;
};

// An arrow pointing up-left with its tip at (1, 1).
void DrawArrow(QPainter& painter, const ShapeStyle& style);
// An open hand, its palm about (13, 14).
void DrawOpenHand(QPainter& painter, const ShapeStyle& style);
// A magnifying lens centred at kLensCentre with a plus (zoomIn) or a minus inside.
inline constexpr QPointF kLensCentre{11.0, 11.0};
void DrawLens(QPainter& painter, const ShapeStyle& style, bool zoomIn);
// Thin cross hairs through kCrossCentre.
inline constexpr QPointF kCrossCentre{11.0, 11.0};
void DrawCrossHairs(QPainter& painter, const ShapeStyle& style);
// An interval between two end bars with a double arrow: what is measured.
void DrawInterval(QPainter& painter, const ShapeStyle& style, const QRectF& box);
// A label: a pole at x from top to bottom with a flag on its top.
void DrawLabelFlag(QPainter& painter, const ShapeStyle& style, double x, double top, double bottom);
// Arrow heads pointing left and right from a centre, for a shape that moves sideways.
void DrawSidewaysArrows(QPainter& painter, const ShapeStyle& style, QPointF centre, double reach);
// A plus sign centred at centre with arms of the given length.
void DrawPlus(QPainter& painter, const ShapeStyle& style, QPointF centre, double arm);

} // namespace programimages
