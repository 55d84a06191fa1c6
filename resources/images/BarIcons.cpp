/*
 * Paints the program's 16 by 16 tool bar icons in code and hands each out as an IconImage, its
 * ARGB pixels in rows from the top left. DrawBarIcon rejects any id outside kIds with an empty
 * image. It reuses the menu bitmaps from DrawMenuBitmap for the five mode ids that ModePicture
 * recognises. It paints the rest on a cleared, antialiased image through DrawCommand, whose cases
 * build on small shape helpers.
 */
#include "resources/images/BarIcons.h"

#include "resources/images/MenuBitmaps.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace programimages {

namespace {

constexpr int kIconSize = 16;

// Ids 601 to 632 except 619, thirty-one in all. 620 to 624 are the mode pictures, and each of the
// others has a case in DrawCommand.
constexpr std::array<int, 31> kIds{601, 602, 603, 604, 605, 606, 607, 608, 609, 610, 611,
                                   612, 613, 614, 615, 616, 617, 618, 620, 621, 622, 623,
                                   624, 625, 626, 627, 628, 629, 630, 631, 632};

const QColor kInk(30, 30, 30);
const QColor kBlue(20, 90, 180);
const QColor kRed(200, 40, 30);
const QColor kGreen(20, 130, 50);
const QColor kYellow(240, 200, 70);
const QColor kCardFace(90, 110, 140);

// Round caps and joins round off the ends of short strokes and the corners of polylines. Each
// shape sets its own pen, since the painter keeps the last pen set.
void Pen(QPainter& painter, const QColor& color, double width = 1.0) {
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// A memory card: a plate with its top-right corner cut off and contacts along its top.
void Card(QPainter& painter, QRectF box) {
    // The corner cut is a third of the width. For the box (1.5, 1.5, 8, 11) it is 2.67, so the
    // plate's top runs to x 6.83 and the cut meets the right side at y 4.17.
    const double cut = box.width() / 3.0;
    const QPolygonF plate{box.topLeft(), QPointF(box.right() - cut, box.top()),
                          QPointF(box.right(), box.top() + cut), box.bottomRight(), box.bottomLeft()};
    Pen(painter, kInk);
    painter.setBrush(kCardFace);
    painter.drawPolygon(plate);
    Pen(painter, kYellow);
    // Contacts stand every 2 units from 2 units in and stop before the cut; in that box they fall
    // at x 3.5 and 5.5.
    for (double x = box.left() + 2.0; x < box.right() - cut; x += 2.0)
        painter.drawLine(QPointF(x, box.top() + 1.5), QPointF(x, box.top() + 3.0));
}

// A page with lines of text.
void Page(QPainter& painter, QRectF box) {
    Pen(painter, kInk);
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    Pen(painter, QColor(120, 120, 120));
    // Lines start 2.5 below the top and repeat every 2 units while they stay above the bottom less
    // 1. For the box (9.5, 5.5, 6, 9) they fall at y 8, 10 and 12.
    for (double y = box.top() + 2.5; y < box.bottom() - 1.0; y += 2.0)
        painter.drawLine(QPointF(box.left() + 2.0, y), QPointF(box.right() - 2.0, y));
}

// A solid triangle pointing left (direction -1) or right (1) with its tip at x, centred on y.
void Triangle(QPainter& painter, double x, double y, double direction, const QColor& color,
              double size = 5.0) {
    // Without a pen the edge adds no width. The base stands size units behind the tip:
    // Triangle(14.5, 11, 1, …, 3.5) has its base at x 11, from y 7.5 to 14.5.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(QPolygonF{QPointF(x, y), QPointF(x - size * direction, y - size),
                                  QPointF(x - size * direction, y + size)});
}

