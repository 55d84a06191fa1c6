#pragma once

// The unit texts of the recorder's unit codes, used for channels of sessions converted without a profile.

#include <array>
#include <cstddef>
#include <string_view>

inline constexpr std::size_t kRgdUnitCount = 41;

// Indexed by RgdChannelDescriptor::UnitCode; code 0 is the empty text.
extern const std::array<std::string_view, kRgdUnitCount> g_astrUnitNames;
