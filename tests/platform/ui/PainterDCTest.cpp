/*
 * Checks CPainterDC, a device-context surface that draws on a QImage or on a caller's QPainter.
 * Each test renders small pictures and compares them as text, pixel for pixel. Lines from MoveTo
 * and LineTo are gathered, and reach the image only when something forces them out: Flush,
 * selecting another pen, a polygon, fill, inversion or text, or the surface's destruction. That is
 * why most tests read the image after the surface's block has closed. Later tests cover painter
 * states in which the surface writes pixels itself, fills and inversions, and the placement,
 * turning and scaling of text.
 */
#include "platform/ui/PainterDC.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The same colour in the surface's form and in Qt's, so Picture can tell ink from paper.
constexpr COLORREF kInk = RGB(10, 20, 30);
constexpr QRgb kInkPixel = qRgb(10, 20, 30);
constexpr QRgb kPaperPixel = qRgb(255, 255, 255);
// The extremes of int, which show that coordinates far outside the image are clipped without
// wrapping.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// RGB32 by default. Other formats let the painter-state tests compare the surface's drawing with
// the painter's own.
QImage Paper(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(kPaperPixel);
    return image;
}

// The image as rows of text: '#' for the ink, '.' for the paper, 'o' for any other colour.
std::string Picture(const QImage& image) {
    std::string text;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            text += pixel == kInkPixel ? '#' : pixel == kPaperPixel ? '.' : 'o';
        }
        text += '\n';
    }
    return text;
}

// Joins rows into the same text form Picture gives, with a newline after each row.
std::string Rows(std::initializer_list<const char*> rows) {
    std::string text;
    for (const char* row : rows)
        (text += row) += '\n';
    return text;
}

// from and to are the line's ends, and picture is the expected 12 by 8 image after drawing it.
struct PenCase {
    const char* name;
    CPen pen;
    CPoint from;
    CPoint to;
    std::string picture;
};

TEST(PainterDCTest, PensDrawTheirWidthEndsAndColour) {
    const std::string blank = Rows({"............", "............", "............", "............",
                                    "............", "............", "............", "............"});
    const PenCase cases[] = {
        // The painter's one-pixel stroker covers x = 2..7: the larger end is left out, whichever way the line
        // runs, and a cosmetic pen stays one pixel wide whatever width it was given.
        {"cosmetic, wide",
         CPen(PS_SOLID, 5, kInk),
         {2, 5},
         {8, 5},
         Rows({"............", "............", "............", "............", "............", "..######....",
               "............", "............"})},
        {"cosmetic, drawn leftwards",
         CPen(PS_SOLID, 1, kInk),
         {8, 5},
         {2, 5},
         Rows({"............", "............", "............", "............", "............", "..######....",
               "............", "............"})},
        {"cosmetic, dotted and wide",
         CPen(PS_DOT, 5, kInk),
         {2, 5},
         {8, 5},
         Rows({"............", "............", "............", "............", "............", "..###.......",
               "............", "............"})},
        {"geometric, flat ends",
         CPen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 3, kInk),
         {2, 5},
         {8, 5},
         Rows({"............", "............", "............", "............", "..######....", "..######....",
               "..######....", "............"})},
        {"geometric, round ends",
         CPen(PS_GEOMETRIC, 3, kInk),
         {2, 5},
         {8, 5},
         Rows({"............", "............", "............", "............", ".########...", ".########...",
               "..######....", "............"})},
        {"null", CPen(PS_NULL, 1, kInk), {2, 5}, {8, 5}, blank},
        {"null, geometric", CPen(PS_NULL | PS_GEOMETRIC, 4, kInk), {2, 5}, {8, 5}, blank},
    };
    for (const PenCase& penCase : cases) {
        SCOPED_TRACE(penCase.name);
        // The lines run along row 5, so rows 4 and 6 show any width that a geometric pen adds.
        QImage image = Paper(12, 8);
        {
            // Each case draws with its own copy of the pen, through a surface that lives only in
            // this block. Its destruction draws the gathered line before the picture is read.
            CPen pen = penCase.pen;
            CPainterDC dc(image);
            dc.SelectObject(&pen);
            dc.MoveTo(penCase.from.x, penCase.from.y);
            dc.LineTo(penCase.to.x, penCase.to.y);
        }
        EXPECT_EQ(Picture(image), penCase.picture);
    }
}

struct DashCase {
    const char* name;
    int style;
    int width;
    std::string row; // the middle row of a line from x = 0 to x = 48
};

std::string Repeated(const std::string& pattern, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += pattern;
    return text;
}

// A one-pixel dash is 18 on and 6 off, 24 pixels, so two repeats fill the 48-pixel row. Dot is 3
// and 3; dash dot is 9, 6, 3, 6; dash dot dot is 9, 3, 3, 3, 3, 3. The geometric pen of width 2
// doubles the dash to 36 on and 12 off, so only one period fits.
const DashCase kDashes[] = {
    {"dash", PS_DASH, 1, Repeated(std::string(18, '#') + std::string(6, '.'), 2)},
    {"dot", PS_DOT, 1, Repeated("###...", 8)},
    {"dash dot", PS_DASHDOT, 1, Repeated("#########......###......", 2)},
    {"dash dot dot", PS_DASHDOTDOT, 1, Repeated("#########...###...###...", 2)},
    {"dash, twice as wide", PS_DASH | PS_GEOMETRIC | PS_ENDCAP_FLAT, 2,
     std::string(36, '#') + std::string(12, '.')},
};

// Picture's rows are width plus one characters, counting the newline. For a 48 by 5 image the
// middle row, row 2, starts at 49 × 2 = 98 and is taken without its newline.
std::string MiddleRow(const QImage& image) {
    const std::string picture = Picture(image);
    const std::size_t rowLength = static_cast<std::size_t>(image.width()) + 1;
    return picture.substr(rowLength * static_cast<std::size_t>(image.height() / 2), rowLength - 1);
}

TEST(PainterDCTest, DashPatternsScaleWithTheWidthAndRunOnAcrossLineToCalls) {
    for (const DashCase& dash : kDashes) {
        SCOPED_TRACE(dash.name);
        CPen pen(dash.style, dash.width, kInk);
        QImage whole = Paper(48, 5);
        QImage stepped = Paper(48, 5);
        {
            CPainterDC dc(whole);
            dc.SelectObject(&pen);
            dc.MoveTo(0, 2);
            dc.LineTo(48, 2);
        }
        {
            // The same line in 48 one-pixel steps. The pictures must match, so the dash pattern
            // carries on from each LineTo into the next instead of restarting.
            CPainterDC dc(stepped);
            dc.SelectObject(&pen);
            dc.MoveTo(0, 2);
            for (int x = 1; x <= 48; ++x)
                dc.LineTo(x, 2);
        }
        EXPECT_EQ(MiddleRow(whole), dash.row);
        EXPECT_EQ(Picture(stepped), Picture(whole));
    }
}

TEST(PainterDCTest, MoveToStartsANewPolylineAndFlushShowsWhatWasGathered) {
    QImage image = Paper(10, 6);
    CPen ink(PS_SOLID, 1, kInk);
    CPainterDC dc(image);
    dc.SelectObject(&ink);
    // The second MoveTo ends the first polyline instead of joining (8, 1) to (1, 4). Flush then
    // draws both while the surface is still alive.
    dc.MoveTo(1, 1);
    dc.LineTo(8, 1);
    dc.MoveTo(1, 4);
    dc.LineTo(8, 4);
    dc.Flush();
    EXPECT_EQ(Picture(image),
              Rows({"..........", ".#######..", "..........", "..........", ".#######..", ".........."}));
}

