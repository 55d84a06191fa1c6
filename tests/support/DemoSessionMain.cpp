// Writes a session to look at in the viewer: four seconds of a three-phase 50 Hz feeder recorded at 5 kHz.
// A motor starts on the feeder with an asymmetric inrush current, an earth fault on phase A pulls its voltage
// down until the protection trips the breaker, and an automatic reclose brings the feeder back with its base
// load.
//
//   tavik_demo_session <folder>    writes <folder>/demo.gv and its .ext, prints the path of the .gv
//   tavik_demo_session --help      prints how to use it

#include "session/SessionFileFormat.h"
#include "tests/support/SessionPairWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>
#include <string_view>

namespace {

constexpr int kSampleRate = 5000; // Hz
constexpr std::int64_t kSampleCount = 4 * kSampleRate;
constexpr double kMainsFrequency = 50; // Hz
constexpr double kPi = std::numbers::pi;
constexpr double kSqrt2 = std::numbers::sqrt2;

// What happens on the feeder, in seconds from the start of the recording.
constexpr double kMotorStart = 0.8;
constexpr double kFault = 2.405; // near the voltage peak of phase A, as earth faults mostly begin
constexpr double kTripCommand = 2.48;
constexpr double kBreakerOpens = 2.54; // the motor's contactor drops out with it
constexpr double kTripReset = 2.6;
constexpr double kRecloseCommand = 3.3;
constexpr double kBreakerCloses = 3.36;
constexpr double kRecloseReset = 3.4;

bool BreakerClosed(double t) {
    return t < kBreakerOpens || t >= kBreakerCloses;
}
bool MotorRunning(double t) {
    return t >= kMotorStart && t < kBreakerOpens;
}
bool FaultPresent(double t) {
    return t >= kFault && t < kBreakerOpens;
}
bool TripCommand(double t) {
    return t >= kTripCommand && t < kTripReset;
}
bool RecloseCommand(double t) {
    return t >= kRecloseCommand && t < kRecloseReset;
}

// The phase angle of phase 0 (A), 1 (B) or 2 (C) at time t.
double PhaseAngle(int phase, double t) {
    return 2 * kPi * kMainsFrequency * t - phase * 2 * kPi / 3;
}

double Radians(double degrees) {
    return degrees * kPi / 180;
}

double Voltage(int phase, double t) {
    double amplitude = 230 * kSqrt2;
    if (FaultPresent(t))
        amplitude *= phase == 0 ? 0.55 : 1.06;
    const double angle = PhaseAngle(phase, t);
    return amplitude * (std::sin(angle) + 0.02 * std::sin(5 * angle));
}

// A current switched on at time `since` into an inductive circuit: its sine lags the voltage by `lag` and
// starts from zero through an offset that dies away with the circuit's time constant `decay`.
double SwitchedCurrent(int phase, double t, double since, double peak, double lag, double decay) {
    const double offset = std::sin(PhaseAngle(phase, since) - lag) * std::exp(-(t - since) / decay);
    return peak * (std::sin(PhaseAngle(phase, t) - lag) - offset);
}

double Current(int phase, double t) {
    if (!BreakerClosed(t))
        return 0;
    double current = 4 * kSqrt2 * std::sin(PhaseAngle(phase, t) - Radians(25));
    if (MotorRunning(t)) {
        // Three times the running current at the start, settling within a second.
        const double rms = 10 * (1 + 2 * std::exp(-(t - kMotorStart) / 0.3));
        current += SwitchedCurrent(phase, t, kMotorStart, rms * kSqrt2, Radians(30), 0.08);
    }
    if (phase == 0 && FaultPresent(t))
        current += SwitchedCurrent(phase, t, kFault, 25 * kSqrt2, Radians(75), 0.03);
    return current;
}

// A 16-bit ADC over a symmetric range, calibrated as conversion does it: value = Gain x code + Offset.
struct InputRange {
    double low;
    double high;

