#pragma once

// The rows of the session description: each parameter's name and its value as text, in the table's order.

#include "session/file/SessionFileFormat.h"

#include <array>
#include <string>

inline constexpr int kSessionInfoRows = 8;

struct SessionInfoRow {
    const char* name;
    std::string value;
};

// Counts in decimal (the sample count in all 64 bits), the start and end times as local
// "%d/%m/%Y, %H:%M:%S" of their whole seconds (empty for a time that is not finite or that no calendar
// date can show), the sample period in microseconds with two decimals; numbers in the C locale.
std::array<SessionInfoRow, kSessionInfoRows> SessionInfoRowsOf(const SessionRecord& record);