TEST(PainterDCTest, SelectingAPenDrawsWhatWasGatheredWithThePenBefore) {
    constexpr COLORREF kRed = RGB(255, 0, 0);
    constexpr COLORREF kBlue = RGB(0, 0, 255);
    CPen red(PS_SOLID, 1, kRed);
    CPen blue(PS_SOLID, 1, kBlue);
    QImage image = Paper(12, 9);
    {
        CPainterDC dc(image);
        // The first SelectObject hands back the pen that was selected before, the stock pen, which
        // draws black once it is restored below.
        CPen* stock = dc.SelectObject(&red);
        dc.MoveTo(0, 1);
        dc.LineTo(10, 1);
        CPen* previous = dc.SelectObject(&blue);
        EXPECT_EQ(previous, &red);
        dc.MoveTo(0, 3);
        dc.LineTo(10, 3);
        dc.SelectObject(previous);
        dc.MoveTo(0, 5);
        dc.LineTo(10, 5);
        dc.SelectObject(stock);
        dc.MoveTo(0, 7);
        dc.LineTo(5, 7);
        // Selecting a pen in the middle of a polyline draws what was gathered, x = 0..4 of row 7,
        // with the stock pen. The next LineTo then carries on from (5, 7) in red.
        dc.SelectObject(&red);
        dc.LineTo(10, 7);
    }
    const QRgb redPixel = qRgb(255, 0, 0);
    const QRgb bluePixel = qRgb(0, 0, 255);
    const QRgb blackPixel = qRgb(0, 0, 0);
    for (int x = 0; x < 10; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(image.pixel(x, 1), redPixel);
        EXPECT_EQ(image.pixel(x, 3), bluePixel);
        EXPECT_EQ(image.pixel(x, 5), redPixel);
        EXPECT_EQ(image.pixel(x, 7), x < 5 ? blackPixel : redPixel);
    }
}

TEST(PainterDCTest, PolygonsAreOutlinedAndFilledOddEven) {
    constexpr QRgb kFillPixel = qRgb(200, 0, 0);
    CBrush fill(RGB(200, 0, 0));
    CPen ink(PS_SOLID, 1, kInk);
    CPen none(PS_NULL, 1, kInk);

    // The rectangle's edges, such as (2, 2) and (5, 2), take the pen, its inside takes the brush,
    // and the pixels outside it stay paper.
    QImage rectangle = Paper(12, 10);
    {
        CPainterDC dc(rectangle);
        dc.SelectObject(&ink);
        dc.SelectObject(&fill);
        const CPoint corners[] = {{2, 2}, {9, 2}, {9, 7}, {2, 7}};
        dc.Polygon(corners, 4);
    }
    EXPECT_EQ(rectangle.pixel(2, 2), kInkPixel);
    EXPECT_EQ(rectangle.pixel(5, 2), kInkPixel);
    EXPECT_EQ(rectangle.pixel(5, 4), kFillPixel);
    EXPECT_EQ(rectangle.pixel(0, 0), kPaperPixel);
    EXPECT_EQ(rectangle.pixel(11, 9), kPaperPixel);

    // A five-pointed star: its middle is wound twice, so odd-even leaves it empty.
    QImage star = Paper(41, 41);
    {
        CPainterDC dc(star);
        // A null pen, so only the fill shows.
        dc.SelectObject(&none);
        dc.SelectObject(&fill);
        std::vector<CPoint> points;
        for (int k = 0; k < 5; ++k) {
            // The vertices lie on a circle of radius 18 about (20, 20), starting at the top and
            // stepping by 144 degrees. Each edge therefore skips a vertex, and the edges cross.
            const double angle = (-90.0 + 144.0 * k) * std::acos(-1.0) / 180.0;
            points.push_back({20 + static_cast<int>(std::lround(18 * std::cos(angle))),
                              20 + static_cast<int>(std::lround(18 * std::sin(angle)))});
        }
        dc.Polygon(points.data(), static_cast<int>(points.size()));
    }
    // The centre is wound twice and stays paper. (20, 8), in the top arm below the tip at (20, 2),
    // is filled once. (20, 1) lies above the tip.
    EXPECT_EQ(star.pixel(20, 20), kPaperPixel);
    EXPECT_EQ(star.pixel(20, 8), kFillPixel);
    EXPECT_EQ(star.pixel(20, 1), kPaperPixel);
}

TEST(PainterDCTest, LinesGatheredBeforeAPolygonAreDrawnUnderIt) {
    CBrush fill(RGB(200, 0, 0));
    CPen ink(PS_SOLID, 1, kInk);
    QImage image = Paper(12, 8);
    {
        CPainterDC dc(image);
        dc.SelectObject(&ink);
        dc.SelectObject(&fill);
        // The line along row 4 is drawn before the polygon, so the fill covers it inside the
        // square. The ink shows only outside, as at (1, 4).
        dc.MoveTo(0, 4);
        dc.LineTo(12, 4);
        const CPoint corners[] = {{3, 1}, {9, 1}, {9, 7}, {3, 7}};
        dc.Polygon(corners, 4);
    }
    EXPECT_EQ(image.pixel(1, 4), kInkPixel);
    EXPECT_EQ(image.pixel(6, 4), qRgb(200, 0, 0));
}

TEST(PainterDCTest, ACallersPainterGetsItsStateBack) {
    QImage image = Paper(8, 8);
    QPainter painter(&image);
    // The state the surface must hand back: a pen, a brush and antialiasing, each set to differ
    // from what the surface selects.
    painter.setPen(QPen(Qt::green, 3));
    painter.setBrush(Qt::blue);
    painter.setRenderHint(QPainter::Antialiasing, true);
    {
        CPen ink(PS_DASH, 1, kInk);
        CPainterDC dc(painter);
        CBrush fill(RGB(1, 2, 3));
        dc.SelectObject(&ink);
        dc.SelectObject(&fill);
        const CPoint corners[] = {{1, 1}, {6, 1}, {6, 6}};
        dc.Polygon(corners, 3);
    }
    // Read after the surface's block has ended.
    EXPECT_EQ(painter.pen(), QPen(Qt::green, 3));
    EXPECT_EQ(painter.brush(), QBrush(Qt::blue));
    EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
}

// Curves and lines of every kind, drawn through the surface with a painter in each state below, must leave
// the pixels the painter leaves when it draws them itself, whether or not the surface wrote them directly. (A
// painter that scales is not among them: the surface maps its points onto the device itself.)
std::vector<std::vector<CPoint>> MixedPolylines() {
    std::vector<std::vector<CPoint>> polylines;
    std::vector<CPoint> curve;
    // Two points per x, one above and one below a sine, make a zigzag of short steep segments
    // starting left of the image. C++ remainders of negative x are negative: for x = -2, (x * 7) %
    // 5 is -4, so the first point lies 4 below the level.
    for (int x = -2; x < 90; ++x) {
        const int level = 30 + static_cast<int>(25 * std::sin(x / 9.0));
        curve.push_back({x, level - (x * 7) % 5});
        curve.push_back({x, level + (x * 11) % 6});
    }
    polylines.push_back(curve);
    // Runs out of the image on three sides, and repeats (10, 55) to make a segment of length zero.
    polylines.push_back({{-20, 70}, {50, -10}, {95, 40}, {10, 55}, {10, 55}, {40, 20}});
    polylines.push_back({{5, 5}, {80, 5}, {80, 50}, {5, 50}, {5, 5}}); // closed: always the painter's
    // Ends at the extremes of int, which the surface must clip as the painter does.
    polylines.push_back({{kIntMin, 12}, {kIntMax, 14}, {44, kIntMax}});
    return polylines;
}

