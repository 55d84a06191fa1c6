#pragma once

// The value of one result code of the calculated-channel types whose results have a scale of their own
// (arithmetic to reactive power, the integral included). A gain of 0 stands for the finest resolution
// offered, 0.0001 of the type's unit: the results are computed with it, and the type page, the preview, what
// is said of results beyond their codes and the channel table of a written session all take it too, so that
// codes computed as ten-thousandths are never read back as worth nothing.

inline constexpr double kFinestResultGain = 0.0001;

constexpr double ResultGainOf(double gain) {
    return gain == 0 ? kFinestResultGain : gain;
}
