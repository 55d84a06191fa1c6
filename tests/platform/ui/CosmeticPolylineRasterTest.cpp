// The direct rasteriser must set exactly the pixels QPainter sets for the same polyline with a one-pixel,
// flat-capped, aliased cosmetic pen: every polyline here is drawn both ways and the images compared pixel
// for pixel.

#include "platform/ui/CosmeticPolylineRaster.h"
#include "platform/ui/BandedPolylines.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

struct Scene {
    QSize size{24, 20};
    QImage::Format format = QImage::Format_RGB32;
    QPoint offset;
    std::optional<QRect> clip; // device pixels
    std::vector<QPoint> points;
};

// A background the pen colours never take, with an alpha that shows whether the pixel was written.
QImage Blank(const Scene& scene) {
    QImage image(scene.size, scene.format);
    image.fill(qRgba(200, 100, 50, 128));
    return image;
}

QImage DrawnByPainter(const Scene& scene, QRgb color) {
    QImage image = Blank(scene);
    QPainter painter(&image);
    QPen pen{QColor(color)};
    pen.setCosmetic(true);
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.translate(scene.offset);
    if (scene.clip)
        painter.setClipRect(scene.clip->translated(-scene.offset));
    painter.drawPolyline(scene.points.data(), static_cast<int>(scene.points.size()));
    return image;
}

QImage DrawnDirectly(const Scene& scene, QRgb color) {
    QImage image = Blank(scene);
    CCosmeticPolylineRaster raster(image, scene.clip.value_or(image.rect()), scene.offset);
    raster.DrawPolyline(scene.points.data(), static_cast<int>(scene.points.size()), color);
    return image;
}

std::string Describe(const Scene& scene) {
    std::ostringstream text;
    text << scene.size.width() << "x" << scene.size.height() << " format " << scene.format << " offset ("
         << scene.offset.x() << "," << scene.offset.y() << ")";
    if (scene.clip)
        text << " clip " << scene.clip->x() << "," << scene.clip->y() << " " << scene.clip->width() << "x"
             << scene.clip->height();
    text << " points";
    for (const QPoint& point : scene.points)
        text << " (" << point.x() << "," << point.y() << ")";
    return text.str();
}

// The pixels where the two images differ, marked P where only the painter drew and D where only the direct
// rasteriser did; empty when they agree.
std::string Differences(const QImage& painter, const QImage& direct) {
    if (painter == direct)
        return {};
    std::ostringstream text;
    for (int y = 0; y < painter.height(); ++y) {
        for (int x = 0; x < painter.width(); ++x) {
            const QRgb background = qRgba(200, 100, 50, 128);
            const bool byPainter = painter.pixel(x, y) != background;
            const bool directly = direct.pixel(x, y) != background;
            const bool same = painter.pixel(x, y) == direct.pixel(x, y);
            text << (same                     ? (byPainter ? '#' : '.')
                     : byPainter && !directly ? 'P'
                     : directly && !byPainter ? 'D'
                                              : '?');
        }
        text << '\n';
    }
    return text.str();
}

void ExpectSamePixels(const Scene& scene, QRgb color = qRgb(10, 20, 30)) {
    ASSERT_TRUE(CCosmeticPolylineRaster::CanDraw(scene.points.data(), static_cast<int>(scene.points.size())))
        << Describe(scene);
    const std::string differences = Differences(DrawnByPainter(scene, color), DrawnDirectly(scene, color));
    EXPECT_EQ(differences, "") << Describe(scene);
}

struct NamedShape {
    const char* name;
    std::vector<QPoint> points;
};

