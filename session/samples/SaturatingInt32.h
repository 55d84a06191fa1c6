#pragma once

#include <cstdint>
#include <limits>

// A computed result as an int32 code: truncated toward zero, held at the int32 limits when it lies beyond
// them, and 0 for not-a-number. Every conversion of a computed double into a stored or folded int32 goes
// through here, so a large result keeps its sign instead of turning into an arbitrary code.
inline std::int32_t SaturateToInt32(double value) {
    constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    constexpr double kMin = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    if (value != value)
        return 0;
    if (value >= kMax)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= kMin)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Whether SaturateToInt32 holds the value at a limit: it lies beyond what an int32 code holds.
inline bool IsBeyondInt32(double value) {
    return value > static_cast<double>(std::numeric_limits<std::int32_t>::max()) ||
           value < static_cast<double>(std::numeric_limits<std::int32_t>::min());
}
