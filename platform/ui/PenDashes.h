#pragma once

// The dash patterns of the pen styles: the classic one-pixel patterns, on, off, on, off..., in units of the
// pen's width so that they scale with it. Solid and other styles have none.

#include "platform/core/DeviceContext.h"

#include <array>
#include <span>

inline std::span<const double> DashesOfLineStyle(int lineStyle) {
    static constexpr std::array<double, 2> kDash{18, 6};
    static constexpr std::array<double, 2> kDot{3, 3};
    static constexpr std::array<double, 4> kDashDot{9, 6, 3, 6};
    static constexpr std::array<double, 6> kDashDotDot{9, 3, 3, 3, 3, 3};
    switch (lineStyle) {
    case PS_DASH:
        return kDash;
    case PS_DOT:
        return kDot;
    case PS_DASHDOT:
        return kDashDot;
    case PS_DASHDOTDOT:
        return kDashDotDot;
    default:
        return {};
    }
}
