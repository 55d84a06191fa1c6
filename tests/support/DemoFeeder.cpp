#include "tests/support/DemoFeeder.h"

#include <cmath>
#include <numbers>

namespace demo {
namespace {

constexpr double kMainsFrequency = 50; // Hz
constexpr double kPi = std::numbers::pi;
constexpr double kSqrt2 = std::numbers::sqrt2;

// What happens on the feeder after the reference.
constexpr double kFault = 2.405; // near the voltage peak of phase A, as earth faults mostly begin
constexpr double kTripCommand = 2.48;
constexpr double kBreakerOpens = 2.54; // the motor's contactor drops out with it
constexpr double kTripReset = 2.6;
constexpr double kRecloseCommand = 3.3;
constexpr double kBreakerCloses = 3.36;
static_assert(kEventsEnd == 3.4);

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
    return t >= kRecloseCommand && t < kEventsEnd;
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

constexpr InputRange kVoltageRange{-1000, 1000}; // V
constexpr InputRange kCurrentRange{-200, 200};   // A

// The voltages share the upper third of the plot, the currents the middle below them; phase colours as on
// the switchboard, lighter for the currents.
constexpr AnalogChannel kAnalogChannels[] = {
    {"Ua", "В", RGB(255, 220, 0), 0.19, kVoltageRange, Voltage, 0},
    {"Ub", "В", RGB(0, 200, 0), 0.19, kVoltageRange, Voltage, 1},
    {"Uc", "В", RGB(230, 40, 40), 0.19, kVoltageRange, Voltage, 2},
    {"Ia", "А", RGB(255, 150, 0), 0.58, kCurrentRange, Current, 0},
    {"Ib", "А", RGB(120, 255, 160), 0.58, kCurrentRange, Current, 1},
    {"Ic", "А", RGB(255, 120, 200), 0.58, kCurrentRange, Current, 2},
};

// Stacked near the bottom of the plot.
constexpr DigitalChannel kDigitalChannels[] = {
    {"Выключатель Q1 включён", "Q1 включён", RGB(0, 200, 255), 0.83, BreakerClosed},
    {"Пускатель К1 включён", "К1 включён", RGB(230, 230, 230), 0.87, MotorRunning},
    {"Срабатывание защиты", "Защита", RGB(255, 0, 255), 0.91, TripCommand},
    {"Команда АПВ", "АПВ", RGB(100, 150, 255), 0.95, RecloseCommand},
};

} // namespace

std::span<const AnalogChannel> AnalogChannels() {
    return kAnalogChannels;
}

std::span<const DigitalChannel> DigitalChannels() {
    return kDigitalChannels;
}

std::int32_t Noise(int channel, std::int64_t sample) {
    std::uint64_t x =
        static_cast<std::uint64_t>(sample) * 0x9E3779B97F4A7C15u + static_cast<std::uint64_t>(channel);
    x = (x ^ (x >> 31)) * 0xBF58476D1CE4E5B9u;
    x ^= x >> 29;
    return static_cast<std::int32_t>(x % 7) - 3;
}

} // namespace demo
