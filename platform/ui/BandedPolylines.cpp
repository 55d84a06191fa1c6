#include "platform/ui/BandedPolylines.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <latch>

namespace {

// Below this many points the threads' start costs more than they save.
constexpr std::size_t kPointsWorthBands = 4096;
// Stepping along a segment costs about as much as setting this many of its pixels: each band is given at
// least that many pixels per segment to set.
constexpr std::int64_t kPixelsPerSegmentPerBand = 48;
// A band thinner than this is not worth a thread.
constexpr int kLeastBandRows = 16;
constexpr int kMostBands = 16;

// The rasterisers of one band.
struct BandRasters {
    CCosmeticPolylineRaster thin;
    CWidePolylineRaster wide;
};

void DrawAll(BandRasters& rasters, const std::vector<QPoint>& points,
             const std::vector<QueuedPolyline>& polylines) {
    for (const QueuedPolyline& polyline : polylines) {
        const QPoint* first = points.data() + polyline.first;
        if (polyline.width <= 1)
            rasters.thin.DrawPolyline(first, polyline.count, polyline.color, polyline.dashes);
        else
            rasters.wide.DrawPolyline(first, polyline.count, polyline.color, polyline.width, polyline.dashes);
    }
}

} // namespace

int BandsForPolylines(const std::vector<QPoint>& points, const std::vector<QueuedPolyline>& polylines,
                      const QRect& clip) {
    const int most = std::min({QThread::idealThreadCount(), clip.height() / kLeastBandRows, kMostBands});
    if (points.size() < kPointsWorthBands || most <= 1)
        return 1;
    // The pixels the segments cover, each counted up to the clip's extent along its major axis.
    std::int64_t segments = 0;
    std::int64_t pixels = 0;
    const std::int64_t longest = std::max(clip.width(), clip.height());
    for (const QueuedPolyline& polyline : polylines) {
        const QPoint* point = points.data() + polyline.first;
        for (int i = 1; i < polyline.count; ++i) {
            const std::int64_t dx = std::abs(std::int64_t{point[i].x()} - point[i - 1].x());
            const std::int64_t dy = std::abs(std::int64_t{point[i].y()} - point[i - 1].y());
            pixels += std::min(std::max(dx, dy), longest);
        }
        segments += polyline.count - 1;
    }
    const std::int64_t worth = pixels / (std::max<std::int64_t>(segments, 1) * kPixelsPerSegmentPerBand);
    return static_cast<int>(std::clamp<std::int64_t>(worth, 1, most));
}

void DrawPolylinesByBands(QImage& image, const QRect& clip, QPoint offset, const std::vector<QPoint>& points,
                          const std::vector<QueuedPolyline>& polylines, int bands) {
    bands = std::clamp(bands, 1, std::max(clip.height(), 1));
    // Every rasteriser is made here: reaching the image's pixels may copy a shared image, which only this
    // thread may do.
    std::vector<BandRasters> rasters;
    rasters.reserve(static_cast<std::size_t>(bands));
    for (int band = 0; band < bands; ++band) {
        const int top = clip.top() + clip.height() * band / bands;
        const int bottom = clip.top() + clip.height() * (band + 1) / bands;
        rasters.push_back(
            {CCosmeticPolylineRaster(image, QRect(clip.left(), top, clip.width(), bottom - top), offset),
             CWidePolylineRaster(image, clip, offset)});
        rasters.back().wide.KeepToRows(top, bottom - 1);
    }
    std::latch others(bands - 1);
    for (int band = 1; band < bands; ++band)
        QThreadPool::globalInstance()->start([&, band] {
            DrawAll(rasters[static_cast<std::size_t>(band)], points, polylines);
            others.count_down();
        });
    DrawAll(rasters.front(), points, polylines);
    others.wait();
}
