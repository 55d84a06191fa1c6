#pragma once

// The exclusive lock that keeps every other writer off a file: an flock, which belongs to the open file
// description.
//
// A lock let go by close() can stay taken for a moment after it: whatever lists a process's open files
// through /proc/<pid>/fd (process monitors, tools that list open files) holds a reference to the open file
// description while it looks, and the lock goes only with the last reference. So a refused lock is tried
// again for a short while before the file counts as busy.

#include <chrono>
#include <functional>

namespace platform {

enum class LockOutcome {
    Taken,
    // Another open of the file holds the lock.
    Busy,
    // Refused for good: by the system for a reason of its own (Error), or by the caller's own rule (Error 0).
    Refused,
};

struct LockAttempt {
    LockOutcome Outcome = LockOutcome::Refused;
    // The errno of a refusal by the system; 0 otherwise.
    int Error = 0;
};

// How long a lock that is busy is tried again before the file counts as busy: far longer than a look at a
// process's open files keeps a released lock, far shorter than anyone waits for an open.
inline constexpr std::chrono::milliseconds kBusyLockPatience{100};

// One try at the exclusive lock of the open file fd, without waiting.
LockAttempt TryLockExclusive(int fd);

// Makes attempt until it answers other than Busy, or until kBusyLockPatience has passed since the first
// try, sleeping a little between tries; answers the last attempt. The caller makes each try under whatever
// guard it needs, and holds none between them.
LockAttempt RetryWhileBusy(const std::function<LockAttempt()>& attempt);

// Takes the exclusive lock of fd, trying again while it is busy (RetryWhileBusy).
LockAttempt LockExclusive(int fd);

} // namespace platform