// Shapes that exercise each rule of the painter's stepping on a 24 x 20 image.
const NamedShape kHandPicked[] = {
    {"horizontal, to the right", {{2, 5}, {8, 5}}},
    {"horizontal, to the left", {{8, 5}, {2, 5}}},
    {"vertical, down", {{5, 2}, {5, 9}}},
    {"vertical, up", {{5, 9}, {5, 2}}},
    {"45 degrees each way", {{2, 2}, {9, 9}, {16, 2}, {9, -5}, {2, 2 + 1}}},
    {"shallow and steep", {{1, 1}, {22, 4}, {19, 18}, {2, 17}}},
    {"min/max columns", {{3, 2}, {3, 9}, {4, 10}, {4, 1}, {5, 6}, {5, 6}, {6, 3}, {6, 15}, {7, 14}, {7, 14}}},
    {"turning straight back down", {{5, 9}, {5, 2}, {5, 7}}},
    {"turning straight back up", {{5, 2}, {5, 9}, {5, 4}}},
    {"turning straight back sideways", {{2, 5}, {9, 5}, {4, 5}, {12, 5}}},
    {"one-pixel segment on the shared pixel", {{5, 8}, {5, 5}, {5, 6}}},
    {"gap at a corner", {{2, 2}, {8, 3}, {9, 12}, {2, 13}}},
    {"diagonal joint of axis-aligned runs", {{2, 2}, {10, 2}, {11, 3}, {11, 10}, {10, 11}}},
    {"zero-length segments", {{4, 4}, {4, 4}, {9, 4}, {9, 4}, {9, 9}}},
    {"same direction after a jump across", {{14, 26}, {26, 11}, {16, 0}}},
    {"turn back after clipped segments", {{19, 7}, {28, -4}, {16, -4}, {16, -17}, {8, 0}, {-4, -14}}},
    {"wholly outside", {{-30, -5}, {-2, -40}, {60, -3}}},
    {"across the whole image", {{-100, 3}, {140, 17}, {-50, 60}}},
    {"on the far edges", {{-1, -1}, {24, -1}, {24, 20}, {-1, 20}, {-1, 0}}},
    {"int extremes", {{kIntMin, 3}, {kIntMax, 7}, {5, kIntMin}, {kIntMax, kIntMax}}},
};

TEST(CosmeticPolylineRasterTest, HandPickedShapesMatchThePainter) {
    for (const NamedShape& shape : kHandPicked) {
        SCOPED_TRACE(shape.name);
        Scene scene;
        scene.points = shape.points;
        ExpectSamePixels(scene);
    }
}

TEST(CosmeticPolylineRasterTest, ClipRectanglesAndTranslationsMatchThePainter) {
    const QRect clips[] = {{3, 2, 10, 9}, {-5, -5, 12, 40}, {20, 0, 30, 30}, {6, 6, 1, 1}};
    const QPoint offsets[] = {{0, 0}, {7, -3}, {-40, 25}, {kIntMax / 2, 0}};
    const std::vector<QPoint> shape{{0, 0}, {23, 19}, {23, 0}, {0, 19}, {12, -4}, {12, 30}, {3, 9}};
    for (const QRect& clip : clips) {
        for (const QPoint& offset : offsets) {
            Scene scene;
            scene.clip = clip;
            scene.offset = offset;
            for (const QPoint& point : shape)
                scene.points.push_back(point - offset);
            ExpectSamePixels(scene);
        }
    }
}

// Random polylines of the kinds curves are made of, and of every other kind.
class PolylineMaker {
public:
    explicit PolylineMaker(unsigned seed) : m_random(seed) {}

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // A min/max curve: per column a vertical run, one column on to the next run; columns may come back.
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
            x += Between(0, 9) == 0 ? -1 : 1;
            level = bottom + Between(-height, height);
        }
        return points;
    }

    // Segments of every slope and length, in every direction, inside, across and outside the image, with
    // runs, repeated points and one-pixel steps among them.
    std::vector<QPoint> Segments(QSize size) {
        const int count = Between(2, 30);
        const int reach = Between(0, 3) == 0 ? 1 << Between(6, 30) : 40;
        std::vector<QPoint> points{{Between(-3, size.width() + 3), Between(-3, size.height() + 3)}};
        while (static_cast<int>(points.size()) < count) {
            QPoint next = points.back();
            switch (Between(0, 6)) {
            case 0:
                break; // zero length
            case 1:
                next.rx() = Moved(next.x(), reach);
                break;
            case 2:
                next.ry() = Moved(next.y(), reach);
                break;
            case 3:
                next = {Moved(next.x(), 1), Moved(next.y(), 1)};
                break;
            case 4:
                next = {Between(-size.width(), 2 * size.width()), Between(-size.height(), 2 * size.height())};
                break;
            default:
                next = {Moved(next.x(), reach), Moved(next.y(), reach)};
                break;
            }
            points.push_back(next);
        }
        return points;
    }

