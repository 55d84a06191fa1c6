#pragma once

// The demonstration's installation: a three-phase 50 Hz feeder. A motor starts on it with an asymmetric
// inrush current, an earth fault on phase A pulls its voltage down until the protection trips the breaker,
// and an automatic reclose brings the feeder back with its base load. Times are in seconds from the first
// event's reference; before and long after the events the feeder carries its base load.

#include "platform/core/Types.h"

#include <cstdint>
#include <span>

namespace demo {

// The span of the events: the motor starts kMotorStart seconds after the reference, the breaker is back
// by kEventsEnd.
inline constexpr double kMotorStart = 0.8;
inline constexpr double kEventsEnd = 3.4;

// A 16-bit ADC over a symmetric range.
struct InputRange {
    double low;
    double high;
};

struct AnalogChannel {
    const char* name;
    const char* unit;
    COLORREF colour;
    double kSeek; // where its zero lies, as a fraction of the plot's height from the top
    InputRange range;
    double (*value)(int phase, double t);
    int phase;
};

struct DigitalChannel {
    const char* name;
    const char* shortName; // at most 16 characters, as the recorder's channel names
    COLORREF colour;
    double kSeek;
    bool (*state)(double t);
};

// Three voltages (V), then three currents (A); the breaker, the motor's contactor, the trip and the reclose
// command.
std::span<const AnalogChannel> AnalogChannels();
std::span<const DigitalChannel> DigitalChannels();

// A few codes of converter noise, the same at every run.
std::int32_t Noise(int channel, std::int64_t sample);

} // namespace demo
