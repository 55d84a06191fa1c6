#include "card/RgdSamples.h"
#include "card/RgdSessionHeader.h"
#include "card/format/RgdHeader.h"
#include "fwcard/CardFileWriter.h"
#include "tests/support/CardFileBuilder.h"
#include "tests/support/DemoFeeder.h"
#include "tests/support/DemoFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace demo {
namespace {

constexpr int kSampleRate = 2000; // Hz
constexpr std::uint16_t kDeviceId = 17;

// A small card as the card writer formats it: the first session count its form offers and the extended
// section it proposes for the size, a tenth of it, where firmware updates for the recorder go.
constexpr std::uint64_t kCardMegabytes = 8;
constexpr std::uint32_t kSessionCapacity = 50;
constexpr std::uint64_t kExtMegabytes = 1;

struct RecordedSession {
    std::uint16_t id;
    std::uint8_t hour;
    std::uint8_t minute;
    int seconds;
    // Seconds into the recording at which the feeder's events begin (before the motor start); a negative
    // value puts them before the recording, which then shows only the base load.
    double eventsAt;
};

constexpr RecordedSession kSessions[] = {
    {1, 8, 54, 10, -60},
    {2, 9, 12, 20, 5},
    {3, 9, 41, 60, 30},
};

// The recorder's 16-bit converter over the channel's symmetric range, in two's complement: the descriptor's
// range is kept in tenths where the range has fractions of a volt or an ampere.
struct ChannelScale {
    std::int8_t exponent;
    double gain; // value per code
};

ChannelScale ScaleOf(const InputRange& range) {
    const std::int8_t exponent = range.high >= 1000 ? 0 : -1;
    return {exponent, (range.high - range.low) / 65534};
}

RgdSessionHeader HeaderOf(const RecordedSession& session) {
    RgdSessionHeader header;
    header.SessionId = session.id;
    header.DeviceId = kDeviceId;
    header.Year = 26;
    header.Month = 12;
    header.Day = 14;
    header.Hour = session.hour;
    header.Minute = session.minute;
    header.Second = 0;
    header.PeriodPs = 1'000'000'000'000 / kSampleRate;
    const auto analog = AnalogChannels();
    const auto digital = DigitalChannels();
    header.AnalogCount = static_cast<std::uint8_t>(analog.size());
    header.DigitalCount = static_cast<std::uint8_t>(digital.size());
    for (std::size_t i = 0; i < analog.size(); ++i) {
        const InputRange& range = analog[i].range;
        const ChannelScale scale = ScaleOf(range);
        const double unit = std::pow(10.0, scale.exponent);
        const bool volts = analog[i].unit == std::string_view("В");
        // The viewer draws plus and minus a channel's nominal over the whole height of its plot: nominals a
        // little over the peaks of the base load show a converted session's curves whole.
        header.Analog[i] = {
            .UnitCode = static_cast<std::uint8_t>(volts ? 8 : 7),
            .Exponent = scale.exponent,
            .RangeHigh = static_cast<std::int16_t>(std::lround(range.high / unit)),
            .Nominal = static_cast<std::int16_t>(std::lround((volts ? 400 : 50) / unit)),
            .RangeLow = static_cast<std::int16_t>(std::lround(range.low / unit)),
            .Width = -16,
        };
        header.AnalogNames[i] = analog[i].name;
    }
    for (std::size_t j = 0; j < digital.size(); ++j)
        header.DigitalNames[j] = digital[j].shortName;
    return header;
}

testsupport::RgdSampleValues SampleOf(const RecordedSession& session, std::int64_t sample) {
    // The feeder's own time: its events begin kMotorStart after its reference.
    const double t = static_cast<double>(sample) / kSampleRate - session.eventsAt + kMotorStart;
    testsupport::RgdSampleValues values;
    const auto analog = AnalogChannels();
    for (std::size_t i = 0; i < analog.size(); ++i) {
        const ChannelScale scale = ScaleOf(analog[i].range);
        const double value = analog[i].value(analog[i].phase, t);
        const long code = std::lround(value / scale.gain) + Noise(static_cast<int>(i), sample);
        values.Codes.push_back(static_cast<std::int32_t>(std::clamp(code, -32767L, 32767L)));
    }
    const auto digital = DigitalChannels();
    for (std::size_t j = 0; j < digital.size(); ++j)
        if (digital[j].state(t))
            values.Bits |= std::uint64_t{1} << j;
    return values;
}

// The card file the card writer's format step leaves on a card with room to spare: its layout and its header
// page, every page after it zero.
testsupport::CardFileBuilder FormattedByTheCardWriter() {
    const std::uint64_t cardBytes = kCardMegabytes << 20;
    const fwcard::CardFileWriter format({kCardMegabytes, 2 * cardBytes, kSessionCapacity, kExtMegabytes});
    const RgdPage page = EncodeRgdHeader(format.Header());
    const std::optional<RgdHeader> header = DecodeRgdHeader(page.data());
    if (!header)
        throw std::runtime_error("the card writer's layout has no session table or data ring");
    return testsupport::CardFileBuilder(*header, page);
}

} // namespace

void WriteDemoCard(const std::string& path) {
    // The three sessions fill about a third of the ring of some 14,000 blocks from its start.
    testsupport::CardFileBuilder card = FormattedByTheCardWriter();
    std::uint64_t ringIndex = 0;
    for (std::uint32_t entry = 0; entry < std::size(kSessions); ++entry) {
        const RecordedSession& session = kSessions[entry];
        const RgdSessionHeader header = HeaderOf(session);
        card.SessionHeader(entry, header);
        const int perBlock = RgdSampleLayout(header).SamplesPerBlock();
        // The recorder fills whole blocks: the last one runs a little past the session's length.
        const std::int64_t samples = std::int64_t{session.seconds} * kSampleRate;
        std::vector<testsupport::RgdSampleValues> block;
        for (std::int64_t first = 0, number = 0; first < samples; first += perBlock, ++number) {
            block.clear();
            for (std::int64_t s = first; s < first + perBlock; ++s)
                block.push_back(SampleOf(session, s));
            card.Block(ringIndex++, {session.id, static_cast<std::uint32_t>(number)},
                       testsupport::PackRgdSamples(header, block));
        }
    }
    card.Write(path);
}

} // namespace demo
