#include "platform/core/WriteFaults.h"

#include <atomic>

namespace platform {

namespace {

// Writes (and renames) still to go before the first failing one; 0 when none is to fail.
std::atomic<std::uint64_t> writesBeforeFailure{0};
std::atomic<bool> writeBackFails{false};
std::atomic<bool> syncOnlyFails{false};
std::atomic<std::uint64_t> renamesBeforeFailure{0};
std::atomic<bool> unnamedTemporariesRefused{false};

// Counts one write or rename against its countdown, which stops at 1: from the count-th one on, every one
// fails. True when this one is to fail.
bool CountDown(std::atomic<std::uint64_t>& before) {
    std::uint64_t left = before.load();
    while (left > 1 && !before.compare_exchange_weak(left, left - 1)) {
    }
    return left == 1;
}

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

void FailRenamesFrom(std::uint64_t count) {
    renamesBeforeFailure = count;
}

void OfferNoUnnamedTemporaries(bool refuse) {
    unnamedTemporariesRefused = refuse;
}

void ClearWriteFaults() {
    FailWritesFrom(0);
    FailWriteBack(false);
    FailSyncOnly(false);
    FailRenamesFrom(0);
}

bool WriteFailsNow() {
    return CountDown(writesBeforeFailure);
}

bool WriteBackFailsNow() {
    return writeBackFails.load();
}

bool SyncFailsNow() {
    return writeBackFails.load() || syncOnlyFails.load();
}

bool RenameFailsNow() {
    return CountDown(renamesBeforeFailure);
}

bool UnnamedTemporariesRefused() {
    return unnamedTemporariesRefused.load();
}

} // namespace platform
