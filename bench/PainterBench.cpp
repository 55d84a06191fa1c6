// Drawing a screenful of min/max curves into a 1920 x 1000 image (Format_RGB32) with one-pixel cosmetic
// pens: 96 curves of 3,840 vertices, per pixel column a vertical run from the channel's minimum to its
// maximum joined to the next column. Through CPainterDC, which writes these polylines straight into the
// scanlines, against plain QPainter::drawPolyline of the same vertices. Two kinds of curve: a sine with a
// little noise, columns about 20 pixels tall, and noise over the full height.
//
// A frame is the time to draw all 96 curves; the images are not cleared between frames, which costs the
// same either way.

#include "platform/ui/PainterDC.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1000;
constexpr int kCurves = 96;

enum class Shape { SineWithNoise, FullHeightNoise };

struct Curves {
    std::vector<std::vector<CPoint>> points;
    std::vector<COLORREF> colors;
};

Curves MakeCurves(Shape shape) {
    std::mt19937 random(1996);
    std::uniform_int_distribution<int> halfColumn(6, 12);
    std::uniform_int_distribution<int> anyRow(0, kHeight - 1);
    std::uniform_int_distribution<int> channel(0, 255);
    Curves curves;
    const double pi = std::acos(-1.0);
    for (int curve = 0; curve < kCurves; ++curve) {
        std::vector<CPoint> points;
        points.reserve(2 * kWidth);
        const double period = 300.0 + 17.0 * curve;
        const double phase = 0.37 * curve;
        for (int x = 0; x < kWidth; ++x) {
            if (shape == Shape::SineWithNoise) {
                const int level = kHeight / 2 + static_cast<int>(450 * std::sin(2 * pi * x / period + phase));
                points.push_back({x, level - halfColumn(random)});
                points.push_back({x, level + halfColumn(random)});
            } else {
                points.push_back({x, anyRow(random)});
                points.push_back({x, anyRow(random)});
            }
        }
        curves.points.push_back(std::move(points));
        curves.colors.push_back(RGB(channel(random), channel(random), channel(random)));
    }
    return curves;
}

const Curves& CurvesOf(Shape shape) {
    static const Curves sine = MakeCurves(Shape::SineWithNoise);
    static const Curves noise = MakeCurves(Shape::FullHeightNoise);
    return shape == Shape::SineWithNoise ? sine : noise;
}

QImage Blank() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void ThroughPainterDC(benchmark::State& state, Shape shape) {
    const Curves& curves = CurvesOf(shape);
    std::vector<CPen> pens;
    for (const COLORREF color : curves.colors)
        pens.emplace_back(PS_SOLID, 1, color);
    QImage image = Blank();
    for (auto _ : state) {
        CPainterDC dc(image);
        for (int curve = 0; curve < kCurves; ++curve) {
            dc.SelectObject(&pens[curve]);
            if (!dc.DrawsPolylinesDirectly()) {
                state.SkipWithError("the surface does not draw these curves directly");
                return;
            }
            const std::vector<CPoint>& points = curves.points[curve];
            dc.MoveTo(points.front().x, points.front().y);
            for (std::size_t i = 1; i < points.size(); ++i)
                dc.LineTo(points[i].x, points[i].y);
        }
    }
    benchmark::DoNotOptimize(image.constBits());
    state.SetItemsProcessed(state.iterations() * kCurves);
}

void PlainQPainter(benchmark::State& state, Shape shape) {
    const Curves& curves = CurvesOf(shape);
    std::vector<std::vector<QPoint>> polylines;
    std::vector<QPen> pens;
    for (int curve = 0; curve < kCurves; ++curve) {
        std::vector<QPoint> points;
        for (const CPoint& point : curves.points[curve])
            points.emplace_back(point.x, point.y);
        polylines.push_back(std::move(points));
        const COLORREF color = curves.colors[curve];
        QPen pen{QColor(GetRValue(color), GetGValue(color), GetBValue(color))};
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        pens.push_back(pen);
    }
    QImage image = Blank();
    for (auto _ : state) {
        QPainter painter(&image);
        for (int curve = 0; curve < kCurves; ++curve) {
            painter.setPen(pens[curve]);
            painter.drawPolyline(polylines[curve].data(), static_cast<int>(polylines[curve].size()));
        }
    }
    benchmark::DoNotOptimize(image.constBits());
    state.SetItemsProcessed(state.iterations() * kCurves);
}

BENCHMARK_CAPTURE(ThroughPainterDC, sine_20px_columns, Shape::SineWithNoise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainQPainter, sine_20px_columns, Shape::SineWithNoise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ThroughPainterDC, full_height_noise, Shape::FullHeightNoise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainQPainter, full_height_noise, Shape::FullHeightNoise)->Unit(benchmark::kMillisecond);

} // namespace
