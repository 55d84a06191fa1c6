#pragma once

#include <cstdint>

// The sample index of a position on the time axis, truncated toward zero. A position that no index can hold
// (not a number, or beyond the 64-bit range) answers -1, which every reader takes as outside the recording.
inline std::int64_t SampleIndexOf(double x) {
    constexpr double kLimit = 9.2e18;
    if (!(x > -kLimit && x < kLimit))
        return -1;
    return static_cast<std::int64_t>(x);
}
