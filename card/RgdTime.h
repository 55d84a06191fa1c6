#pragma once

// Times of a recorded session as the session files hold them: double microseconds, the start counted from
// 1970-01-01 00:00:00 through the local-time calendar conversion of the recorder's date and time.

#include "card/RgdSessionHeader.h"

#include <cstdint>
#include <optional>

// True when the date exists in the calendar (no 30th of February, 29th of February only in leap years).
bool IsRealRgdDate(int year, int month, int day);

// The session start in seconds, or nothing when the six date and time bytes are not a real local time: a
// field out of its range, a date that does not exist, or a time the calendar conversion would move (as in
// a daylight-saving gap). Nothing is ever normalised into a neighbouring day.
std::optional<std::int64_t> RgdStartSeconds(const RgdSessionHeader& header);

double RgdSamplePeriodMicroseconds(std::int64_t periodPs);
// The start of block blockNumber: that many blocks of samplesPerBlock sample periods after the session
// start.
double RgdBlockStartTime(double sessionStartMicroseconds, double periodMicroseconds,
                         std::uint32_t blockNumber, int samplesPerBlock);