// A small flag on a pole from (x, 2) to (x, 14).
void LabelFlag(QPainter& painter, double x) {
    Pen(painter, kInk);
    painter.drawLine(QPointF(x, 2.0), QPointF(x, 14.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kRed);
    // The flag hangs from the pole's top, half a unit to its right, 5 wide and 4 high.
    painter.drawRect(QRectF(x + 0.5, 2.0, 5.0, 4.0));
}

// Paints the picture for one command id on the 16 by 16 image. Any id without a case paints
// nothing and leaves the image clear.
void DrawCommand(QPainter& painter, int id) {
    switch (id) {
    case 601: // quick conversion: the card, a double arrow
        Card(painter, QRectF(1.5, 1.5, 8.0, 11.0));
        Triangle(painter, 14.5, 11.0, 1.0, kGreen, 3.5);
        // A second arrow 3 units behind the first makes the pair a double arrow.
        Triangle(painter, 11.5, 11.0, 1.0, kGreen, 3.5);
        return;
    case 602: // conversion: the card, an arrow, a page
        Card(painter, QRectF(0.5, 1.5, 7.0, 10.0));
        Page(painter, QRectF(9.5, 5.5, 6.0, 9.0));
        // The arrow's tip at 9 stops just short of the page's left edge at 9.5.
        Triangle(painter, 9.0, 13.0, 1.0, kGreen, 2.5);
        return;
    case 603: { // open: a folder
        Pen(painter, QColor(150, 110, 20));
        painter.setBrush(kYellow);
        painter.drawPolygon(
            QPolygonF{{1.5, 3.5}, {6.0, 3.5}, {7.5, 5.0}, {14.5, 5.0}, {14.5, 13.5}, {1.5, 13.5}});
        painter.setBrush(QColor(250, 225, 120));
        // The front of the folder is drawn after the back, so it covers the back's lower part.
        painter.drawPolygon(QPolygonF{{1.5, 13.5}, {4.0, 7.5}, {15.5, 7.5}, {14.5, 13.5}});
        return;
    }
    case 604: // save: a diskette
        Pen(painter, kInk);
        painter.setBrush(kBlue);
        painter.drawRect(QRectF(1.5, 1.5, 13.0, 13.0));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(4.5, 1.5, 7.0, 5.0));
        painter.setBrush(QColor(200, 200, 200));
        painter.drawRect(QRectF(3.5, 9.5, 9.0, 5.0));
        return;
    case 605: // format the card: the card crossed out
        Card(painter, QRectF(2.5, 1.5, 9.0, 13.0));
        Pen(painter, kRed, 2.0);
        painter.drawLine(QPointF(8.0, 8.0), QPointF(14.0, 14.0));
        painter.drawLine(QPointF(14.0, 8.0), QPointF(8.0, 14.0));
        return;
    case 606: // session description: "i" in a circle
        Pen(painter, kBlue);
        painter.setBrush(kBlue);
        painter.drawEllipse(QRectF(1.5, 1.5, 13.0, 13.0));
        Pen(painter, Qt::white, 2.0);
        // With a 2-wide round pen, the point shows as the dot of the i.
        painter.drawPoint(QPointF(8.0, 4.5));
        painter.drawLine(QPointF(8.0, 7.0), QPointF(8.0, 12.0));
        return;
    case 607: // the active channel to the centre
        Pen(painter, QColor(150, 150, 150));
        painter.drawLine(QPointF(1.0, 8.0), QPointF(15.0, 8.0));
        Pen(painter, kRed, 1.5);
        painter.drawLine(QPointF(3.0, 3.0), QPointF(13.0, 3.0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kRed);
        painter.drawPolygon(QPolygonF{{8.0, 7.0}, {5.0, 4.0}, {11.0, 4.0}});
        return;
    case 608: // every channel to the centre
        Pen(painter, QColor(150, 150, 150));
        painter.drawLine(QPointF(1.0, 8.0), QPointF(15.0, 8.0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kRed);
        painter.drawPolygon(QPolygonF{{8.0, 7.0}, {4.0, 2.0}, {12.0, 2.0}});
        painter.setBrush(kBlue);
        painter.drawPolygon(QPolygonF{{8.0, 9.0}, {4.0, 14.0}, {12.0, 14.0}});
        return;
    case 609: { // automatic scale: a curve between two bounds and a double arrow
        Pen(painter, QColor(150, 150, 150));
        painter.drawLine(QPointF(1.0, 1.5), QPointF(11.0, 1.5));
        painter.drawLine(QPointF(1.0, 14.5), QPointF(11.0, 14.5));
        QPainterPath wave;
        wave.moveTo(1.0, 8.0);
        wave.cubicTo(3.0, 0.0, 7.0, 16.0, 10.0, 8.0);
        Pen(painter, kRed, 1.5);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wave);
        Pen(painter, kInk);
        painter.drawLine(QPointF(13.5, 3.0), QPointF(13.5, 13.0));
        painter.setBrush(kInk);
        painter.drawPolygon(QPolygonF{{13.5, 1.5}, {11.5, 4.5}, {15.5, 4.5}});
        painter.drawPolygon(QPolygonF{{13.5, 14.5}, {11.5, 11.5}, {15.5, 11.5}});
        return;
    }
    case 610: { // channel properties: rows with a colour each
        const std::array<QColor, 3> colors{kRed, kGreen, kBlue};
        for (int row = 0; row < 3; ++row) {
            // Rows fall at y 3, 8 and 13, each a colour swatch followed by a line.
            const double y = 3.0 + 5.0 * row;
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors[row]);
            painter.drawRect(QRectF(1.0, y - 1.5, 4.0, 3.0));
            Pen(painter, kInk);
            painter.drawLine(QPointF(7.0, y), QPointF(15.0, y));
        }
        return;
    }
    case 611: // profiles: a stack of pages
        Page(painter, QRectF(5.5, 1.5, 9.0, 10.0));
        Page(painter, QRectF(1.5, 4.5, 9.0, 10.0));
        return;
    case 612: // modules: a chip with its pins
        Pen(painter, kInk);
        // Pin lines at 4.5, 7.5 and 10.5 run across the whole icon in both directions. The body
        // drawn over them afterwards hides their middles, so only the pin ends show.
        for (double at = 4.5; at < 13.0; at += 3.0) {
            painter.drawLine(QPointF(at, 1.0), QPointF(at, 15.0));
            painter.drawLine(QPointF(1.0, at), QPointF(15.0, at));
        }
        painter.setBrush(QColor(60, 60, 60));
        painter.drawRect(QRectF(3.5, 3.5, 9.0, 9.0));
        return;
    case 613: { // user settings: a gear
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(110, 110, 120));
        for (int tooth = 0; tooth < 8; ++tooth) {
            // Each tooth is drawn in a frame moved to the centre and turned 45 degrees times its
            // index. save and restore put the frame back, so the turns don't add up. The tooth
            // spans radius 3.5 to 7.5, and the body of radius 5 covers its inner part.
            painter.save();
            painter.translate(8.0, 8.0);
            painter.rotate(45.0 * tooth);
            painter.drawRect(QRectF(-1.5, -7.5, 3.0, 4.0));
            painter.restore();
        }
        painter.drawEllipse(QPointF(8.0, 8.0), 5.0, 5.0);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(8.0, 8.0), 2.0, 2.0);
        return;
    }
    case 614: // calculated channels: a sum sign
        Pen(painter, kBlue, 2.0);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF{{13.0, 2.5}, {3.0, 2.5}, {8.5, 8.0}, {3.0, 13.5}, {13.0, 13.5}});
        return;
    case 615: // the value ruler in percent
        Pen(painter, kInk, 1.5);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(4.5, 4.5), 2.5, 2.5);
        painter.drawEllipse(QPointF(11.5, 11.5), 2.5, 2.5);
        painter.drawLine(QPointF(13.0, 2.0), QPointF(3.0, 14.0));
        return;
    case 616: { // analog curves: a sine
        QPainterPath wave;
        wave.moveTo(0.5, 8.0);
        for (double x = 0.5; x <= 15.5; x += 0.5)
            wave.lineTo(x, 8.0 - 5.5 * std::sin((x - 0.5) * 2.0 * std::numbers::pi / 15.0));
        Pen(painter, kBlue, 1.5);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wave);
        return;
    }
    case 617: // digital curves: a square wave
        Pen(painter, kGreen, 1.5);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF{{0.5, 12.5},
                                       {4.0, 12.5},
                                       {4.0, 3.5},
                                       {8.0, 3.5},
                                       {8.0, 12.5},
                                       {12.0, 12.5},
                                       {12.0, 3.5},
                                       {15.5, 3.5}});
        return;
    case 618: { // visibility: an eye
        QPainterPath eye;
        eye.moveTo(0.5, 8.0);
        // Two curves through control points 9 units above and 9 below the middle line close the
        // eye's outline.
        eye.quadTo(8.0, -1.0, 15.5, 8.0);
        eye.quadTo(8.0, 17.0, 0.5, 8.0);
        Pen(painter, kInk);
        painter.setBrush(Qt::white);
        painter.drawPath(eye);
        painter.setBrush(kBlue);
        painter.drawEllipse(QPointF(8.0, 8.0), 3.0, 3.0);
        painter.setBrush(kInk);
        painter.drawEllipse(QPointF(8.0, 8.0), 1.2, 1.2);
        return;
    }
    case 625: // start of the session
        Pen(painter, kInk, 2.0);
        painter.drawLine(QPointF(2.0, 3.0), QPointF(2.0, 13.0));
        // Tips at 3 and 8.5 with size 5 put the bases at 8 and 13.5, so the arrows sit side by
        // side after the bar.
        Triangle(painter, 3.0, 8.0, -1.0, kInk);
        Triangle(painter, 8.5, 8.0, -1.0, kInk);
        return;
    case 626: // previous screen
        // Size 6 puts the base at 10.5, giving one larger arrow near the middle of the icon.
        Triangle(painter, 4.5, 8.0, -1.0, kInk, 6.0);
        return;
    case 627: // rewind forward
        Triangle(painter, 8.0, 8.0, 1.0, kInk);
        Triangle(painter, 13.5, 8.0, 1.0, kInk);
        return;
    case 628: // rewind back
        Triangle(painter, 2.5, 8.0, -1.0, kInk);
        Triangle(painter, 8.0, 8.0, -1.0, kInk);
        return;
    case 629: // next screen
        Triangle(painter, 11.5, 8.0, 1.0, kInk, 6.0);
        return;
    case 630: // end of the session
        Triangle(painter, 7.5, 8.0, 1.0, kInk);
        Triangle(painter, 13.0, 8.0, 1.0, kInk);
        Pen(painter, kInk, 2.0);
        painter.drawLine(QPointF(14.0, 3.0), QPointF(14.0, 13.0));
        return;
    case 631: // previous label
        LabelFlag(painter, 9.5);
        // Size 4 puts the base at x 5, so the arrow spans y 6 to 14 beside the flag at 9.5.
        Triangle(painter, 1.0, 10.0, -1.0, kInk, 4.0);
        return;
    case 632: // next label
        LabelFlag(painter, 4.5);
        Triangle(painter, 15.0, 10.0, 1.0, kInk, 4.0);
        return;
    default:
        return;
    }
}

