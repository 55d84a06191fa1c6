#pragma once

// The editable part of a label as a plain record: what the label properties dialog edits and hands back.
// A value-initialised record is the empty label: no name and every number 0.

#include "platform/core/Types.h"
#include "session/file/SessionFileFormat.h"

#include <array>
#include <string>

// Labels bind channels by channel number: analog 0..31, then digital 32..95.
inline constexpr int kLabelChannels = kAnalogSlots + kDigitalSlots;

struct LabelRecord {
    std::string Name;
    double Position = 0; // sample index, not rounded
    COLORREF Color = 0;
    // By channel number: nonzero when the channel's value box is shown.
    std::array<int, kLabelChannels> Channel{};
    // By channel number: y of the bottom of the value box in the plot's drawing coordinates.
    std::array<double, kLabelChannels> ValueY{};

    friend bool operator==(const LabelRecord&, const LabelRecord&) = default;
};