// direct is what DrawsPolylinesDirectly must answer in that state, that is, whether the surface
// writes the pixels itself.
struct PainterState {
    const char* name;
    QImage::Format format;
    std::function<void(QPainter&)> setUp;
    bool direct;
};

// Whole-pixel offsets and rectangular clips are direct. A 16-bit format, a fractional offset or
// clip, an elliptic clip, opacity and a composition mode are not. The antialiased painter is
// direct, because the reference below draws with antialiasing off and the surface must match it.
const PainterState kPainterStates[] = {
    {"RGB32", QImage::Format_RGB32, [](QPainter&) {}, true},
    {"ARGB32", QImage::Format_ARGB32, [](QPainter&) {}, true},
    {"ARGB32 premultiplied", QImage::Format_ARGB32_Premultiplied, [](QPainter&) {}, true},
    {"RGB16", QImage::Format_RGB16, [](QPainter&) {}, false},
    {"antialiased painter", QImage::Format_RGB32,
     [](QPainter& painter) { painter.setRenderHint(QPainter::Antialiasing); }, true},
    {"whole-pixel translation", QImage::Format_RGB32, [](QPainter& painter) { painter.translate(7, -4); },
     true},
    {"viewport moved", QImage::Format_RGB32,
     [](QPainter& painter) { painter.setViewport(painter.viewport().translated(6, 3)); }, true},
    {"half-pixel translation", QImage::Format_RGB32, [](QPainter& painter) { painter.translate(0.5, 0); },
     false},
    {"rectangle clip", QImage::Format_RGB32,
     [](QPainter& painter) { painter.setClipRect(QRect(9, 6, 50, 33)); }, true},
    {"rectangle clip, translated", QImage::Format_RGB32,
     [](QPainter& painter) {
         painter.translate(-5, 3);
         painter.setClipRect(QRect(9, 6, 50, 33));
     },
     true},
    {"fractional rectangle clip", QImage::Format_RGB32,
     [](QPainter& painter) { painter.setClipRect(QRectF(9.5, 6.25, 50, 33)); }, false},
    {"elliptic clip", QImage::Format_RGB32,
     [](QPainter& painter) {
         QPainterPath ellipse;
         ellipse.addEllipse(QRectF(10, 5, 60, 40));
         painter.setClipPath(ellipse);
     },
     false},
    {"half opacity", QImage::Format_RGB32, [](QPainter& painter) { painter.setOpacity(0.5); }, false},
    {"xor", QImage::Format_ARGB32_Premultiplied,
     [](QPainter& painter) { painter.setCompositionMode(QPainter::CompositionMode_Xor); }, false},
};

TEST(PainterDCTest, DrawsThePaintersPixelsInEveryPainterState) {
    const std::vector<std::vector<CPoint>> polylines = MixedPolylines();
    for (const PainterState& state : kPainterStates) {
        SCOPED_TRACE(state.name);
        // Both images start from the same paper in the same format and go through the same setUp,
        // so only the way of drawing differs.
        QImage throughSurface = Paper(90, 60, state.format);
        {
            QPainter painter(&throughSurface);
            state.setUp(painter);
            CPen ink(PS_SOLID, 1, kInk);
            CPainterDC dc(painter);
            dc.SelectObject(&ink);
            // Asked once the pen is selected, since the pen decides the answer as well.
            EXPECT_EQ(dc.DrawsPolylinesDirectly(), state.direct);
            for (const std::vector<CPoint>& polyline : polylines) {
                // Each polyline goes through MoveTo and LineTo, then the first goes once more
                // through Polyline, so both entry points are compared.
                dc.MoveTo(polyline.front().x, polyline.front().y);
                for (std::size_t i = 1; i < polyline.size(); ++i)
                    dc.LineTo(polyline[i].x, polyline[i].y);
            }
            dc.Polyline(polylines.front().data(), static_cast<int>(polylines.front().size()));
        }
        QImage byPainter = Paper(90, 60, state.format);
        {
            QPainter painter(&byPainter);
            state.setUp(painter);
            // The reference draws aliased one-pixel cosmetic lines with flat caps, even for the
            // antialiased state. A flat cap leaves out the last point of an open line, as the
            // surface's lines do.
            painter.setRenderHint(QPainter::Antialiasing, false);
            QPen pen{QColor(kInkPixel)};
            pen.setCosmetic(true);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            const auto draw = [&painter](const std::vector<CPoint>& polyline) {
                std::vector<QPoint> points;
                for (const CPoint& point : polyline)
                    points.emplace_back(point.x, point.y);
                painter.drawPolyline(points.data(), static_cast<int>(points.size()));
            };
            for (const std::vector<CPoint>& polyline : polylines)
                draw(polyline);
            draw(polylines.front());
        }
        EXPECT_EQ(Picture(throughSurface), Picture(byPainter));
    }
}

TEST(PainterDCTest, OnlySolidCosmeticPensDrawDirectly) {
    // A solid pen is direct at width 4 as at 1, being cosmetic. A dotted, a geometric or a null
    // pen is not.
    std::pair<CPen, bool> pens[] = {
        {CPen(PS_SOLID, 1, kInk), true}, {CPen(PS_SOLID, 4, kInk), true},
        {CPen(PS_DOT, 1, kInk), false},  {CPen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 1, kInk), false},
        {CPen(PS_NULL, 1, kInk), false},
    };
    QImage image = Paper(8, 8);
    CPainterDC dc(image);
    // All on one surface, so the answer must follow each selection in both directions.
    for (auto& [pen, direct] : pens) {
        dc.SelectObject(&pen);
        EXPECT_EQ(dc.DrawsPolylinesDirectly(), direct) << pen.GetStyle() << " " << pen.GetWidth();
    }
}

TEST(PainterDCTest, DrawingFarOutsideTheImageStaysInside) {
    // This image takes lines, wide dashes, a fill and a polygon at the extremes of int. Its pixels
    // are not compared; only the drawing completing is required.
    QImage image = Paper(16, 10);
    {
        CPen ink(PS_SOLID, 1, kInk);
        CPainterDC dc(image);
        dc.SelectObject(&ink);
        dc.MoveTo(kIntMin, 5);
        dc.LineTo(kIntMax, 5);

        CPen dashed(PS_DASHDOT | PS_GEOMETRIC, 6, RGB(0, 200, 0));
        CBrush fill(RGB(200, 0, 0));
        dc.SelectObject(&dashed);
        dc.SelectObject(&fill);
        dc.MoveTo(kIntMin, kIntMin);
        dc.LineTo(kIntMax, kIntMax);
        dc.LineTo(-3, 200000000);
        const CPoint far[] = {{kIntMin, kIntMin}, {kIntMax, 0}, {kIntMax, kIntMax}, {-40, 8}};
        dc.Polygon(far, 4);
        CPen thin(PS_DOT, 1, kInk);
        dc.SelectObject(&thin);
        dc.Polyline(far, 4);
    }
    // A separate line from kIntMin to kIntMax along row 5. Each row is 16 pixels plus a newline,
    // so row 5 starts at 17 × 5 = 85, and all 16 pixels must be ink, with no gap from wrapping.
    QImage row = Paper(16, 10);
    {
        CPen ink(PS_SOLID, 1, kInk);
        CPainterDC dc(row);
        dc.SelectObject(&ink);
        dc.MoveTo(kIntMin, 5);
        dc.LineTo(kIntMax, 5);
    }
    EXPECT_EQ(Picture(row).substr(17 * 5, 17), "################\n");
}