// Maps the five mode ids to menu pictures. Any other id gives nothing, so DrawBarIcon paints that
// icon itself.
std::optional<MenuPicture> ModePicture(int id) {
    switch (id) {
    case 620:
        return MenuPicture::Select;
    case 621:
        return MenuPicture::Pan;
    case 622:
        return MenuPicture::ZoomIn;
    case 623:
        return MenuPicture::ZoomOut;
    case 624:
        return MenuPicture::Measure;
    default:
        return std::nullopt;
    }
}

} // namespace

IconImage IconOf(const QImage& picture) {
    // A copy converted to ARGB32 gives every source format one layout to read.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    IconImage icon{image.width(), image.height(), {}};
    // Pixels go row by row from the top left, so the pixel at (x, y) sits at y * width + x; the
    // size is multiplied as std::size_t. A null image gives a 0 by 0 icon with no pixels.
    icon.pixels.reserve(static_cast<std::size_t>(icon.width) * icon.height);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            icon.pixels.push_back(image.pixel(x, y));
    return icon;
}

std::span<const int> BarIconIds() {
    // The span views the static array, so it stays valid for the whole run.
    return kIds;
}

IconImage DrawBarIcon(int id) {
    // An id outside kIds gives an empty IconImage, {}, rather than a drawn one.
    if (std::ranges::find(kIds, id) == kIds.end())
        return {};
    if (const std::optional<MenuPicture> mode = ModePicture(id))
        return IconOf(DrawMenuBitmap(*mode));
    // Painting works on the premultiplied format; IconOf converts it when reading.
    QImage image(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    // The image is cleared first, so whatever DrawCommand leaves unpainted stays transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawCommand(painter, id);
    // Painting ends before the image is read, so every stroke is in it.
    painter.end();
    return IconOf(image);
}

} // namespace programimages
