#pragma once

// The ways a card fails the writer of a fresh card file (card/format/FreshCardFileWriter.h), for its tests.
// The header page goes first, so a file that failed part way would pass for a card file with pages missing;
// and a card that fails to take the pages may say so only when it is asked to hold them.

#include "platform/core/WriteFaults.h"

namespace testsupport {

struct CardWriteFault {
    const char* what;
    void (*fault)();
};

inline constexpr CardWriteFault kCardWriteFaults[] = {
    {"the header page refused", [] { platform::FailWritesFrom(1); }},
    {"the zero pages refused part way", [] { platform::FailWritesFrom(3); }},
    {"the write-back lost", [] { platform::FailWriteBack(true); }},
    {"the write-back lost, told only by a sync", [] { platform::FailSyncOnly(true); }},
};

// Lets every write through again when it goes, however the test ends.
struct WriteFaultsCleared {
    WriteFaultsCleared() = default;
    ~WriteFaultsCleared() { platform::ClearWriteFaults(); }
    WriteFaultsCleared(const WriteFaultsCleared&) = delete;
    WriteFaultsCleared& operator=(const WriteFaultsCleared&) = delete;
};

} // namespace testsupport
