#include "platform/core/FileLock.h"

#include <cerrno>
#include <thread>

#include <sys/file.h>

namespace platform {

namespace {

// Short beside the patience, so that a lock let go a moment after a refusal is taken a moment later.
constexpr std::chrono::milliseconds kPauseBetweenTries{1};

} // namespace

LockAttempt TryLockExclusive(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return {LockOutcome::Taken};
    const int error = errno;
    // An interrupted try said nothing about the lock: it is tried again like a busy one.
    if (error == EWOULDBLOCK || error == EINTR)
        return {LockOutcome::Busy};
    return {LockOutcome::Refused, error};
}

LockAttempt RetryWhileBusy(const std::function<LockAttempt()>& attempt) {
    const auto giveUp = std::chrono::steady_clock::now() + kBusyLockPatience;
    LockAttempt last = attempt();
    while (last.Outcome == LockOutcome::Busy && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(kPauseBetweenTries);
        last = attempt();
    }
    return last;
}

LockAttempt LockExclusive(int fd) {
    return RetryWhileBusy([fd] { return TryLockExclusive(fd); });
}

} // namespace platform
