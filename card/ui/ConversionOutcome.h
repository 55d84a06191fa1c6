#pragma once

// What the conversion dialog tells the user when a survey or a conversion ends, and which session file it
// hands back to be opened.

#include "platform/core/Types.h"

#include <cstdint>
#include <span>
#include <string>

// A message box's text and its MB_* type.
struct DialogMessage {
    std::string Text;
    UINT Type = 0;

    friend bool operator==(const DialogMessage&, const DialogMessage&) = default;
};

// Shows message in a message box.
void ShowMessage(const DialogMessage& message);

// A survey that ended with a failure code (UM_INDEX_DONE's lParam, not 0).
DialogMessage SurveyFailureMessage(LPARAM result);
// A survey that found no session to list.
DialogMessage NoSessionsMessage();
// A conversion that ended (UM_CONVERT_DONE): its result and the number of missing blocks filled. A run that
// handled every session names those it left without their files (as the list names them) after the count,
// with a warning.
DialogMessage ConversionResultMessage(LPARAM result, WPARAM missingBlocks,
                                      std::span<const std::string> unwrittenSessions = {});

// The .gv written for the session to open after a successful conversion, empty for none: in the quick
// conversion the last session listed, unless it is marked for a text table; otherwise, when the user asked to
// open the last session, the last session converted this time that is not marked for a text table. Converted
// means nonzero in converted: selected and written. A session left out of the run or left unwritten is never
// handed back: its file may not exist, or hold an older conversion.
std::string ResultSessionName(bool quick, bool openLastSession, std::span<const std::string> names,
                              std::span<const std::int32_t> textFlags,
                              std::span<const std::int32_t> converted);
