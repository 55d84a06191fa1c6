#pragma once

// Where the overview strip marks the visible range, and the range a click in the strip asks for: the whole
// session is spread over the strip's width, sample s at column s x width / samples.

#include <cstdint>

// The strip's columns left .. right - 1 that show the visible range first .. last; never empty, so a range
// narrower than one column's worth of samples still shows as one column. A range that ends at the session's
// last sample reaches the right edge. With no samples the strip counts one, and the band is column 0.
struct StripBand {
    int left = 0;
    int right = 0;
};
StripBand VisibleRangeBand(std::int64_t sampleCount, double first, double last, int width);

// The visible range of viewWidth samples centred on column x of a strip width columns wide, moved inside the
// session where it would pass either end; width must be above 0.
struct StripRange {
    double first = 0;
    double last = 0;
};
StripRange RangeCentredAt(int x, int width, std::int64_t sampleCount, double viewWidth);
