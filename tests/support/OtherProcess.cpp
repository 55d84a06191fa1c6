#include "tests/support/OtherProcess.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The exit status of a child process running body, nothing when it did not end normally. The child leaves
// through _exit, so nothing of the test's own state (its buffers, its test results) is run down twice.
std::optional<int> ExitStatusOfChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace

bool LockRefusedToAnotherProcess(const std::string& path) {
    enum { kLocked, kRefused };
    const std::optional<int> status = ExitStatusOfChild([&path] {
        // A new open of its own: the lock goes with the open, and the child's copies of the test's
        // descriptors would share the test's locks.
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        return fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? kLocked : kRefused;
    });
    return status == kRefused;
}

std::optional<int> RunAsOrdinaryUser(const std::function<int()>& body) {
    if (geteuid() != 0)
        return body() & 0xff;
    constexpr int kStillRoot = 255;
    const std::optional<int> status = ExitStatusOfChild([&body] {
        constexpr uid_t kNobody = 65534;
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
            return kStillRoot;
        return body();
    });
    if (status == kStillRoot)
        return std::nullopt;
    return status;
}

bool KilledAfter(const std::function<bool()>& start) {
    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(started[0]);
        // Whatever start made stays as it is until the kill: nothing of it is run down.
        const char status = start() ? 'S' : 'E';
        if (write(started[1], &status, 1) == 1)
            pause();
        _exit(0);
    }
    close(started[1]);
    char status = 'E';
    const bool ready = child > 0 && read(started[0], &status, 1) == 1 && status == 'S';
    close(started[0]);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return ready;
}

namespace {

// Above every descriptor a test has open.
constexpr int kDescriptorsClosedInChild = 1024;

} // namespace

LockingChild::LockingChild(const std::string& path, std::optional<std::chrono::milliseconds> holdFor) {
    int ready[2];
    int release[2];
    if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(release, O_CLOEXEC) != 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        // The child keeps its own two ends alone: a copy of another child's release end would keep that child
        // from seeing its release, the end of file, until this one ends too.
        for (int fd = 3; fd < kDescriptorsClosedInChild; ++fd)
            if (fd != ready[1] && fd != release[0])
                close(fd);
        const int fd = open(path.c_str(), O_RDONLY);
        const char status = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'L' : 'E';
        if (write(ready[1], &status, 1) == 1) {
            // Returns at end of file, when the parent released the child or is gone, or once holdFor has
            // passed.
            pollfd released{release[0], POLLIN, 0};
            const int timeout = holdFor ? static_cast<int>(holdFor->count()) : -1;
            while (poll(&released, 1, timeout) < 0 && errno == EINTR) {
            }
        }
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    m_release = release[1];
    char status = 'E';
    m_locked = m_pid > 0 && read(ready[0], &status, 1) == 1 && status == 'L';
    close(ready[0]);
}

void LockingChild::Release() {
    if (m_release >= 0)
        close(m_release);
    m_release = -1;
    if (m_pid > 0)
        waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

} // namespace testsupport