constexpr COLORREF kFill = RGB(200, 0, 0);
constexpr QRgb kFillPixel = qRgb(200, 0, 0);
// The background colour for text, distinct from the paper, the ink and the fill.
constexpr COLORREF kBackground = RGB(250, 200, 0);
constexpr QRgb kBackgroundPixel = qRgb(250, 200, 0);

// The image as rows of text: '.' for the paper, the legend's letter for its colour, 'o' for any other.
std::string Picture(const QImage& image, std::initializer_list<std::pair<QRgb, char>> legend) {
    std::string text;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            char letter = pixel == kPaperPixel ? '.' : 'o';
            // When a colour appears twice, the later legend entry wins. The legend can also
            // override the paper's '.'.
            for (const auto& [colour, symbol] : legend)
                letter = pixel == colour ? symbol : letter;
            text += letter;
        }
        text += '\n';
    }
    return text;
}

// The smallest rectangle holding every pixel that is not the paper's.
QRect Drawn(const QImage& image) {
    // Starts as a null QRect. Uniting it with each non-paper pixel grows it, and it stays empty
    // when nothing was drawn.
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kPaperPixel)
                drawn |= QRect(x, y, 1, 1);
    return drawn;
}

// The smallest rectangle holding every pixel of the colour.
QRect BoundsOf(const QImage& image, QRgb colour) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

std::set<QRgb> ColoursIn(const QImage& image, const QRect& rect) {
    std::set<QRgb> colours;
    // Both bounds are inclusive, as QRect's right() and bottom() are.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

// The result is opaque; alpha plays no part.
QRgb Inverse(QRgb pixel) {
    return qRgb(255 - qRed(pixel), 255 - qGreen(pixel), 255 - qBlue(pixel));
}

// No two pixels alike, so that a pixel inverted or left out shows.
QImage Pattern(int width, int height, QImage::Format format) {
    // For 8 by 7, the largest channel values are 7 × 23 = 161, 6 × 37 = 222 and 255, so no channel
    // overflows. Each (x, y) gives its own red and green pair.
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 23, y * 37, 255 - (x + y) * 11));
    return image;
}

struct FillCase {
    const char* name;
    CRect rect;
    std::string picture;
};

TEST(PainterDCTest, FillsCoverTheRectangleUpToItsRightAndBottomEdges) {
    // Rectangles run left, top, right, bottom, with the right and bottom edges left out: {2, 1, 5,
    // 3} fills x = 2..4 on rows 1 and 2. Edges past the image are clipped, even at the extremes of
    // int. A rectangle wholly outside the image leaves the paper as it was.
    const FillCase cases[] = {
        {"inside", {2, 1, 5, 3}, Rows({"........", "..###...", "..###...", "........", "........"})},
        {"one pixel", {7, 4, 8, 5}, Rows({"........", "........", "........", "........", ".......#"})},
        {"over the edges",
         {-3, 3, 20, 9},
         Rows({"........", "........", "........", "########", "########"})},
        {"from far left",
         {kIntMin, 2, 3, 3},
         Rows({"........", "........", "###.....", "........", "........"})},
        {"everything",
         {kIntMin, kIntMin, kIntMax, kIntMax},
         Rows({"########", "########", "########", "########", "########"})},
        {"far away",
         {kIntMin, kIntMin, kIntMin + 9, kIntMin + 9},
         Rows({"........", "........", "........", "........", "........"})},
    };
    for (const FillCase& fill : cases) {
        SCOPED_TRACE(fill.name);
        QImage image = Paper(8, 5);
        {
            CPainterDC dc(image);
            dc.FillSolidRect(fill.rect, kInk);
        }
        EXPECT_EQ(Picture(image), fill.picture);
    }
}

TEST(PainterDCTest, ThreeDimensionalRectanglesHaveTwoEdgesInEachColour) {
    constexpr QRgb kLightPixel = qRgb(240, 240, 240);
    constexpr QRgb kShadowPixel = qRgb(60, 60, 60);
    QImage image = Paper(12, 8);
    {
        CPainterDC dc(image);
        // The light colour takes the top and left edges. The shadow takes the right edge at x = 7
        // and the bottom edge at y = 5, each one inside the rectangle's right and bottom. The
        // one-pixel rectangle at (10, 3) is all shadow.
        dc.Draw3dRect({2, 1, 8, 6}, RGB(240, 240, 240), RGB(60, 60, 60));
        dc.Draw3dRect({10, 3, 11, 4}, RGB(240, 240, 240), RGB(60, 60, 60));
    }
    // The top right and bottom left corners belong to the shadow.
    EXPECT_EQ(Picture(image, {{kLightPixel, 'L'}, {kShadowPixel, 'S'}}),
              Rows({"............", "..LLLLLS....", "..L....S....", "..L....S..S.", "..L....S....",
                    "..SSSSSS....", "............", "............"}));
}

TEST(PainterDCTest, InvertingTurnsEveryPixelOfTheRectangleToItsInverseAndBackAgain) {
    // Formats with and without alpha, all of which must invert the colour channels alike.
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                      QImage::Format_ARGB32_Premultiplied};
    const CRect rect{1, 2, 6, 5};
    for (const QImage::Format format : formats) {
        SCOPED_TRACE(format);
        const QImage original = Pattern(8, 7, format);
        QImage once = original;
        QImage twice = original;
        {
            CPainterDC dc(once);
            dc.InvertRect(rect);
        }
        {
            CPainterDC dc(twice);
            dc.InvertRect(rect);
            dc.InvertRect(rect);
        }
        for (int y = 0; y < original.height(); ++y) {
            for (int x = 0; x < original.width(); ++x) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                const QRgb pixel = original.pixel(x, y);
                // PtInRect leaves out the right and bottom edges, so x = 1..5 on rows 2..4 is
                // inverted.
                EXPECT_EQ(once.pixel(x, y), rect.PtInRect({x, y}) ? Inverse(pixel) : pixel);
                EXPECT_EQ(twice.pixel(x, y), pixel);
            }
        }
    }
}

TEST(PainterDCTest, FillsAfterAnInversionPaintTheirColourAgain) {
    QImage image = Paper(6, 3);
    {
        CPainterDC dc(image);
        // White paper inverts to black. The fill drawn afterwards must show its own colour, not an
        // inverted or mixed one.
        dc.InvertRect({0, 0, 6, 3});
        dc.FillSolidRect({1, 1, 5, 2}, kInk);
    }
    EXPECT_EQ(Picture(image, {{qRgb(0, 0, 0), 'x'}, {kInkPixel, '#'}}), Rows({"xxxxxx", "x####x", "xxxxxx"}));
}

TEST(PainterDCTest, InvertsThroughAWindowsRasterBackingStore) {
    constexpr QRgb kGreyPixel = qRgb(90, 140, 30);
    // A real window's backing store, whose paint device is not an image the test holds. The result
    // is read back by grabbing the window from the screen.
    QWindow window;
    window.resize(12, 8);
    window.show();
    QBackingStore store(&window);
    store.resize(window.size());
    const QRegion all(0, 0, 12, 8);
    store.beginPaint(all);
    {
        QPainter painter(store.paintDevice());
        CPainterDC dc(painter);
        dc.FillSolidRect({0, 0, 12, 8}, RGB(90, 140, 30));
        // Covers x = 3..6 on rows 2..4.
        dc.InvertRect({3, 2, 7, 5});
    }
    store.endPaint();
    store.flush(all);
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    ASSERT_EQ(shown.size(), QSize(12, 8));
    EXPECT_EQ(Picture(shown, {{kGreyPixel, '-'}, {Inverse(kGreyPixel), '+'}}),
              Rows({"------------", "------------", "---++++-----", "---++++-----", "---++++-----",
                    "------------", "------------", "------------"}));
}