    double Gain() const { return (high - low) / 65535; }
    double Offset() const { return low; }
    std::int32_t Code(double value) const {
        return static_cast<std::int32_t>(std::clamp(std::lround((value - Offset()) / Gain()), 0L, 65535L));
    }
};

// A few codes of converter noise, the same at every run.
std::int32_t Noise(int channel, std::int64_t sample) {
    std::uint64_t x =
        static_cast<std::uint64_t>(sample) * 0x9E3779B97F4A7C15u + static_cast<std::uint64_t>(channel);
    x = (x ^ (x >> 31)) * 0xBF58476D1CE4E5B9u;
    x ^= x >> 29;
    return static_cast<std::int32_t>(x % 7) - 3;
}

struct AnalogChannel {
    const char* name;
    const char* unit;
    COLORREF colour;
    double kSeek; // where its zero lies, as a fraction of the plot's height from the top
    InputRange range;
    double (*value)(int phase, double t);
    int phase;
};

constexpr InputRange kVoltageRange{-1000, 1000}; // V
constexpr InputRange kCurrentRange{-200, 200};   // A

// The voltages share the upper third of the plot, the currents the middle below them; phase colours as on
// the switchboard, lighter for the currents.
const AnalogChannel kAnalogChannels[] = {
    {"Ua", "В", RGB(255, 220, 0), 0.19, kVoltageRange, Voltage, 0},
    {"Ub", "В", RGB(0, 200, 0), 0.19, kVoltageRange, Voltage, 1},
    {"Uc", "В", RGB(230, 40, 40), 0.19, kVoltageRange, Voltage, 2},
    {"Ia", "А", RGB(255, 150, 0), 0.58, kCurrentRange, Current, 0},
    {"Ib", "А", RGB(120, 255, 160), 0.58, kCurrentRange, Current, 1},
    {"Ic", "А", RGB(255, 120, 200), 0.58, kCurrentRange, Current, 2},
};

struct DigitalChannel {
    const char* name;
    COLORREF colour;
    double kSeek;
    bool (*state)(double t);
};

// Stacked near the bottom of the plot; a set line stands Gain x KY x height / 2 above its low level.
constexpr double kDigitalGain = 0.06;
const DigitalChannel kDigitalChannels[] = {
    {"Выключатель Q1 включён", RGB(0, 200, 255), 0.83, BreakerClosed},
    {"Пускатель К1 включён", RGB(230, 230, 230), 0.87, MotorRunning},
    {"Срабатывание защиты", RGB(255, 0, 255), 0.91, TripCommand},
    {"Команда АПВ", RGB(100, 150, 255), 0.95, RecloseCommand},
};

constexpr int kAnalogCount = static_cast<int>(std::size(kAnalogChannels));
constexpr int kDigitalCount = static_cast<int>(std::size(kDigitalChannels));

double TimeOf(std::int64_t sample) {
    return static_cast<double>(sample) / kSampleRate;
}

void FillChannelTables(AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
    for (int i = 0; i < kAnalogCount; ++i) {
        const AnalogChannel& channel = kAnalogChannels[i];
        analog.LineWidth[i] = 1;
        analog.LineType[i] = 0;
        analog.Color[i] = static_cast<std::int32_t>(channel.colour);
        analog.KY[i] = 1;
        analog.KSeek[i] = channel.kSeek;
        analog.Visible[i] = 1;
        analog.Nominal[i] = channel.range.high;
        analog.Gain[i] = channel.range.Gain();
        analog.Offset[i] = channel.range.Offset();
        WriteTextField(analog.Name[i], channel.name);
        WriteTextField(analog.Unit[i], channel.unit);
    }
    for (int j = 0; j < kDigitalCount; ++j) {
        const DigitalChannel& channel = kDigitalChannels[j];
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
    start.tm_isdst = -1;
    return static_cast<double>(std::mktime(&start)) * 1e6;
}

testsupport::SessionPairRecipe DemoRecipe() {
    testsupport::SessionPairRecipe recipe;
    recipe.version = kGv3x;
    recipe.analogCount = kAnalogCount;
    recipe.digitalCount = kDigitalCount;
    recipe.sampleCount = kSampleCount;
    recipe.sessionId = 1;
    recipe.deviceId = 17;
    recipe.startTime = StartTimeMicroseconds();
    recipe.samplePeriod = 1e6 / kSampleRate;
    recipe.code = [](int channel, std::int64_t sample) {
        const AnalogChannel& analog = kAnalogChannels[channel];
        const double value = analog.value(analog.phase, TimeOf(sample));
        return analog.range.Code(value + Noise(channel, sample) * analog.range.Gain());
    };
    recipe.bit = [](int channel, std::int64_t sample) {
        return kDigitalChannels[channel].state(TimeOf(sample));
    };
    recipe.settings = FillChannelTables;
    return recipe;
}

void PrintUsage(std::ostream& out, const char* program) {
    out << "usage: " << program << " <folder>\n"
        << "Writes a demonstration session <folder>/demo.gv with its .ext and prints its path.\n"
        << "A folder whose name starts with '-' is given as ./-name.\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        PrintUsage(std::cout, argv[0]);
        return 0;
    }
    // An option it does not know is refused rather than taken for the name of a folder to make.
    if (argc != 2 || argv[1][0] == '-') {
        PrintUsage(std::cerr, argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        const std::string gvPath = (folder / "demo.gv").string();
        testsupport::WriteSessionPair(gvPath, DemoRecipe());
        std::cout << gvPath << '\n';
        return 0;
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << error.what() << '\n';
        return 1;
    }
}
