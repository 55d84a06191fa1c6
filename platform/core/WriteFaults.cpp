#include "platform/core/WriteFaults.h"

#include <atomic>

namespace platform {

namespace {

// Writes still to go before the first failing one; 0 when no write is to fail.
std::atomic<std::uint64_t> writesBeforeFailure{0};
std::atomic<bool> writeBackFails{false};
std::atomic<bool> syncOnlyFails{false};

} // namespace

void FailWritesFrom(std::uint64_t count) {
    writesBeforeFailure = count;
}

void FailWriteBack(bool fail) {
    writeBackFails = fail;
}

void FailSyncOnly(bool fail) {
    syncOnlyFails = fail;
}

void ClearWriteFaults() {
    FailWritesFrom(0);
    FailWriteBack(false);
    FailSyncOnly(false);
}

bool WriteFailsNow() {
    std::uint64_t left = writesBeforeFailure.load();
    // Counts down to 1 and stays there: from the count-th write on, every write fails.
    while (left > 1 && !writesBeforeFailure.compare_exchange_weak(left, left - 1)) {
    }
    return left == 1;
}

bool WriteBackFailsNow() {
    return writeBackFails.load();
}

bool SyncFailsNow() {
    return writeBackFails.load() || syncOnlyFails.load();
}

} // namespace platform