struct OrderCase {
    const char* name;
    std::function<void(CDC&)> draw; // over the rectangle (4, 2)-(12, 8)
    // Tells whether the pixel at (8, 5), on the earlier line inside the rectangle, shows the later
    // operation over it.
    std::function<bool(QRgb)> coversLine;
};

TEST(PainterDCTest, LinesGatheredBeforeAFillAnInversionOrATextAreDrawnUnderIt) {
    const OrderCase cases[] = {
        {"fill",
         [](CDC& dc) {
             dc.FillSolidRect({4, 2, 12, 8}, kFill);
         },
         [](QRgb pixel) { return pixel == kFillPixel; }},
        {"inversion",
         [](CDC& dc) {
             // Inverting over the line turns the ink to its inverse, which shows that the line was
             // drawn first.
             dc.InvertRect({4, 2, 12, 8});
         },
         [](QRgb pixel) { return pixel == Inverse(kInkPixel); }},
        {"opaque text",
         [](CDC& dc) {
             CFont font;
             font.CreateFont(-20, 0, FW_BOLD, "");
             dc.SelectObject(&font);
             dc.SetBkColor(kBackground);
             dc.SetTextColor(kFill);
             dc.TextOut(4, 2, "WWWW");
         },
         [](QRgb pixel) { return pixel == kBackgroundPixel || pixel == kFillPixel; }},
    };
    for (const OrderCase& order : cases) {
        SCOPED_TRACE(order.name);
        QImage image = Paper(16, 10);
        {
            CPen ink(PS_SOLID, 1, kInk);
            CPainterDC dc(image);
            dc.SelectObject(&ink);
            // Gathered along row 5 before the operation. The vertical line at x = 6 is gathered
            // after it.
            dc.MoveTo(0, 5);
            dc.LineTo(16, 5);
            order.draw(dc);
            dc.MoveTo(6, 0);
            dc.LineTo(6, 10);
        }
        // (2, 5) lies left of the rectangle and keeps the ink.
        EXPECT_EQ(image.pixel(2, 5), kInkPixel);
        EXPECT_TRUE(order.coversLine(image.pixel(8, 5))) << std::hex << image.pixel(8, 5);
        EXPECT_EQ(image.pixel(6, 4), kInkPixel) << "a line drawn afterwards lies on top";
    }
}

TEST(PainterDCTest, FillsAndTextsLeaveTheSelectedPenAndBrushInForce) {
    CPen outline(PS_GEOMETRIC | PS_ENDCAP_FLAT, 1, kInk);
    CBrush inside(kFill);
    CFont font;
    font.CreateFont(16, 0, FW_NORMAL, "");
    QImage image = Paper(40, 20);
    {
        CPainterDC dc(image);
        dc.SelectObject(&outline);
        dc.SelectObject(&inside);
        dc.SelectObject(&font);
        dc.SetTextColor(RGB(0, 0, 255));
        const CPoint first[] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}};
        dc.Polygon(first, 4);
        dc.FillSolidRect({12, 1, 20, 9}, RGB(0, 255, 0));
        dc.TextOut(22, 1, "x");
        const CPoint second[] = {{1, 11}, {9, 11}, {9, 19}, {1, 19}};
        dc.Polygon(second, 4);
        dc.MoveTo(12, 15);
        dc.LineTo(38, 15);
    }
    // The second square comes after a green fill and blue text. It must still take the outline pen
    // at its corner (1, 11) and the red brush at (5, 15), and the line after it must be ink at
    // (20, 15).
    EXPECT_EQ(image.pixel(1, 11), kInkPixel);
    EXPECT_EQ(image.pixel(5, 15), kFillPixel);
    EXPECT_EQ(image.pixel(20, 15), kInkPixel);
}

// Glyph shapes differ from font to font: the tests of text look at where the text's cell lies, which an
// opaque background shows whole, and at the colours it is drawn in.
constexpr CPoint kReference{120, 120};
// The text colour and the background differ from each other and from the paper, so an opaque cell
// shows up as the bounds of everything that is not paper.
constexpr COLORREF kText = RGB(0, 0, 200);
constexpr QRgb kTextPixel = qRgb(0, 0, 200);

// Sets everything a text depends on. Each test passes its own alignment and OPAQUE or TRANSPARENT.
void PrepareText(CDC& dc, CFont& font, UINT align, int mode) {
    dc.SelectObject(&font);
    dc.SetTextColor(kText);
    dc.SetBkColor(kBackground);
    dc.SetBkMode(mode);
    dc.SetTextAlign(align);
}

// The reference point is the middle of a 240-pixel square, which leaves room for a cell turned in
// any direction. Flush puts the text on the image before it is returned.
QImage TextOnPaper(int height, int escapement, UINT align, std::string_view text = "HHHH") {
    CFont font;
    font.CreateFont(height, escapement, FW_NORMAL, "");
    QImage image = Paper(240, 240);
    CPainterDC dc(image);
    PrepareText(dc, font, align, OPAQUE);
    dc.TextOut(kReference.x, kReference.y, text);
    dc.Flush();
    return image;
}

// The cell lies inside the picture, and every pixel of it is the background's or the text's.
void ExpectWholeCell(const QImage& image, const QRect& cell) {
    ASSERT_FALSE(cell.isEmpty());
    // With proper set to true, contains requires the cell to lie strictly inside without touching
    // the image's border, so a cut-off cell fails.
    ASSERT_TRUE(image.rect().contains(cell, true)) << "the cell is cut off";
    const std::set<QRgb> colours = ColoursIn(image, cell);
    EXPECT_TRUE(colours.contains(kBackgroundPixel));
    EXPECT_TRUE(colours.contains(kTextPixel));
    // Exactly two colours, so no smoothing blends the text into the background.
    EXPECT_EQ(colours.size(), 2u) << "colours other than the text's and the background's";
}

enum class Place { Start, Middle, End };

struct AlignCase {
    const char* name;
    UINT align;
    Place across; // where the reference x lies in the cell: its left edge, middle or right edge
    Place down;   // where the reference y lies: the top edge, the baseline or the bottom edge
};

