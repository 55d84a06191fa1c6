#pragma once

// How a channel's curve is laid on a plot: the level of detail that fits the plot's width, and the mapping
// of values to rows. Shared by drawing and hit testing, so a click tests the curve as it was drawn.

#include <cmath>
#include <cstdint>
#include <optional>

enum class CurveForm {
    Samples,      // a line through every sample
    SampleMinMax, // per pixel column, the extremes of the raw samples
    Level100,     // per pixel column, the extremes of the .ext records
    Level1000,
    Level10000,
};

// w = plot width in pixels, n = last - first + 1 samples.
inline CurveForm ChooseCurveForm(double width, double first, double last) {
    const double n = last - first + 1;
    if (width >= n)
        return CurveForm::Samples;
    if (n / 100 < width)
        return CurveForm::SampleMinMax;
    if (n / 1000 < width)
        return CurveForm::Level100;
    if (n / 10000 < width)
        return CurveForm::Level1000;
    return CurveForm::Level10000;
}

// Whether a form reads the raw samples rather than a level.
inline bool IsRawForm(CurveForm form) {
    return form == CurveForm::Samples || form == CurveForm::SampleMinMax;
}

// Samples per item of a level form's data (1 for the raw forms).
inline double SamplesPerItem(CurveForm form) {
    switch (form) {
    case CurveForm::Level100:
        return 100;
    case CurveForm::Level1000:
        return 1000;
    case CurveForm::Level10000:
        return 10000;
    default:
        return 1;
    }
}

// A pixel coordinate from a computed position, truncated toward zero. A position that is not a number has
// no pixel (the vertex is skipped); a far one is brought near in double space first, so that a tiny nominal
// or a huge scale never overflows an integer and the line still leaves the plot in the right direction.
inline std::optional<int> PixelOf(double position) {
    constexpr double kFar = 1 << 22;
    if (!std::isfinite(position))
        return std::nullopt;
    return static_cast<int>(position < -kFar ? -kFar : (position > kFar ? kFar : position));
}

// Rows of a plot for a channel's values: row = base - value x scale.
struct VerticalMapping {
    double base = 0;  // the row of value 0
    double scale = 0; // rows per unit of value
    double Row(double value) const { return base - value * scale; }
};

// The mapping of an analog channel: with physical units, +/- Nominal lies KY x h / 2 from the zero line;
// in percent, +/- 100 % does. top is the plot's top row (0 for hit tests, which measure from the plot).
inline VerticalMapping AnalogMapping(double top, double height, double ky, double kSeek, double nominal,
                                     bool physicalUnits, bool centred) {
    const double base = top + height * (centred ? 0.5 : kSeek);
    if (physicalUnits)
        return {base, nominal == 0 ? 0 : ky * height / (2 * nominal)};
    return {base, ky * height / 200};
}

// The mapping of a digital channel: a set bit lies Gain x KY x h / 2 above the low level.
inline VerticalMapping DigitalMapping(double top, double height, double ky, double kSeek, double gain,
                                      bool centred) {
    return {top + height * (centred ? 0.5 : kSeek), height * gain * ky * 0.5};
}
