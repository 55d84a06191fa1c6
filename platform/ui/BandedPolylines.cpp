#include "platform/ui/BandedPolylines.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <latch>

namespace {

// Below this many points the threads' start costs more than they save.
constexpr std::size_t kPointsWorthBands = 4096;
// A band thinner than this is not worth a thread.
constexpr int kLeastBandRows = 16;
constexpr int kMostBands = 16;

void DrawAll(CCosmeticPolylineRaster& raster, const std::vector<QPoint>& points,
             const std::vector<QueuedPolyline>& polylines) {
    for (const QueuedPolyline& polyline : polylines)
        raster.DrawPolyline(points.data() + polyline.first, polyline.count, polyline.color);
}

} // namespace

int BandsForPolylines(std::size_t pointCount, int rows) {
    if (pointCount < kPointsWorthBands)
        return 1;
    return std::clamp(std::min(QThread::idealThreadCount(), rows / kLeastBandRows), 1, kMostBands);
}

void DrawPolylinesByBands(QImage& image, const QRect& clip, QPoint offset, const std::vector<QPoint>& points,
                          const std::vector<QueuedPolyline>& polylines, int bands) {
    bands = std::clamp(bands, 1, std::max(clip.height(), 1));
    // Every rasteriser is made here: reaching the image's pixels may copy a shared image, which only this
    // thread may do.
    std::vector<CCosmeticPolylineRaster> rasters;
    rasters.reserve(static_cast<std::size_t>(bands));
    for (int band = 0; band < bands; ++band) {
        const int top = clip.top() + clip.height() * band / bands;
        const int bottom = clip.top() + clip.height() * (band + 1) / bands;
        rasters.emplace_back(image, QRect(clip.left(), top, clip.width(), bottom - top), offset);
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
