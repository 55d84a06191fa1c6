// Wide pens drawn straight into the image against the painter's strokes of the same polylines with a
// geometric, flat-capped, round-joined pen: the rectangles of the segments cover exactly the painter's
// pixels, so a pixel may differ only in a round corner, and the curves keep their colour, their dashes
// and their width column by column.

#include "platform/ui/WidePolylineRaster.h"
#include "platform/ui/BandedPolylines.h"
#include "platform/ui/PainterDC.h"
#include "platform/ui/PenDashes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

const QRgb kBackground = qRgba(200, 100, 50, 128);

struct Scene {
    QSize size{40, 30};
    QPoint offset;
    std::optional<QRect> clip; // device pixels
    std::vector<QPoint> points;
    int width = 2;
    std::vector<double> dashes; // in units of the width
};

QImage Blank(const Scene& scene) {
    QImage image(scene.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    return image;
}

QPen PainterPen(const Scene& scene, QRgb color) {
    QPen pen{QColor(color)};
    pen.setCosmetic(false);
    pen.setWidth(scene.width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (!scene.dashes.empty())
        pen.setDashPattern(QList<qreal>(scene.dashes.begin(), scene.dashes.end()));
    return pen;
}

QImage DrawnByPainter(const Scene& scene, QRgb color) {
    QImage image = Blank(scene);
    QPainter painter(&image);
    painter.setPen(PainterPen(scene, color));
    painter.translate(scene.offset);
    if (scene.clip)
        painter.setClipRect(scene.clip->translated(-scene.offset));
    painter.drawPolyline(scene.points.data(), static_cast<int>(scene.points.size()));
    return image;
}

QImage DrawnDirectly(const Scene& scene, QRgb color) {
    QImage image = Blank(scene);
    CWidePolylineRaster raster(image, scene.clip.value_or(image.rect()), scene.offset);
    raster.DrawPolyline(scene.points.data(), static_cast<int>(scene.points.size()), color, scene.width,
                        scene.dashes);
    return image;
}

std::string Describe(const Scene& scene) {
    std::ostringstream text;
    text << scene.size.width() << "x" << scene.size.height() << " width " << scene.width << " dashes";
    for (const double dash : scene.dashes)
        text << " " << dash;
    text << " offset (" << scene.offset.x() << "," << scene.offset.y() << ")";
    if (scene.clip)
        text << " clip " << scene.clip->x() << "," << scene.clip->y() << " " << scene.clip->width() << "x"
             << scene.clip->height();
    text << " points";
    for (const QPoint& point : scene.points)
        text << " (" << point.x() << "," << point.y() << ")";
    return text.str();
}

// How the two pictures of one polyline differ.
struct Comparison {
    std::int64_t paintedByPainter = 0;
    std::int64_t paintedDirectly = 0;
    std::int64_t differing = 0;
    // Pixels set by both in different colours: never.
    std::int64_t otherColour = 0;
    // How far the differing pixel farthest from every vertex lies outside the disk of half the width around
    // the nearest one, where the round corner is; zero or less when every one lies in a corner.
    double farthestFromACorner = -1e300;
    // The most any column's count of set pixels differs.
    std::int64_t worstColumn = 0;
    std::string picture; // P where only the painter drew, D where only the direct path did
};

Comparison Compare(const Scene& scene, const QImage& painter, const QImage& direct) {
    Comparison result;
    std::ostringstream picture;
    const double half = scene.width / 2.0;
    for (int x = 0; x < painter.width(); ++x) {
        std::int64_t column = 0;
        for (int y = 0; y < painter.height(); ++y) {
            const bool byPainter = painter.pixel(x, y) != kBackground;
            const bool directly = direct.pixel(x, y) != kBackground;
            result.paintedByPainter += byPainter ? 1 : 0;
            result.paintedDirectly += directly ? 1 : 0;
            column += (byPainter ? 1 : 0) - (directly ? 1 : 0);
            if (byPainter && directly && painter.pixel(x, y) != direct.pixel(x, y))
                ++result.otherColour;
            if (byPainter == directly)
                continue;
            ++result.differing;
            double nearest = 1e300;
            for (const QPoint& point : scene.points)
                nearest = std::min(nearest, std::hypot(x + 0.5 - (point.x() + scene.offset.x()),
                                                       y + 0.5 - (point.y() + scene.offset.y())));
            result.farthestFromACorner = std::max(result.farthestFromACorner, nearest - half);
        }
        result.worstColumn = std::max(result.worstColumn, std::abs(column));
    }
    if (result.differing > 0)
        for (int y = 0; y < painter.height(); ++y) {
            for (int x = 0; x < painter.width(); ++x) {
                const bool byPainter = painter.pixel(x, y) != kBackground;
                const bool directly = direct.pixel(x, y) != kBackground;
                picture << (byPainter == directly ? (byPainter ? '#' : '.') : byPainter ? 'P' : 'D');
            }
            picture << '\n';
        }
    result.picture = picture.str();
    return result;
}

class PolylineMaker {
public:
    explicit PolylineMaker(unsigned seed) : m_random(seed) {}

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // A min/max curve as the plots draw it: per column a vertical stroke, each starting near where the
    // previous one ended.
    std::vector<QPoint> Columns(QSize size, int columns, int height) {
        std::vector<QPoint> points;
        int x = Between(-3, size.width());
        int level = Between(-height, size.height() + height);
        for (int column = 0; column < columns; ++column) {
            int top = level + Between(-height, height);
            int bottom = level + Between(-height, height);
            if (Between(0, 1) == 0)
                std::swap(top, bottom);
            points.emplace_back(x, top);
            points.emplace_back(x, bottom);
            ++x;
            level = bottom + Between(-height, height);
        }
        return points;
    }

    // Segments of every slope and length, with straight turns back, repeated points and one-pixel steps.
    std::vector<QPoint> Segments(QSize size) {
        const int count = Between(2, 12);
        std::vector<QPoint> points{{Between(-3, size.width() + 3), Between(-3, size.height() + 3)}};
        while (static_cast<int>(points.size()) < count) {
            QPoint next = points.back();
            switch (Between(0, 5)) {
            case 0:
                break;
            case 1:
                next.rx() += Between(-30, 30);
                break;
            case 2:
                next.ry() += Between(-30, 30);
                break;
            case 3:
                next += QPoint(Between(-1, 1), Between(-1, 1));
                break;
            default:
                next = {Between(-5, size.width() + 5), Between(-5, size.height() + 5)};
                break;
            }
            points.push_back(next);
        }
        return points;
    }

private:
    std::mt19937 m_random;
};

const std::vector<std::vector<double>> kPatterns = {
    {},
    {DashesOfLineStyle(PS_DASH).begin(), DashesOfLineStyle(PS_DASH).end()},
    {DashesOfLineStyle(PS_DOT).begin(), DashesOfLineStyle(PS_DOT).end()},
    {DashesOfLineStyle(PS_DASHDOT).begin(), DashesOfLineStyle(PS_DASHDOT).end()},
    {DashesOfLineStyle(PS_DASHDOTDOT).begin(), DashesOfLineStyle(PS_DASHDOTDOT).end()},
};

// Every pixel either way lies in the round corner of a vertex: the painter outlines a corner next to a
// short segment in ways of its own (a turn around the inner side where the segment is shorter than half the
// width), and flattens its curves.
void ExpectDifferencesOnlyInCorners(const Scene& scene, const Comparison& comparison) {
    EXPECT_EQ(comparison.otherColour, 0) << Describe(scene);
    EXPECT_LE(comparison.farthestFromACorner, 1e-9) << Describe(scene) << "\n" << comparison.picture;
}

TEST(WidePolylineRasterTest, RandomPolylinesDifferOnlyInRoundCorners) {
    PolylineMaker maker(20261215);
    std::int64_t painted = 0;
    std::int64_t differing = 0;
    for (int round = 0; round < 6000 && !HasFailure(); ++round) {
        Scene scene;
        scene.size = {maker.Between(1, 60), maker.Between(1, 50)};
        if (maker.Between(0, 3) == 0)
            scene.offset = {maker.Between(-20, 20), maker.Between(-20, 20)};
        if (maker.Between(0, 4) == 0)
            scene.clip =
                QRect(maker.Between(-5, scene.size.width()), maker.Between(-5, scene.size.height()),
                      maker.Between(0, scene.size.width() + 5), maker.Between(0, scene.size.height() + 5));
        scene.points = round % 2 == 0 ? maker.Columns(scene.size, maker.Between(1, 40), maker.Between(1, 12))
                                      : maker.Segments(scene.size);
        scene.width = maker.Between(2, 7);
        scene.dashes = kPatterns[static_cast<std::size_t>(maker.Between(0, 4))];
        if (!CWidePolylineRaster::CanDraw(scene.points.data(), static_cast<int>(scene.points.size()),
                                          scene.offset))
            continue;
        const QRgb color = qRgb(maker.Between(0, 255), maker.Between(0, 255), maker.Between(0, 255));
        const Comparison comparison =
            Compare(scene, DrawnByPainter(scene, color), DrawnDirectly(scene, color));
        ExpectDifferencesOnlyInCorners(scene, comparison);
        painted += comparison.paintedByPainter;
        differing += comparison.differing;
    }
    // About one pixel in 700.
    EXPECT_LT(differing * 200, painted);
}

// Whole-width curves as the plots draw them at full zoom-out, with every pen the line combos offer.
TEST(WidePolylineRasterTest, LongCurvesKeepTheirWidthStyleAndColour) {
    PolylineMaker maker(7);
    for (const int noise : {2, 12, 50}) {
        Scene scene;
        scene.size = {640, 240};
        for (int x = 0; x < scene.size.width(); ++x) {
            const int level = 120 + static_cast<int>(100 * std::sin(x / 40.0));
            int top = level - maker.Between(0, noise);
            int bottom = level + maker.Between(0, noise);
            if (!scene.points.empty() &&
                std::abs(scene.points.back().y() - top) > std::abs(scene.points.back().y() - bottom))
                std::swap(top, bottom);
            scene.points.emplace_back(x, top);
            scene.points.emplace_back(x, bottom);
        }
        for (int width = 2; width <= 5; ++width)
            for (const std::vector<double>& dashes : kPatterns) {
                scene.width = width;
                scene.dashes = dashes;
                SCOPED_TRACE(Describe(scene).substr(0, 80));
                const QRgb color = qRgb(0, 128, 255);
                const Comparison comparison =
                    Compare(scene, DrawnByPainter(scene, color), DrawnDirectly(scene, color));
                ExpectDifferencesOnlyInCorners(scene, comparison);
                // Dashes cut a curve into short strokes, whose corners differ more often.
                EXPECT_LT(comparison.differing * (dashes.empty() ? 300 : 30), comparison.paintedByPainter);
                EXPECT_LE(comparison.worstColumn, 3);
            }
    }
}

// Through the surface: which pens go straight into the image, and the painter's pixels for the rest.
class StyledPensThroughTheSurface : public ::testing::Test {
protected:
    static bool DrawsDirectly(QImage& image, const CPen& pen, const QTransform& transform = {}) {
        QPainter painter(&image);
        painter.setTransform(transform);
        CPainterDC dc(painter);
        CPen selected = pen;
        dc.SelectObject(&selected);
        return dc.DrawsStyledPolylinesDirectly();
    }

    // The polyline drawn through the surface and by the painter with the pen the surface gives it.
    static Comparison DrawBothWays(const Scene& scene, const CPen& pen) {
        QImage throughSurface = Blank(scene);
        {
            CPainterDC dc(throughSurface);
            CPen selected = pen;
            dc.SelectObject(&selected);
            std::vector<CPoint> points;
            for (const QPoint& point : scene.points)
                points.push_back({point.x(), point.y()});
            dc.Polyline(points.data(), static_cast<int>(points.size()));
        }
        const COLORREF color = pen.GetColor();
        return Compare(scene,
                       DrawnByPainter(scene, qRgb(GetRValue(color), GetGValue(color), GetBValue(color))),
                       throughSurface);
    }
};

TEST_F(StyledPensThroughTheSurface, FlatEndedPensOfEveryWidthAndStyleDrawDirectlyOnlyOnPlainImages) {
    QImage image(20, 20, QImage::Format_RGB32);
    for (const int style : {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT})
        for (int width = 1; width <= 5; ++width) {
            const CPen pen(PS_GEOMETRIC | PS_ENDCAP_FLAT | style, width, RGB(1, 2, 3));
            EXPECT_TRUE(DrawsDirectly(image, pen)) << style << " " << width;
            // Scaled, the surface draws in the image's pixels itself, dashes too, directly; on an image of
            // another format the painter draws them.
            EXPECT_TRUE(DrawsDirectly(image, pen, QTransform::fromScale(2, 2))) << style << " " << width;
            QImage other(20, 20, QImage::Format_RGB16);
            EXPECT_FALSE(DrawsDirectly(other, pen)) << style << " " << width;
        }
    EXPECT_TRUE(DrawsDirectly(image, CPen(PS_DOT, 1, RGB(1, 2, 3))));
    // Round ends, and no line at all, are the painter's.
    EXPECT_FALSE(DrawsDirectly(image, CPen(PS_GEOMETRIC | PS_SOLID, 3, RGB(1, 2, 3))));
    EXPECT_FALSE(DrawsDirectly(image, CPen(PS_GEOMETRIC | PS_DASH, 1, RGB(1, 2, 3))));
    EXPECT_FALSE(DrawsDirectly(image, CPen(PS_NULL, 1, RGB(1, 2, 3))));
}

TEST_F(StyledPensThroughTheSurface, CurvesKeepThePaintersPixelsOrDifferOnlyInCorners) {
    PolylineMaker maker(5);
    Scene scene;
    scene.size = {200, 60};
    scene.points = maker.Columns(scene.size, 190, 6);
    for (const int style : {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT})
        for (int width = 1; width <= 5; ++width) {
            SCOPED_TRACE(std::to_string(style) + " " + std::to_string(width));
            scene.width = width;
            const std::span<const double> dashes = DashesOfLineStyle(style);
            scene.dashes.assign(dashes.begin(), dashes.end());
            const Comparison comparison =
                DrawBothWays(scene, CPen(PS_GEOMETRIC | PS_ENDCAP_FLAT | style, width, RGB(0, 90, 200)));
            // One-pixel pens are exact; wider ones keep their colour and differ only in round corners.
            if (width == 1)
                EXPECT_EQ(comparison.differing, 0) << comparison.picture;
            ExpectDifferencesOnlyInCorners(scene, comparison);
        }
}

// A closed polyline, and a dashed one whose extent holds a great many dashes, are left to the painter.
TEST_F(StyledPensThroughTheSurface, ClosedAndEndlesslyDashedPolylinesAreThePainters) {
    Scene closed;
    closed.size = {40, 30};
    closed.width = 4;
    closed.points = {{5, 5}, {30, 8}, {20, 25}, {5, 5}};
    EXPECT_EQ(DrawBothWays(closed, CPen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 4, RGB(0, 90, 200))).differing, 0);

    Scene endless;
    endless.size = {40, 30};
    endless.width = 2;
    endless.dashes = {3, 3};
    endless.points = {{-30'000'000, 10}, {30'000'000, 12}, {20, 25}};
    EXPECT_EQ(
        DrawBothWays(endless, CPen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_DOT, 2, RGB(0, 90, 200))).differing, 0);
}

} // namespace