// Each case draws HHHH at 20 pixels and checks the cell's edges against the reference point (120,
// 120).
TEST(PainterDCTest, TextsCellLiesWhereItsAlignmentPutsTheReferencePoint) {
    const AlignCase cases[] = {
        {"left top", TA_LEFT | TA_TOP, Place::Start, Place::Start},
        {"centre top", TA_CENTER | TA_TOP, Place::Middle, Place::Start},
        {"right top", TA_RIGHT | TA_TOP, Place::End, Place::Start},
        {"left baseline", TA_LEFT | TA_BASELINE, Place::Start, Place::Middle},
        {"centre baseline", TA_CENTER | TA_BASELINE, Place::Middle, Place::Middle},
        {"right baseline", TA_RIGHT | TA_BASELINE, Place::End, Place::Middle},
        {"left bottom", TA_LEFT | TA_BOTTOM, Place::Start, Place::End},
        {"centre bottom", TA_CENTER | TA_BOTTOM, Place::Middle, Place::End},
        {"right bottom", TA_RIGHT | TA_BOTTOM, Place::End, Place::End},
    };
    for (const AlignCase& alignCase : cases) {
        SCOPED_TRACE(alignCase.name);
        const QImage image = TextOnPaper(20, 0, alignCase.align);
        const QRect cell = Drawn(image);
        ExpectWholeCell(image, cell);
        // One past the last pixel, which is where a right or bottom alignment puts the reference.
        const int right = cell.left() + cell.width();
        const int bottom = cell.top() + cell.height();
        // HHHH is wider than it is tall, which shows the text is not turned.
        EXPECT_GT(cell.width(), cell.height());
        switch (alignCase.across) {
        case Place::Start:
            EXPECT_EQ(cell.left(), kReference.x);
            break;
        case Place::Middle:
            // Centred to within a pixel: left plus right equals twice x, give or take one.
            EXPECT_LE(std::abs(cell.left() + right - 2 * kReference.x), 1) << cell.left() << ".." << right;
            break;
        case Place::End:
            EXPECT_EQ(right, kReference.x);
            break;
        }
        switch (alignCase.down) {
        case Place::Start:
            EXPECT_EQ(cell.top(), kReference.y);
            break;
        case Place::Middle:
            // The baseline parts the ascent above it from the shorter descent below it.
            EXPECT_GT(kReference.y - cell.top(), bottom - kReference.y);
            EXPECT_GT(bottom, kReference.y);
            break;
        case Place::End:
            EXPECT_EQ(bottom, kReference.y);
            break;
        }
    }
}

// The extent is the size of the opaque cell TextOut paints, in the selected font, for texts and fonts alike.
TEST(PainterDCTest, TheTextExtentIsTheCellTheTextIsDrawnIn) {
    for (const int height : {12, 15, 20}) {
        // The second text mixes a Cyrillic letter, digits and punctuation, so the extent must
        // match glyphs of different widths.
        for (const std::string_view text : {std::string_view("HHHH"), std::string_view("Ш1: 0.2500")}) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(height));
            CFont font;
            font.CreateFont(height, 0, FW_NORMAL, "Times New Roman");
            QImage image = Paper(240, 240);
            CPainterDC dc(image);
            PrepareText(dc, font, TA_LEFT | TA_TOP, OPAQUE);
            const CSize extent = dc.GetTextExtent(text);
            dc.TextOut(kReference.x, kReference.y, text);
            dc.Flush();
            const QRect cell = Drawn(image);
            // Width and height must match the painted cell exactly.
            EXPECT_EQ(extent.cx, cell.width());
            EXPECT_EQ(extent.cy, cell.height());
        }
    }
}

struct TurnCase {
    const char* name;
    int escapement;
    UINT align;
    bool leftEdgeAtX; // otherwise the right edge lies at x
    bool topEdgeAtY;  // otherwise the bottom edge lies at y
    bool upright;     // taller than wide
};

TEST(PainterDCTest, TextRunsCounterClockwiseAtItsEscapement) {
    // Escapement counts tenths of a degree, counter-clockwise. -900 equals 2700, and 4500 less a
    // whole turn of 3600 is 900. 3600 is back to horizontal, so its cell is wide and placed like
    // unturned text.
    const TurnCase cases[] = {
        {"upwards", 900, TA_LEFT | TA_TOP, true, false, true},
        {"upwards, right bottom", 900, TA_RIGHT | TA_BOTTOM, false, true, true},
        {"upside down", 1800, TA_LEFT | TA_TOP, false, false, false},
        {"downwards", 2700, TA_LEFT | TA_TOP, false, true, true},
        {"downwards, counted back", -900, TA_LEFT | TA_TOP, false, true, true},
        {"upwards, after a full turn", 4500, TA_LEFT | TA_TOP, true, false, true},
        {"a full turn", 3600, TA_LEFT | TA_TOP, true, true, false},
    };
    for (const TurnCase& turn : cases) {
        SCOPED_TRACE(turn.name);
        const QImage image = TextOnPaper(20, turn.escapement, turn.align);
        const QRect cell = Drawn(image);
        ExpectWholeCell(image, cell);
        // The right and bottom edges are taken one past the last pixel, as in the alignment test.
        EXPECT_EQ(turn.leftEdgeAtX ? cell.left() : cell.left() + cell.width(), kReference.x);
        EXPECT_EQ(turn.topEdgeAtY ? cell.top() : cell.top() + cell.height(), kReference.y);
        EXPECT_EQ(cell.height() > cell.width(), turn.upright);
    }
}

TEST(PainterDCTest, TextAtAnOddAngleKeepsItsColours) {
    // 300 tenths, that is 30 degrees, aligned at the baseline.
    const QImage image = TextOnPaper(20, 300, TA_LEFT | TA_BASELINE);
    const std::set<QRgb> colours = ColoursIn(image, image.rect());
    // Even when turned, the pixels show only the three colours, with no blends between them.
    EXPECT_EQ(colours, (std::set<QRgb>{kPaperPixel, kBackgroundPixel, kTextPixel}));
    const QRect drawn = Drawn(image);
    EXPECT_LT(drawn.top(), kReference.y - 20) << "the text climbs to the right";
    EXPECT_GE(drawn.left(), kReference.x - 20);
}

TEST(PainterDCTest, TheCellIsTheTallestThatFitsTheFontsHeight) {
    for (const int height : {9, 13, 20, 31, 48, 75}) {
        SCOPED_TRACE(height);
        // A positive height bounds the whole cell, which must lie between height - 2 and height,
        // for example 73..75 for 75.
        const int cellHeight = Drawn(TextOnPaper(height, 0, TA_LEFT | TA_TOP)).height();
        EXPECT_LE(cellHeight, height);
        EXPECT_GE(cellHeight, height - 2);
    }
}

// On a painter that scales each way by its own factor, as the printed page's does, a text is drawn at the
// device's resolution in its own proportions, as at the smaller factor both ways, where its reference point
// lies on the device; it is measured back in the surface's units, along the text and across it.
TEST(PainterDCTest, OnAnUnevenlyScalingPainterTextsKeepTheirProportions) {
    // background is in device pixels, extent in the surface's units.
    struct Drawing {
        QRect background;
        CSize extent;
    };
    // Draws HHHH at (20, 100) in a 12-pixel font on a painter scaled by the given factors. It
    // returns the background's device bounds and the extent measured through the surface.
    const auto draw = [](double scaleX, double scaleY, int escapement) {
        QImage image = Paper(600, 600);
        Drawing drawing;
        {
            QPainter painter(&image);
            painter.scale(scaleX, scaleY);
            CFont font;
            font.CreateFont(12, escapement, FW_NORMAL, "");
            CPainterDC dc(painter);
            PrepareText(dc, font, TA_LEFT | TA_TOP, OPAQUE);
            drawing.extent = dc.GetTextExtent("HHHH");
            dc.TextOut(20, 100, "HHHH");
        }
        drawing.background = BoundsOf(image, kBackgroundPixel);
        return drawing;
    };
    for (const int escapement : {0, 900}) {
        SCOPED_TRACE(escapement);
        // Even scaling by 2 both ways is the measure for the uneven cases, whose smaller factor is
        // also 2.
        const Drawing even = draw(2, 2, escapement);
        for (const auto& [scaleX, scaleY] : {std::pair{2.0, 5.0}, {5.0, 2.0}}) {
            SCOPED_TRACE(testing::Message() << scaleX << " x " << scaleY);
            const Drawing uneven = draw(scaleX, scaleY, escapement);
            EXPECT_EQ(uneven.background.size(), even.background.size());
            // Left to right, or upwards from the reference point.
            const QPoint reference(static_cast<int>(20 * scaleX), static_cast<int>(100 * scaleY));
            // At escapement 900 the text runs upwards, and its cell's bottom row is the one just
            // above the reference point.
            EXPECT_EQ(escapement == 0 ? uneven.background.topLeft() : uneven.background.bottomLeft(),
                      reference + (escapement == 0 ? QPoint() : QPoint(0, -1)));
            const QSize device = uneven.background.size();
            const double along = escapement == 0 ? scaleX : scaleY;
            const double across = escapement == 0 ? scaleY : scaleX;
            const int length = escapement == 0 ? device.width() : device.height();
            const int thickness = escapement == 0 ? device.height() : device.width();
            // Back in surface units: at 2 by 5 with no escapement, a background w wide and h high
            // gives cx of about w / 2 and cy of about h / 5, within one.
            EXPECT_NEAR(uneven.extent.cx, length / along, 1);
            EXPECT_NEAR(uneven.extent.cy, thickness / across, 1);
        }
    }
}

