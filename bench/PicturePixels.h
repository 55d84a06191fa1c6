#pragma once

// What a benchmark's picture, drawn on a white image, holds: the pixels painted, and the pixels in which two
// pictures differ, so that two redraws are seen to compare like with like.

#include <QImage>

#include <algorithm>
#include <cstdint>

namespace bench {

// The pixels no longer white.
inline std::int64_t PaintedPixels(const QImage& image) {
    std::int64_t painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        painted += std::count_if(line, line + image.width(), [](QRgb pixel) { return pixel != 0xFFFFFFFF; });
    }
    return painted;
}

// The pixels in which two pictures of the same size differ.
inline std::int64_t DifferingPixels(const QImage& one, const QImage& other) {
    std::int64_t differing = 0;
    for (int y = 0; y < one.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(one.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(other.constScanLine(y));
        for (int x = 0; x < one.width(); ++x)
            differing += a[x] != b[x] ? 1 : 0;
    }
    return differing;
}

} // namespace bench
