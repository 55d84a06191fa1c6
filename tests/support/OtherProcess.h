#pragma once

// Checks a test makes from a process other than its own: another program's attempt to take a file, and what
// an ordinary user may do with files that root could write regardless of their modes.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

namespace testsupport {

// Whether another process that opens the file at path is refused its exclusive lock.
bool LockRefusedToAnotherProcess(const std::string& path);

// Runs body as an ordinary user and hands back what it returns (0 .. 254): in this process when the tests do
// not run as root, else in a child process that has given up root first. Nothing when the child could not
// give up root or did not end normally. The files body uses must be reachable by any user.
std::optional<int> RunAsOrdinaryUser(const std::function<int()>& body);

// Runs start in a child process and kills the child (SIGKILL) once start has returned true, while it waits
// with everything it made still open, as a program killed in the middle of its work is. False when start
// failed or the child could not be started.
bool KilledAfter(const std::function<bool()>& start);

// A child process that holds an flock on a file, as another program would, until it is released or the test
// ends, or only for a while, as a look at this program's open files would.
class LockingChild {
public:
    // Returns once the child holds the lock, or failed to take it. The child lets go once holdFor has passed
    // (without it, never of itself), or earlier when released.
    explicit LockingChild(const std::string& path,
                          std::optional<std::chrono::milliseconds> holdFor = std::nullopt);
    ~LockingChild() { Release(); }
    LockingChild(const LockingChild&) = delete;
    LockingChild& operator=(const LockingChild&) = delete;

    bool Locked() const { return m_locked; }
    // Lets go now, and waits until the lock is gone.
    void Release();

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_locked = false;
};

} // namespace testsupport