private:
    // A coordinate moved by up to `reach` either way, kept within int.
    int Moved(int coordinate, int reach) {
        const long long moved = static_cast<long long>(coordinate) + Between(-reach, reach);
        return static_cast<int>(std::clamp<long long>(moved, kIntMin, kIntMax));
    }

    std::mt19937 m_random;
};

TEST(CosmeticPolylineRasterTest, RandomPolylinesMatchThePainter) {
    PolylineMaker maker(20240611);
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                      QImage::Format_ARGB32_Premultiplied};
    int failures = 0;
    for (int round = 0; round < 40000 && failures < 3; ++round) {
        Scene scene;
        scene.size = {maker.Between(1, 80), maker.Between(1, 60)};
        scene.format = formats[maker.Between(0, 2)];
        if (maker.Between(0, 3) == 0)
            scene.offset = {maker.Between(-30, 30), maker.Between(-30, 30)};
        if (maker.Between(0, 4) == 0)
            scene.clip =
                QRect(maker.Between(-5, scene.size.width()), maker.Between(-5, scene.size.height()),
                      maker.Between(0, scene.size.width() + 5), maker.Between(0, scene.size.height() + 5));
        scene.points = round % 2 == 0 ? maker.Columns(scene.size, maker.Between(1, 40), maker.Between(1, 12))
                                      : maker.Segments(scene.size);
        if (!CCosmeticPolylineRaster::CanDraw(scene.points.data(), static_cast<int>(scene.points.size())))
            continue;
        const QRgb color = qRgb(maker.Between(0, 255), maker.Between(0, 255), maker.Between(0, 255));
        const std::string differences =
            Differences(DrawnByPainter(scene, color), DrawnDirectly(scene, color));
        if (!differences.empty()) {
            ++failures;
            ADD_FAILURE() << Describe(scene) << "\n" << differences;
        }
    }
}

// Whole-width curves as the plots draw them: a sine with noise, columns a few pixels to the full height tall.
TEST(CosmeticPolylineRasterTest, LongCurvesMatchThePainter) {
    PolylineMaker maker(7);
    Scene scene;
    scene.size = {1920, 240};
    for (const int noise : {3, 12, 300}) {
        SCOPED_TRACE(noise);
        scene.points.clear();
        for (int x = 0; x < scene.size.width(); ++x) {
            const int level = 120 + static_cast<int>(100 * std::sin(x / 40.0));
            scene.points.emplace_back(x, level - maker.Between(0, noise));
            scene.points.emplace_back(x, level + maker.Between(0, noise));
        }
        ExpectSamePixels(scene);
    }
}

// Many overlapping curves and stray segments in many colours, drawn by bands of rows on several threads,
// leave the very image they leave drawn one after another: every band steps along every segment as a whole
// image would, and the later curves lie over the earlier ones in every band alike.
TEST(CosmeticPolylineRasterTest, PolylinesDrawnByBandsLeaveTheImageDrawnInOrder) {
    PolylineMaker maker(31);
    const Scene scene{.size = {300, 203}, .offset = {3, -2}, .clip = QRect(5, 7, 290, 190), .points = {}};
    std::vector<QPoint> points;
    std::vector<QueuedPolyline> polylines;
    for (int curve = 0; curve < 60; ++curve) {
        const std::vector<QPoint> shape = curve % 3 == 2
                                              ? maker.Segments(scene.size)
                                              : maker.Columns(scene.size, 280, maker.Between(1, 90));
        const QRgb color = qRgb(maker.Between(0, 255), maker.Between(0, 255), maker.Between(0, 255));
        polylines.push_back({points.size(), static_cast<int>(shape.size()), color});
        points.insert(points.end(), shape.begin(), shape.end());
    }

    QImage inOrder = Blank(scene);
    CCosmeticPolylineRaster raster(inOrder, *scene.clip, scene.offset);
    for (const QueuedPolyline& polyline : polylines)
        raster.DrawPolyline(points.data() + polyline.first, polyline.count, polyline.color);
    for (const int bands : {1, 2, 7, 16, 500}) {
        SCOPED_TRACE(bands);
        QImage byBands = Blank(scene);
        DrawPolylinesByBands(byBands, *scene.clip, scene.offset, points, polylines, bands);
        EXPECT_EQ(Differences(inOrder, byBands), "");
    }
    // Small batches, thin images and short segments are not shared out.
    EXPECT_EQ(BandsForPolylines(points, {polylines.front()}, QRect(0, 0, 2000, 1000)), 1);
    EXPECT_EQ(BandsForPolylines(points, polylines, QRect(0, 0, 2000, 20)), 1);
    std::vector<QPoint> steps;
    for (int x = 0; x < 10'000; ++x)
        steps.emplace_back(x % 2000, x % 7);
    EXPECT_EQ(BandsForPolylines(steps, {{0, static_cast<int>(steps.size()), 0}}, QRect(0, 0, 2000, 1000)), 1);
}

} // namespace

