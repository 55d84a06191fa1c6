#pragma once

// Many polylines drawn straight into an image at once, shared out among threads by bands of rows: each
// thread draws every polyline, in order, into its own rows only. The rasterisers step along a segment in
// the same way whatever rows they may write, so the image ends up exactly as if the polylines had been
// drawn one after another; a redraw of a long session at full zoom-out, whose curves are tall columns of
// pixels, then costs a fraction of its time.

#include "platform/ui/CosmeticPolylineRaster.h"
#include "platform/ui/WidePolylineRaster.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <span>
#include <vector>

// A polyline of a batch: count points from first on, in one colour, with a pen of the width (one pixel:
// CCosmeticPolylineRaster, wider: CWidePolylineRaster) and dashes (in units of the width; none: solid).
struct QueuedPolyline {
    std::size_t first;
    int count;
    QRgb color;
    int width = 1;
    std::span<const double> dashes = {};
};

// How many bands the batch is worth within clip. Every band steps along every segment, so sharing out pays
// only where segments are long, as the tall columns of noisy curves at full zoom-out are: a batch of short
// segments, a small batch or a thin clip gets 1.
int BandsForPolylines(const std::vector<QPoint>& points, const std::vector<QueuedPolyline>& polylines,
                      const QRect& clip);

// Draws the polylines in order into image within clip, their points moved by offset, using bands of rows.
void DrawPolylinesByBands(QImage& image, const QRect& clip, QPoint offset, const std::vector<QPoint>& points,
                          const std::vector<QueuedPolyline>& polylines, int bands);
