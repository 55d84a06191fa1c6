/*
 * Writes the demonstration session of the feeder in DemoFeeder.h: four seconds at 5 kHz, stored as
 * a GV_3X pair through WriteSessionPair. The recipe's code callback evaluates an analog channel's
 * value function at the sample's time, adds a few codes of noise and quantises the result into the
 * channel's 16-bit range. The bit callback asks a signal's state function. FillChannelTables fills
 * the display settings from the same channel tables, so the Gain and Offset stored for each
 * channel are exactly the ones used to make its codes.
 */
#include "session/file/SessionFileFormat.h"
#include "tests/support/DemoFeeder.h"
#include "tests/support/DemoFiles.h"
#include "tests/support/SessionPairWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace demo {
namespace {

constexpr int kSampleRate = 5000; // Hz
// 20000 samples: sample 0 lies at t = 0 and the last, sample 19999, at 3.9998 s.
constexpr std::int64_t kSampleCount = 4 * kSampleRate;

// The 16-bit ADC as the session stores it: value = Gain x code + Offset, codes 0 to 65535.
double Gain(const InputRange& range) {
    return (range.high - range.low) / 65535;
}
std::int32_t Code(const InputRange& range, double value) {
    // Rounds to the nearest code and clamps to 0..65535. With the range -1000..1000 a value of
    // 1000 gives 65535, and any value beyond the range pins at an end code instead of wrapping.
    return static_cast<std::int32_t>(std::clamp(std::lround((value - range.low) / Gain(range)), 0L, 65535L));
}

double TimeOf(std::int64_t sample) {
    return static_cast<double>(sample) / kSampleRate;
}

// A set line stands Gain x KY x height / 2 above its low level.
constexpr double kDigitalGain = 0.06;

void FillChannelTables(AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
    for (int i = 0; i < static_cast<int>(AnalogChannels().size()); ++i) {
        const AnalogChannel& channel = AnalogChannels()[i];
        analog.LineWidth[i] = 1;
        analog.LineType[i] = 0;
        analog.Color[i] = static_cast<std::int32_t>(channel.colour);
        analog.KY[i] = 1;
        analog.KSeek[i] = channel.kSeek;
        analog.Visible[i] = 1;
        // Nominal takes the top of the input range.
        analog.Nominal[i] = channel.range.high;
        analog.Gain[i] = Gain(channel.range);
        analog.Offset[i] = channel.range.low;
        WriteTextField(analog.Name[i], channel.name);
        WriteTextField(analog.Unit[i], channel.unit);
    }
    for (int j = 0; j < static_cast<int>(DigitalChannels().size()); ++j) {
        const DigitalChannel& channel = DigitalChannels()[j];
        digital.LineWidth[j] = 1;
        digital.LineType[j] = 0;
        digital.Color[j] = static_cast<std::int32_t>(channel.colour);
        digital.KY[j] = 1;
        digital.KSeek[j] = channel.kSeek;
        digital.Visible[j] = 1;
        digital.Gain[j] = kDigitalGain;
        WriteTextField(digital.Name[j], channel.name);
    }
}

// A morning in spring, in the local time of the machine, as the recorder's clock would have it.
double StartTimeMicroseconds() {
    std::tm start{};
    start.tm_year = 2024 - 1900;
    start.tm_mon = 5 - 1;
    start.tm_mday = 14;
    start.tm_hour = 9;
    start.tm_min = 41;
    start.tm_sec = 27;
    // A tm_isdst of -1 leaves mktime to decide whether summer time applies, so the fields above
    // are read as local wall-clock time.
    start.tm_isdst = -1;
    return static_cast<double>(std::mktime(&start)) * 1e6;
}

} // namespace

void WriteDemoSession(const std::string& gvPath) {
    testsupport::SessionPairRecipe recipe;
    recipe.version = kGv3x;
    recipe.analogCount = static_cast<int>(AnalogChannels().size());
    recipe.digitalCount = static_cast<int>(DigitalChannels().size());
    recipe.sampleCount = kSampleCount;
    recipe.sessionId = 1;
    recipe.deviceId = 17;
    recipe.startTime = StartTimeMicroseconds();
    // In microseconds, as startTime is: 200 for 5 kHz.
    recipe.samplePeriod = 1e6 / kSampleRate;
    recipe.code = [](int channel, std::int64_t sample) {
        const AnalogChannel& analog = AnalogChannels()[channel];
        const double value = analog.value(analog.phase, TimeOf(sample));
        // The noise is scaled by Gain so that it adds whole codes, and it is added before the
        // clamp, so it cannot push a code out of 0..65535.
        return Code(analog.range, value + Noise(channel, sample) * Gain(analog.range));
    };
    recipe.bit = [](int channel, std::int64_t sample) {
        return DigitalChannels()[channel].state(TimeOf(sample));
    };
    recipe.settings = FillChannelTables;
    testsupport::WriteSessionPair(gvPath, recipe);
}

} // namespace demo
