/*
 * Turns a session header and one run of its blocks into the eight display strings. The run starts
 * at the header's recorded start plus the time the samples of the blocks before it took, and ends
 * at that start plus the run's own duration. Both spans are computed in doubles from the sample
 * period in picoseconds and cut to whole seconds before they are formatted as local time. Any step
 * that cannot be represented gives nothing rather than partial rows.
 */
#include "card/ui/SessionDescription.h"

#include "card/RgdSamples.h"
#include "card/RgdTime.h"
#include "platform/core/TextFormat.h"
#include "platform/core/TimeText.h"

#include <cmath>
#include <cstdint>
#include <ctime>

namespace {

constexpr double kPicosecondsPerSecond = 1e12;
constexpr double kPicosecondsPerMicrosecond = 1e6;
// Far beyond any year a calendar can show, and well inside 64-bit seconds.
constexpr double kLongestSpanSeconds = 1e15;

// Whole seconds that samples sample periods last, truncated; nothing beyond the calendar.
std::optional<std::int64_t> SpanSeconds(double samples, std::int64_t periodPs) {
    // For example, 1,000,000 samples at 1,000,000 ps give 1e12 / 1e12 = 1 second; any fraction is
    // dropped toward zero.
    const double seconds = std::trunc(samples * static_cast<double>(periodPs) / kPicosecondsPerSecond);
    // The negated less-than also fails for NaN, so a product that is not a number gives nothing as
    // well.
    if (!(std::fabs(seconds) < kLongestSpanSeconds))
        return std::nullopt;
    return static_cast<std::int64_t>(seconds);
}

std::optional<std::string> LocalTimeText(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm fields{};
    // localtime_r fails for times the C library cannot break down, and then there is no text.
    if (!localtime_r(&time, &fields))
        return std::nullopt;
    return FormatTime("%d, %B, %Y, %X", fields);
}

} // namespace

const std::array<std::string_view, kSessionDescriptionRows> kSessionDescriptionNames = {
    "ID Сессии",        "ID Устройства",       "Кол-во аналоговых каналов", "Кол-во цифровых каналов",
    "Кол-во измерений", "Время начала сессии", "Время окончания сессии",    "Время одного измерения, мкс",
};

std::optional<SessionDescription> DescribeSession(const RgdSessionHeader& header, const SessionRun& run) {
    const std::optional<std::int64_t> recordedStart = RgdStartSeconds(header);
    if (!recordedStart)
        return std::nullopt;
    const int samplesPerBlock = RgdSampleLayout(header).SamplesPerBlock();
    // The cast comes before the multiplication, so the product is formed in 64 bits.
    const std::uint64_t samples = static_cast<std::uint64_t>(run.BlockCount) * samplesPerBlock;
    const std::optional<std::int64_t> offset =
        SpanSeconds(static_cast<double>(run.FirstBlockNumber) * samplesPerBlock, header.PeriodPs);
    const std::optional<std::int64_t> duration = SpanSeconds(static_cast<double>(samples), header.PeriodPs);
    if (!offset || !duration)
        return std::nullopt;
    const std::int64_t start = *recordedStart + *offset;
    const std::optional<std::string> startText = LocalTimeText(start);
    // The end is the start plus the truncated duration, so a run shorter than one second ends at
    // its own start second.
    const std::optional<std::string> endText = LocalTimeText(start + *duration);
    if (!startText || !endText)
        return std::nullopt;
    return SessionDescription{
        FormatText("%d", static_cast<int>(header.SessionId)),
        FormatText("%d", static_cast<int>(header.DeviceId)),
        FormatText("%d", static_cast<int>(header.AnalogCount)),
        FormatText("%d", static_cast<int>(header.DigitalCount)),
        FormatText("%llu", static_cast<unsigned long long>(samples)),
        *startText,
        *endText,
        FormatText("%0.3f", static_cast<double>(header.PeriodPs) / kPicosecondsPerMicrosecond),
    };
}
