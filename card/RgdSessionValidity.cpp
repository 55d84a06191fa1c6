/*
 * Checks a decoded session header and reports only the first fault found. It tests the ids, then
 * the channel counts, the period and the start time, then each analog descriptor in channel order.
 * Only the first AnalogCount descriptors are checked, and None means every test passed.
 */
#include "card/RgdSessionValidity.h"

#include "card/RgdTime.h"
#include "card/RgdUnitNames.h"

#include <cstdlib>
#include <limits>

namespace {

RgdSessionFault CheckDescriptor(const RgdChannelDescriptor& d) {
    if (d.UnitCode >= kRgdUnitCount)
        return RgdSessionFault::BadUnitCode;
    if (d.Exponent < -6 || d.Exponent > 6)
        return RgdSessionFault::BadExponent;
    // RangeLow is allowed to be zero, but RangeHigh and Nominal are not.
    if (d.RangeHigh == 0 || d.Nominal == 0)
        return RgdSessionFault::ZeroRangeOrNominal;
    constexpr std::int16_t kLowest = std::numeric_limits<std::int16_t>::min();
    // The int16 minimum is refused in all three values, RangeLow included.
    if (d.RangeHigh == kLowest || d.Nominal == kLowest || d.RangeLow == kLowest)
        return RgdSessionFault::ValueOutOfRange;
    const int width = std::abs(d.Width);
    if (width < 8 || width > 24)
        return RgdSessionFault::BadWidth;
    return RgdSessionFault::None;
}

} // namespace

RgdSessionFault CheckRgdSessionHeader(const RgdSessionHeader& header) {
    if (header.SessionId == 0)
        return RgdSessionFault::NoSessionId;
    if (header.DeviceId == 0)
        return RgdSessionFault::NoDeviceId;
    if (header.AnalogCount > kRgdAnalogSlots)
        return RgdSessionFault::TooManyAnalogChannels;
    if (header.DigitalCount > kRgdDigitalSlots)
        return RgdSessionFault::TooManyDigitalChannels;
    // Either count alone may be zero: a session with only digital or only analog channels passes.
    if (header.AnalogCount == 0 && header.DigitalCount == 0)
        return RgdSessionFault::NoChannels;
    if (header.PeriodPs <= 0)
        return RgdSessionFault::BadPeriod;
    // Fails when RgdStartSeconds yields no value for the recorded date and time.
    if (!RgdStartSeconds(header))
        return RgdSessionFault::BadStartTime;
    for (int j = 0; j < header.AnalogCount; ++j)
        if (const RgdSessionFault fault = CheckDescriptor(header.Analog[j]); fault != RgdSessionFault::None)
            return fault;
    return RgdSessionFault::None;
}
