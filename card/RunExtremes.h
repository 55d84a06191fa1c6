#pragma once

// The extremes of every channel over a stretch of samples, as the .ext summary needs them: per analog
// channel the highest and the lowest code, per byte of digital bits the bits set in any sample (the highest
// value of each bit) and the bits set in every sample (the lowest).

#include "session/samples/MinMaxPair.h"

#include <cstdint>
#include <limits>
#include <vector>

struct RunExtremes {
    RunExtremes(int analogCount, int digitalBytes)
        : Analog(analogCount), AnySet(digitalBytes), AllSet(digitalBytes) {
        Restart();
    }

    // Back to no samples: every code above the highest and below the lowest, so that the first sample sets
    // both whatever its code (even an unsigned 24-bit code above ten million).
    void Restart() {
        for (CodePair& pair : Analog)
            pair = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
        for (std::uint8_t& bits : AnySet)
            bits = 0x00;
        for (std::uint8_t& bits : AllSet)
            bits = 0xFF;
    }

    std::vector<CodePair> Analog;
    std::vector<std::uint8_t> AnySet;
    std::vector<std::uint8_t> AllSet;
};
