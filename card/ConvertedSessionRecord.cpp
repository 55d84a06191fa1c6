/*
 * Builds a SessionRecord from a header that passes the validity check and a run found by the
 * survey. Block numbers and counts become sample counts, then whole seconds. Start and end are
 * then given in microseconds. Any time that is zero, not finite or at least 2^61 seconds yields
 * nothing.
 */
#include "card/ConvertedSessionRecord.h"

#include "card/RgdSamples.h"
#include "card/RgdSessionValidity.h"
#include "card/RgdTime.h"

#include <cmath>
#include <cstdint>

namespace {

// Seconds beyond 2^61 could not be added to the start and to each other without overflow, nor be told apart
// as doubles.
constexpr double kSecondsLimit = 0x1p61;

std::optional<std::int64_t> WholeSeconds(double seconds) {
    // NaN, infinities, negative values and values at or over the limit are refused; the rest are
    // truncated towards zero.
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= kSecondsLimit)
        return std::nullopt;
    return static_cast<std::int64_t>(seconds);
}

} // namespace

std::optional<SessionRecord> ConvertedSessionRecord(const RgdSessionHeader& header, const SessionRun& run) {
    if (CheckRgdSessionHeader(header) != RgdSessionFault::None)
        return std::nullopt;
    const std::optional<std::int64_t> recordedStart = RgdStartSeconds(header);
    const auto samplesPerBlock = static_cast<std::uint64_t>(RgdSampleLayout(header).SamplesPerBlock());
    // BlockCount is widened to 64 bits before the multiply, so a large run times samples per block
    // cannot wrap at 32 bits.
    const std::uint64_t samples = std::uint64_t{run.BlockCount} * samplesPerBlock;
    // PeriodPs is in picoseconds: 1,000,000 ps is 1e-6 s.
    const double periodSeconds = static_cast<double>(header.PeriodPs) / 1e12;

    const std::optional<std::int64_t> offset = WholeSeconds(
        static_cast<double>(std::uint64_t{run.FirstBlockNumber} * samplesPerBlock) * periodSeconds);
    double lasting = static_cast<double>(samples) * periodSeconds;
    // Example: 500 samples at 1 ms last 0.5 s, which is raised to 1 so the end differs from the
    // start. A run of 0 samples stays 0 and is refused below.
    if (lasting > 0 && lasting < 1)
        lasting = 1;
    const std::optional<std::int64_t> duration = WholeSeconds(lasting);
    if (!recordedStart || !offset || !duration || *duration == 0 || samples == 0)
        return std::nullopt;

    const std::int64_t start = *recordedStart + *offset;
    const std::int64_t end = start + *duration;
    const SessionRecord record{header.SessionId,
                               header.DeviceId,
                               static_cast<std::int64_t>(samples),
                               header.AnalogCount,
                               header.DigitalCount,
                               static_cast<double>(start) * 1e6,
                               static_cast<double>(end) * 1e6,
                               RgdSamplePeriodMicroseconds(header.PeriodPs)};
    // A start, end or period of zero is refused too, for example when the recorded start plus the
    // offset is 0.
    if (record.StartTime == 0 || record.EndTime == 0 || record.SamplePeriod == 0)
        return std::nullopt;
    return record;
}