// On a scaling painter a one-pixel pen stays one device pixel wide, and rectangles side by side meet on the
// device without a gap or an overlap.
TEST(PainterDCTest, OnAScalingPainterOnePixelLinesStayOnePixelAndRectanglesMeet) {
    QImage image = Paper(300, 300);
    {
        QPainter painter(&image);
        painter.scale(2.5, 3.7);
        CPainterDC dc(painter);
        CPen solid(PS_SOLID, 1, kInk);
        dc.SelectObject(&solid);
        // In device pixels at 2.5 by 3.7, this line runs along y = 37 from x = 10 to 250, end left
        // out, which is 240 pixels. The vertical line runs along x = 25 from y = 74 to 259, which
        // is 185 pixels.
        dc.MoveTo(4, 10);
        dc.LineTo(100, 10);
        dc.MoveTo(10, 20);
        dc.LineTo(10, 70);
        // Surface x values 30, 37 and 41 map to device 75, 92.5 and 102.5. The shared edge at 92.5
        // must go to exactly one rectangle, and green must end before 103.
        dc.FillSolidRect({30, 30, 37, 40}, RGB(0, 0, 200));
        dc.FillSolidRect({37, 30, 41, 40}, RGB(0, 200, 0));
    }
    int inkOnRow = 0;
    int inkOnColumn = 0;
    for (int x = 0; x < image.width(); ++x)
        inkOnRow += image.pixel(x, 37) == kInkPixel ? 1 : 0;
    for (int y = 0; y < image.height(); ++y)
        inkOnColumn += image.pixel(25, y) == kInkPixel ? 1 : 0;
    EXPECT_EQ(inkOnRow, 240);
    // 185 pixels of the vertical line, plus the horizontal line's pixel where it crosses column 25
    // at y = 37.
    EXPECT_EQ(inkOnColumn, 185 + 1);
    // The columns on either side of the vertical line stay paper, so it is one device pixel wide.
    EXPECT_EQ(image.pixel(24, 100), kPaperPixel);
    EXPECT_EQ(image.pixel(26, 100), kPaperPixel);
    const QRect blue = BoundsOf(image, qRgb(0, 0, 200));
    const QRect green = BoundsOf(image, qRgb(0, 200, 0));
    EXPECT_EQ(blue.right() + 1, green.left());
    EXPECT_EQ(blue.left(), 75);
    EXPECT_EQ(green.right() + 1, 103);
}

// On a scaling painter, as the printed page's, a one-pixel pen's dashes and a frame's edges are device pixels
// as the pen's line is: a dotted line on paper has the dots it has on the screen, and a frame is as thin as
// a line.
TEST(PainterDCTest, OnAScalingPainterOnePixelDashesAndFrameEdgesAreDevicePixels) {
    constexpr int kScale = 3;
    QImage image = Paper(150, 100);
    {
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        CPainterDC dc(painter);
        CPen dotted(PS_DOT, 1, kInk);
        dc.SelectObject(&dotted);
        dc.MoveTo(0, 2);
        dc.LineTo(16, 2);
        dc.Draw3dRect({5, 10, 45, 30}, kInk, kInk);
    }
    // The dotted line at surface y 2 lies on device row 6. Its 16 surface pixels are 48 device
    // pixels, and its dots are 3 on and 3 off as when unscaled, not 9.
    const QImage dottedRow = image.copy(0, 2 * kScale, 48, 1);
    EXPECT_EQ(Picture(dottedRow), Repeated("###...", 8) + "\n");
    // Across the frame's middle, one ink pixel at each edge.
    const auto inkIn = [&image](const QRect& strip) {
        int ink = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                ink += image.pixel(x, y) == kInkPixel ? 1 : 0;
        return ink;
    };
    // Device row 60 crosses the frame's left and right edges, and column 75 crosses its top and
    // bottom. Each edge is one device pixel, so each line meets two ink pixels.
    EXPECT_EQ(inkIn(QRect(0, 20 * kScale, image.width(), 1)), 2);
    EXPECT_EQ(inkIn(QRect(25 * kScale, 0, 1, image.height())), 2);
    // The frame's corners on the device: (15, 30), and (134, 89), since the right and bottom edges
    // are left out.
    EXPECT_EQ(image.pixel(5 * kScale, 10 * kScale), kInkPixel);
    EXPECT_EQ(image.pixel(45 * kScale - 1, 30 * kScale - 1), kInkPixel);
}

// A negative height is the characters' own: the pixel size, to which the cell adds the font's leading.
TEST(PainterDCTest, ANegativeHeightIsThePixelSizeOfTheUtf8Text) {
    const std::string text = "Ёлка 12";
    const QImage image = TextOnPaper(-20, 0, TA_LEFT | TA_TOP, text);
    // The reference metrics: the default family at a pixel size of 20, measured on the image so
    // that the same resolution applies.
    QFont expected;
    expected.setFamily(expected.defaultFamily());
    expected.setPixelSize(20);
    const QFontMetrics metrics(expected, &image);
    // The background, for glyphs of some fonts overhang their cell.
    EXPECT_EQ(BoundsOf(image, kBackgroundPixel),
              QRect(kReference.x, kReference.y, metrics.horizontalAdvance(QString::fromUtf8(text)),
                    metrics.ascent() + metrics.descent()));
    // Ascent plus descent exceeds 20, so the cell is larger than the pixel size.
    EXPECT_GT(metrics.ascent() + metrics.descent(), 20);
}

