#pragma once

// The session record of a converted session: ids, sample count, channel counts and times, from the session
// header and the run of its blocks that the survey found.

#include "card/DataFileSurvey.h"
#include "card/RgdSessionHeader.h"
#include "session/file/SessionFileFormat.h"

#include <optional>

// The run starts FirstBlockNumber blocks after the recorded start, in whole seconds (truncated); it lasts
// its blocks' samples, in whole seconds too, but at least one second when it lasts any time at all, so that
// its end differs from its start. Every product is taken in 64 bits.
//
// Nothing when the header is faulty: it breaks a validity rule, or the run gives no samples, or a time that
// is zero or too large for the seconds to be counted exactly.
std::optional<SessionRecord> ConvertedSessionRecord(const RgdSessionHeader& header, const SessionRun& run);
