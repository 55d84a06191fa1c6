/*
 * Maps a sample range to strip columns and a clicked column back to a range, both by the same
 * samples-per-width scale.
 */
#include "shell/OverviewStripGeometry.h"

#include <algorithm>
#include <cmath>

StripBand VisibleRangeBand(std::int64_t sampleCount, double first, double last, int width) {
    const double samples = sampleCount > 0 ? static_cast<double>(sampleCount) : 1.0;
    StripBand band;
    // Example: 1000 samples on 200 columns with first 250 gives left 50.
    band.left = static_cast<int>(std::trunc(width * first / samples));
    // The last sample's column ends at the right edge, not one column before it.
    band.right = sampleCount > 0 && last >= static_cast<double>(sampleCount - 1)
                     ? width
                     : static_cast<int>(std::trunc(last * width / samples));
    if (band.right == band.left)
        ++band.right;
    return band;
}

StripRange RangeCentredAt(int x, int width, std::int64_t sampleCount, double viewWidth) {
    const auto samples = static_cast<double>(sampleCount);
    StripRange range;
    range.first = std::max(x * samples / width - viewWidth * 0.5, 0.0);
    range.last = range.first + viewWidth - 1;
    // Example: 1000 samples, viewWidth 100, a click at column 195 of 200 gives first 925 and last
    // 1024, past 999, so the range becomes 900 .. 999.
    if (range.last > samples - 1) {
        range.last = samples - 1;
        range.first = std::max(samples - 1 - (viewWidth - 1), 0.0);
    }
    return range;
}