namespace {

QImage DrawnByPainterWithPen(const Scene& scene, const QPen& pen) {
    QImage image = Blank(scene);
    QPainter painter(&image);
    painter.setPen(pen);
    painter.translate(scene.offset);
    if (scene.clip)
        painter.setClipRect(scene.clip->translated(-scene.offset));
    painter.drawPolyline(scene.points.data(), static_cast<int>(scene.points.size()));
    return image;
}

// The dash patterns of the pen styles (in pixels for a one-pixel pen), and patterns of other lengths.
const std::vector<std::vector<double>> kDashPatterns = {
    {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}, {1, 1}, {2.5, 1.25, 7, 2},
};

} // namespace

// Dashed one-pixel pens, cosmetic ones and geometric ones with flat ends (which the painter draws alike),
// and solid geometric ones: the dashes run on from segment to segment, a segment running left or up reads
// them backwards, and they start afresh with each polyline.
TEST(CosmeticPolylineRasterTest, DashedAndGeometricOnePixelPensMatchThePainter) {
    PolylineMaker maker(20261215);
    int failures = 0;
    for (int round = 0; round < 30000 && failures < 3; ++round) {
        Scene scene;
        scene.size = {maker.Between(1, 80), maker.Between(1, 60)};
        if (maker.Between(0, 3) == 0)
            scene.offset = {maker.Between(-30, 30), maker.Between(-30, 30)};
        if (maker.Between(0, 4) == 0)
            scene.clip =
                QRect(maker.Between(-5, scene.size.width()), maker.Between(-5, scene.size.height()),
                      maker.Between(0, scene.size.width() + 5), maker.Between(0, scene.size.height() + 5));
        scene.points = round % 2 == 0 ? maker.Columns(scene.size, maker.Between(1, 40), maker.Between(1, 12))
                                      : maker.Segments(scene.size);
        if (!CCosmeticPolylineRaster::CanDraw(scene.points.data(), static_cast<int>(scene.points.size())))
            continue;
        const bool geometric = maker.Between(0, 1) == 0;
        const int patternIndex =
            maker.Between(geometric ? -1 : 0, static_cast<int>(kDashPatterns.size()) - 1);
        const std::vector<double> dashes =
            patternIndex < 0 ? std::vector<double>{} : kDashPatterns[static_cast<std::size_t>(patternIndex)];
        const QRgb color = qRgb(maker.Between(0, 255), maker.Between(0, 255), maker.Between(0, 255));

        QPen pen{QColor(color)};
        pen.setCosmetic(!geometric);
        pen.setWidth(1);
        pen.setCapStyle(Qt::FlatCap);
        if (!dashes.empty())
            pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
        QImage direct = Blank(scene);
        CCosmeticPolylineRaster raster(direct, scene.clip.value_or(direct.rect()), scene.offset);
        raster.DrawPolyline(scene.points.data(), static_cast<int>(scene.points.size()), color, dashes);
        const std::string differences = Differences(DrawnByPainterWithPen(scene, pen), direct);
        if (!differences.empty()) {
            ++failures;
            ADD_FAILURE() << Describe(scene) << (geometric ? " geometric" : " cosmetic") << " pattern "
                          << patternIndex << "\n"
                          << differences;
        }
    }
}
