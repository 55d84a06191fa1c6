#pragma once

// The eight rows that describe a recorded session in the conversion dialog: who recorded it, its channels
// and samples, when it started and ended, and its sample period.

#include "card/DataFileSurvey.h"
#include "card/RgdSessionHeader.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kSessionDescriptionRows = 8;

using SessionDescription = std::array<std::string, kSessionDescriptionRows>;

// The rows' names, in order.
extern const std::array<std::string_view, kSessionDescriptionRows> kSessionDescriptionNames;

// The rows' values for the session's header and run: its id, the device's id, the analog and digital channel
// counts, the sample count of the run, the local start and end of the run ("14, March, 2011, 10:20:30"), and
// the sample period in microseconds with three decimals. A header whose channels give no sample layout has
// no samples, and its run no length. Nothing when the recorded date and time are not a real local time, or
// the run's times lie beyond the calendar.
std::optional<SessionDescription> DescribeSession(const RgdSessionHeader& header, const SessionRun& run);
