#include "platform/ui/PainterDC.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kInk = RGB(10, 20, 30);
constexpr QRgb kInkPixel = qRgb(10, 20, 30);
constexpr QRgb kPaperPixel = qRgb(255, 255, 255);
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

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

std::string Rows(std::initializer_list<const char*> rows) {
    std::string text;
    for (const char* row : rows)
        (text += row) += '\n';
    return text;
}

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
        QImage image = Paper(12, 8);
        {
            CPainterDC dc(image);
            CPen pen = penCase.pen;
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

const DashCase kDashes[] = {
    {"dash", PS_DASH, 1, Repeated(std::string(18, '#') + std::string(6, '.'), 2)},
    {"dot", PS_DOT, 1, Repeated("###...", 8)},
    {"dash dot", PS_DASHDOT, 1, Repeated("#########......###......", 2)},
    {"dash dot dot", PS_DASHDOTDOT, 1, Repeated("#########...###...###...", 2)},
    {"dash, twice as wide", PS_DASH | PS_GEOMETRIC | PS_ENDCAP_FLAT, 2,
     std::string(36, '#') + std::string(12, '.')},
};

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
        dc.SelectObject(&none);
        dc.SelectObject(&fill);
        std::vector<CPoint> points;
        for (int k = 0; k < 5; ++k) {
            const double angle = (-90.0 + 144.0 * k) * std::acos(-1.0) / 180.0;
            points.push_back({20 + static_cast<int>(std::lround(18 * std::cos(angle))),
                              20 + static_cast<int>(std::lround(18 * std::sin(angle)))});
        }
        dc.Polygon(points.data(), static_cast<int>(points.size()));
    }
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
    painter.setPen(QPen(Qt::green, 3));
    painter.setBrush(Qt::blue);
    painter.setRenderHint(QPainter::Antialiasing, true);
    {
        CPainterDC dc(painter);
        CPen ink(PS_DASH, 1, kInk);
        CBrush fill(RGB(1, 2, 3));
        dc.SelectObject(&ink);
        dc.SelectObject(&fill);
        const CPoint corners[] = {{1, 1}, {6, 1}, {6, 6}};
        dc.Polygon(corners, 3);
    }
    EXPECT_EQ(painter.pen(), QPen(Qt::green, 3));
    EXPECT_EQ(painter.brush(), QBrush(Qt::blue));
    EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
}

// Curves and lines of every kind, drawn through the surface with a painter in each state below, must leave
// the pixels the painter leaves when it draws them itself, whether or not the surface wrote them directly.
std::vector<std::vector<CPoint>> MixedPolylines() {
    std::vector<std::vector<CPoint>> polylines;
    std::vector<CPoint> curve;
    for (int x = -2; x < 90; ++x) {
        const int level = 30 + static_cast<int>(25 * std::sin(x / 9.0));
        curve.push_back({x, level - (x * 7) % 5});
        curve.push_back({x, level + (x * 11) % 6});
    }
    polylines.push_back(curve);
    polylines.push_back({{-20, 70}, {50, -10}, {95, 40}, {10, 55}, {10, 55}, {40, 20}});
    polylines.push_back({{5, 5}, {80, 5}, {80, 50}, {5, 50}, {5, 5}}); // closed: always the painter's
    polylines.push_back({{kIntMin, 12}, {kIntMax, 14}, {44, kIntMax}});
    return polylines;
}

struct PainterState {
    const char* name;
    QImage::Format format;
    std::function<void(QPainter&)> setUp;
    bool direct;
};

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
    {"scaled", QImage::Format_RGB32, [](QPainter& painter) { painter.scale(2, 2); }, false},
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
        QImage throughSurface = Paper(90, 60, state.format);
        {
            QPainter painter(&throughSurface);
            state.setUp(painter);
            CPainterDC dc(painter);
            CPen ink(PS_SOLID, 1, kInk);
            dc.SelectObject(&ink);
            EXPECT_EQ(dc.DrawsPolylinesDirectly(), state.direct);
            for (const std::vector<CPoint>& polyline : polylines) {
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
    std::pair<CPen, bool> pens[] = {
        {CPen(PS_SOLID, 1, kInk), true}, {CPen(PS_SOLID, 4, kInk), true},
        {CPen(PS_DOT, 1, kInk), false},  {CPen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 1, kInk), false},
        {CPen(PS_NULL, 1, kInk), false},
    };
    QImage image = Paper(8, 8);
    CPainterDC dc(image);
    for (auto& [pen, direct] : pens) {
        dc.SelectObject(&pen);
        EXPECT_EQ(dc.DrawsPolylinesDirectly(), direct) << pen.GetStyle() << " " << pen.GetWidth();
    }
}

TEST(PainterDCTest, DrawingFarOutsideTheImageStaysInside) {
    QImage image = Paper(16, 10);
    {
        CPainterDC dc(image);
        CPen ink(PS_SOLID, 1, kInk);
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
    QImage row = Paper(16, 10);
    {
        CPainterDC dc(row);
        CPen ink(PS_SOLID, 1, kInk);
        dc.SelectObject(&ink);
        dc.MoveTo(kIntMin, 5);
        dc.LineTo(kIntMax, 5);
    }
    EXPECT_EQ(Picture(row).substr(17 * 5, 17), "################\n");
}

} // namespace
