/*
 * Draws the shared shapes that the cursors and menu bitmaps are made of, each into the caller's
 * painter in a 32 x 32 box. The public draw functions build paths or line sets and pass them to
 * three private helpers. FillAndFrame fills a path and strokes it. HaloLine strokes a line twice,
 * first wide in the fill colour and then thin in the outline colour. ArrowHead draws a triangle
 * the same way. Every function sets the painter's pen and brush itself and leaves them set, so
 * whatever is drawn next must set its own. Widths follow ShapeStyle::line, except the lens and the
 * plus, which use fixed widths.
 */
#include "resources/images/ImageShapes.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace programimages {

namespace {

void FillAndFrame(QPainter& painter, const QPainterPath& path, const QColor& fill, const QColor& outline,
                  double line) {
    // The pen is centred on the path, so half of its width lies outside the fill. Round caps and
    // joins keep the outline's corners from poking out as spikes.
    painter.setPen(QPen(outline, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(path);
}

// A line in the outline colour with a fill-coloured halo, so that it shows on dark and light curves alike.
void HaloLine(QPainter& painter, const ShapeStyle& style, QPointF from, QPointF to) {
    painter.setPen(QPen(style.fill, 3.0 * style.line, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(from, to);
    painter.setPen(QPen(style.outline, style.line, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(from, to);
}

// A solid head with a halo round it; direction -1 points left, 1 right.
void ArrowHead(QPainter& painter, const ShapeStyle& style, QPointF tip, double direction) {
    const double length = 4.0 * style.line;
    const double halfWidth = 3.5 * style.line;
    const QPolygonF head{tip, QPointF(tip.x() - length * direction, tip.y() - halfWidth),
                         QPointF(tip.x() - length * direction, tip.y() + halfWidth)};
    // The first pass paints the triangle in the fill colour with a pen 2 lines wide. Half of that
    // pen lies outside the triangle and gives a one-line halo, mitred so the corners stay sharp.
    // The second pass paints the bare triangle in the outline colour on top.
    painter.setPen(QPen(style.fill, 2.0 * style.line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(style.fill);
    painter.drawPolygon(head);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.outline);
    painter.drawPolygon(head);
}

// A radius of half the width turns each short end into a semicircle. A bar 3.5 wide gets a radius
// of 1.75.
QPainterPath RoundedBar(const QRectF& bar) {
    QPainterPath path;
    path.addRoundedRect(bar, bar.width() / 2.0, bar.width() / 2.0);
    return path;
}

} // namespace

void DrawArrow(QPainter& painter, const ShapeStyle& style) {
    // The polygon starts at the tip and is closed back to it. The half-unit coordinates put a
    // one-wide outline on whole pixels at a cursor's scale.
    const QPolygonF arrow{{1.5, 1.5},   {1.5, 20.5}, {6.0, 16.0}, {9.0, 22.5},
                          {12.0, 21.0}, {9.0, 14.5}, {15.0, 14.5}};
    QPainterPath path;
    path.addPolygon(arrow);
    path.closeSubpath();
    FillAndFrame(painter, path, style.fill, style.outline, style.line);
}

void DrawOpenHand(QPainter& painter, const ShapeStyle& style) {
    // Joined one part at a time: overlapping parts of one path would cut holes where they overlap.
    QPainterPath hand;
    hand.addRoundedRect(QRectF(6.5, 10.5, 15.0, 11.0), 4.0, 4.0);
    constexpr double kFinger = 3.5;
    // Each finger is 3.5 wide and reaches down into the palm, which starts at y 10.5; the first
    // finger, for example, spans y 3.5 to 15.5. Each union therefore merges the finger into one
    // outline with the palm.
    for (const QRectF& finger : {QRectF(6.5, 3.5, kFinger, 12.0), QRectF(10.0, 1.5, kFinger, 14.0),
                                 QRectF(13.5, 2.5, kFinger, 13.0), QRectF(17.0, 5.5, kFinger, 10.0)})
        hand = hand.united(RoundedBar(finger));
    // The thumb bar is centred on x 0, so the rotation turns it about its own axis. Its top at (0,
    // -8) swings to about (-6.1, -5.1). The bar is then moved to (6.5, 17), the palm's left edge,
    // so it leans away from the fingers.
    QTransform thumbPlace;
    thumbPlace.translate(6.5, 17.0);
    thumbPlace.rotate(-50.0);
    hand = hand.united(thumbPlace.map(RoundedBar(QRectF(-1.75, -8.0, kFinger, 10.0))));
    FillAndFrame(painter, hand, style.fill, style.outline, style.line);
    // The gaps between the fingers, down from where they part.
    painter.setPen(QPen(style.outline, style.line, Qt::SolidLine, Qt::RoundCap));
    // The union has no inner edges, so without these lines the fingers would merge into one block.
    // Each line lies on the shared edge of two neighbouring fingers (x 10, 13.5 and 17) and ends
    // at the palm's top, y 10.5.
    painter.drawLine(QPointF(10.0, 5.0), QPointF(10.0, 10.5));
    painter.drawLine(QPointF(13.5, 4.0), QPointF(13.5, 10.5));
    painter.drawLine(QPointF(17.0, 7.0), QPointF(17.0, 10.5));
}

void DrawLens(QPainter& painter, const ShapeStyle& style, bool zoomIn) {
    constexpr double kRadius = 7.5;
    // The handle starts 5.8 times the square root of two, about 8.2, from the centre. That lies
    // inside the lens's halo ring, which reaches from 5.5 to 9.5 and is drawn afterwards, so the
    // joint is hidden under the ring.
    const QPointF handleStart(kLensCentre.x() + 5.8, kLensCentre.y() + 5.8);
    const QPointF handleEnd(22.0, 22.0);
    // These widths are fixed, unlike style.line: the handle is 4 wide over a 6-wide halo.
    painter.setPen(QPen(style.fill, 6.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(handleStart, handleEnd);
    painter.setPen(QPen(style.outline, 4.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(handleStart, handleEnd);

    // The circle is drawn twice. First comes a 4-wide ring in the fill colour with no brush, as
    // the halo. Then comes the accent-filled glass under a 2-wide outline.
    painter.setPen(QPen(style.fill, 4.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(kLensCentre, kRadius, kRadius);
    painter.setPen(QPen(style.outline, 2.0));
    painter.setBrush(style.accent);
    painter.drawEllipse(kLensCentre, kRadius, kRadius);

    // Flat caps keep each arm exactly 4 long on each side of the centre. A minus is the horizontal
    // arm alone.
    painter.setPen(QPen(style.outline, 2.0, Qt::SolidLine, Qt::FlatCap));
    constexpr double kArm = 4.0;
    painter.drawLine(
        QLineF(kLensCentre.x() - kArm, kLensCentre.y(), kLensCentre.x() + kArm, kLensCentre.y()));
    if (zoomIn)
        painter.drawLine(
            QLineF(kLensCentre.x(), kLensCentre.y() - kArm, kLensCentre.x(), kLensCentre.y() + kArm));
}

void DrawCrossHairs(QPainter& painter, const ShapeStyle& style) {
    constexpr double kReach = 10.0;
    constexpr double kGap = 2.0;
    const double x = kCrossCentre.x() + 0.5;
    const double y = kCrossCentre.y() + 0.5;
    HaloLine(painter, style, QPointF(x, y - kReach), QPointF(x, y - kGap));
    HaloLine(painter, style, QPointF(x, y + kGap), QPointF(x, y + kReach));
    HaloLine(painter, style, QPointF(x - kReach, y), QPointF(x - kGap, y));
    HaloLine(painter, style, QPointF(x + kGap, y), QPointF(x + kReach, y));
}

void DrawInterval(QPainter& painter, const ShapeStyle& style, const QRectF& box) {
    const double middle = box.center().y();
    HaloLine(painter, style, QPointF(box.left(), box.top()), QPointF(box.left(), box.bottom()));
    HaloLine(painter, style, QPointF(box.right(), box.top()), QPointF(box.right(), box.bottom()));
    const double inset = 4.0 * style.line;
    HaloLine(painter, style, QPointF(box.left() + inset, middle), QPointF(box.right() - inset, middle));
    ArrowHead(painter, style, QPointF(box.left() + 1.0, middle), -1.0);
    ArrowHead(painter, style, QPointF(box.right() - 1.0, middle), 1.0);
}

void DrawLabelFlag(QPainter& painter, const ShapeStyle& style, double x, double top, double bottom) {
    // The pole sits at x + 0.5. The 10 x 7 flag starts 1 to its right and half a unit below the
    // pole's top, filled with the accent colour.
    HaloLine(painter, style, QPointF(x + 0.5, top), QPointF(x + 0.5, bottom));
    QPainterPath flag;
    flag.addRect(QRectF(x + 1.5, top + 0.5, 10.0, 7.0));
    FillAndFrame(painter, flag, style.accent, style.outline, style.line);
}

void DrawSidewaysArrows(QPainter& painter, const ShapeStyle& style, QPointF centre, double reach) {
    HaloLine(painter, style, QPointF(centre.x() - reach + 3.0, centre.y()),
             QPointF(centre.x() - 2.0, centre.y()));
    HaloLine(painter, style, QPointF(centre.x() + 2.0, centre.y()),
             QPointF(centre.x() + reach - 3.0, centre.y()));
    ArrowHead(painter, style, QPointF(centre.x() - reach, centre.y()), -1.0);
    ArrowHead(painter, style, QPointF(centre.x() + reach, centre.y()), 1.0);
}

void DrawPlus(QPainter& painter, const ShapeStyle& style, QPointF centre, double arm) {
    const QLineF across(centre.x() - arm, centre.y(), centre.x() + arm, centre.y());
    const QLineF down(centre.x(), centre.y() - arm, centre.x(), centre.y() + arm);
    // Both halos first, so that neither bar's halo cuts the other bar.
    painter.setPen(QPen(style.fill, 4.0, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(across);
    painter.drawLine(down);
    painter.setPen(QPen(style.outline, 2.0, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(across);
    painter.drawLine(down);
}

} // namespace programimages