TEST(PainterDCTest, TransparentTextLeavesThePictureAroundItsGlyphs) {
    // Grey columns on every third x, so the transparent text's glyphs can be told from an opaque
    // background.
    const auto stripes = [] {
        QImage image = Paper(240, 240);
        for (int x = 0; x < image.width(); x += 3)
            for (int y = 0; y < image.height(); ++y)
                image.setPixel(x, y, qRgb(128, 128, 128));
        return image;
    };
    QImage opaque = stripes();
    QImage transparent = stripes();
    CFont font;
    font.CreateFont(24, 0, FW_NORMAL, "");
    // Each surface is destroyed at the end of its pass, which draws the text onto its image.
    for (auto [image, mode] : {std::pair{&opaque, OPAQUE}, std::pair{&transparent, TRANSPARENT}}) {
        CPainterDC dc(*image);
        PrepareText(dc, font, TA_LEFT | TA_TOP, mode);
        dc.TextOut(kReference.x, kReference.y, "HHHH");
    }
    const QImage original = stripes();
    QRect cell;
    // The opaque text's cell is the bounds of every pixel it changed.
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x)
            if (opaque.pixel(x, y) != original.pixel(x, y))
                cell |= QRect(x, y, 1, 1);
    ExpectWholeCell(opaque, cell);
    int glyphPixels = 0;
    for (int y = 0; y < original.height(); ++y) {
        for (int x = 0; x < original.width(); ++x) {
            const QRgb pixel = transparent.pixel(x, y);
            if (pixel == original.pixel(x, y))
                continue;
            ++glyphPixels;
            // In transparent mode only glyph pixels change, each one to the text colour and inside
            // the opaque cell.
            ASSERT_EQ(pixel, kTextPixel) << x << "," << y;
            ASSERT_TRUE(cell.contains(x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(glyphPixels, 0);
}

// Labels one after another on one surface, each on its own patch of paper.
TEST(PainterDCTest, EachTextTakesItsOwnFontsSizeWeightAndEscapement) {
    struct Label {
        int height;
        int escapement;
        int weight;
        CPoint at;
        QRect patch;
    };
    // Each label has a patch that holds only its own cell, so Drawn on a copy of the patch finds
    // that one cell. The turned label runs up from (250, 120) into the patch on the right.
    const Label labels[] = {
        {12, 0, FW_NORMAL, {10, 10}, {0, 0, 150, 35}},
        {30, 0, FW_NORMAL, {10, 40}, {0, 35, 200, 50}},
        {12, 0, FW_BOLD, {10, 90}, {0, 85, 150, 35}},
        {12, 900, FW_NORMAL, {250, 120}, {220, 0, 100, 130}},
        {12, 0, FW_NORMAL, {10, 150}, {0, 140, 150, 35}},
    };
    QImage image = Paper(320, 240);
    {
        CPainterDC dc(image);
        for (const Label& label : labels) {
            CFont font;
            font.CreateFont(label.height, label.escapement, label.weight, "");
            PrepareText(dc, font, TA_LEFT | TA_TOP, OPAQUE);
            dc.TextOut(label.at.x, label.at.y, "WWWW");
        }
    }
    std::vector<QRect> cells;
    // Bounds found in the patch's coordinates are moved back into the image's.
    for (const Label& label : labels)
        cells.push_back(Drawn(image.copy(label.patch)).translated(label.patch.topLeft()));
    EXPECT_LE(cells[0].height(), 12);
    EXPECT_GT(cells[1].height(), 20);
    EXPECT_GT(cells[2].width(), cells[0].width()) << "bold is wider";
    EXPECT_GT(cells[3].height(), cells[3].width()) << "upwards";
    // The fifth label repeats the first one's font 140 pixels lower, and must give the same cell
    // moved down by 140.
    EXPECT_EQ(cells[4], cells[0].translated(0, 140)) << "the first font again";
}

TEST(PainterDCTest, TextKeepsItsFontWhenTheCallerChangesThePaintersBetweenFlushes) {
    QImage image = Paper(240, 240);
    QPainter painter(&image);
    CFont font;
    font.CreateFont(-14, 0, FW_NORMAL, "");
    CPainterDC dc(painter);
    PrepareText(dc, font, TA_LEFT | TA_TOP, OPAQUE);
    dc.TextOut(10, 10, "HHHH");
    dc.Flush();
    // The caller changes the painter's font between flushes. The second text must still use the
    // selected 14-pixel font, not the 60-pixel one.
    QFont large = painter.font();
    large.setPixelSize(60);
    painter.setFont(large);
    dc.TextOut(10, 100, "HHHH");
    dc.Flush();
    // The texts lie 90 pixels apart, so each copy holds one of them.
    const QRect first = Drawn(image.copy(0, 0, 240, 90));
    const QRect second = Drawn(image.copy(0, 90, 240, 150));
    EXPECT_EQ(second.size(), first.size());
}

struct BoxCase {
    const char* name;
    UINT format;
    Place across; // where the text's box lies in the rectangle: at its left, in its middle, at its right
    Place down;
};

// A text placed in a rectangle: its opaque box lies where the format puts it, the rectangle's other pixels
// and the picture outside it stay as they were, and the text never leaves the rectangle.
TEST(PainterDCTest, TextInARectangleLiesWhereItsFormatPutsIt) {
    // QRect(40, 30, 160, 50) has a right() of 199 and a bottom() of 79. The surface's rectangle
    // runs one past, to 200 and 80.
    const QRect box(40, 30, 160, 50);
    const BoxCase cases[] = {
        {"left top", DT_LEFT | DT_TOP | DT_SINGLELINE, Place::Start, Place::Start},
        {"centred", DT_CENTER | DT_VCENTER | DT_SINGLELINE, Place::Middle, Place::Middle},
        {"right bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, Place::End, Place::End},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFont font;
        font.CreateFont(16, 0, FW_NORMAL, "");
        QImage image = Paper(240, 120);
        CPainterDC dc(image);
        PrepareText(dc, font, TA_LEFT | TA_TOP, OPAQUE);
        const int height =
            dc.DrawText("HHHH", {box.left(), box.top(), box.right() + 1, box.bottom() + 1}, c.format);
        dc.Flush();

        // Union of the background and text bounds, so glyphs that overhang the background still
        // count.
        const QRect cell = BoundsOf(image, kBackgroundPixel) | BoundsOf(image, kTextPixel);
        ExpectWholeCell(image, cell);
        // DrawText answers the height of the text it drew.
        EXPECT_EQ(cell.height(), height);
        EXPECT_TRUE(box.contains(cell, false));
        // Start and End compare the first and last pixels. Middle asks for equal margins, within
        // one pixel.
        const auto expectPlace = [](Place place, int start, int end, int boxStart, int boxEnd) {
            switch (place) {
            case Place::Start:
                EXPECT_EQ(start, boxStart);
                break;
            case Place::Middle:
                EXPECT_NEAR(start - boxStart, boxEnd - end, 1);
                break;
            case Place::End:
                EXPECT_EQ(end, boxEnd);
                break;
            }
        };
        expectPlace(c.across, cell.left(), cell.right(), box.left(), box.right());
        expectPlace(c.down, cell.top(), cell.bottom(), box.top(), box.bottom());
    }
}

TEST(PainterDCTest, TextInARectangleIsCutAtItsEdgesAndDrawsNothingWhenEmpty) {
    CFont font;
    font.CreateFont(30, 0, FW_NORMAL, "");
    QImage image = Paper(240, 120);
    CPainterDC dc(image);
    PrepareText(dc, font, TA_LEFT | TA_TOP, OPAQUE);
    const QRect box(10, 10, 30, 12);
    // At 30 pixels, eight W's far overrun the 30 by 12 box, and must be cut exactly at its edges.
    dc.DrawText("WWWWWWWW", {box.left(), box.top(), box.right() + 1, box.bottom() + 1},
                DT_LEFT | DT_SINGLELINE);
    // Empty text, and a rectangle of zero width below, draw nothing and answer 0.
    EXPECT_EQ(dc.DrawText("", {0, 0, 100, 100}, DT_LEFT), 0);
    EXPECT_EQ(dc.DrawText("W", {50, 50, 50, 80}, DT_LEFT), 0);
    dc.Flush();
    // Only the first DrawText left pixels, and they fill the box exactly.
    EXPECT_EQ(Drawn(image), box);
}

} // namespace
