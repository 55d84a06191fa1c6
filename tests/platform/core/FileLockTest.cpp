#include "platform/core/FileLock.h"

#include "tests/support/OtherProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using platform::LockAttempt;
using platform::LockOutcome;

class FileLockTest : public ::testing::Test {
protected:
    ~FileLockTest() override {
        if (m_fd >= 0)
            close(m_fd);
    }

    testsupport::TempDir m_dir;
    std::string m_path = m_dir.File("data.rgd");
    int m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
};

// Another open lets go of the lock a moment after ours is first refused (a look at the open files of the
// program that closed it keeps it that long), or holds on to it.
TEST_F(FileLockTest, ALockLetGoWithinAMomentIsTakenOneHeldOnIsBusy) {
    struct Case {
        std::chrono::milliseconds heldFor;
        LockOutcome outcome;
    };
    const Case cases[] = {{0ms, LockOutcome::Taken}, {20ms, LockOutcome::Taken}, {1s, LockOutcome::Busy}};
    ASSERT_GE(m_fd, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldFor.count());
        testsupport::LockingChild other(m_path, c.heldFor);
        ASSERT_TRUE(other.Locked());
        EXPECT_EQ(platform::LockExclusive(m_fd).Outcome, c.outcome);
        other.Release();
        // Let go again for the next case: the lock stays with this open until it is unlocked or closed.
        close(m_fd);
        m_fd = open(m_path.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(m_fd, 0);
    }
}

// Two other programs hold a file each at once; the first let go while the second still holds its file no
// longer holds its own (the second was started with a copy of the first one's release pipe).
TEST_F(FileLockTest, AnotherProgramReleasedLetsGoWhileASecondStillHoldsItsFile) {
    const std::string second = m_dir.File("second.rgd");
    close(open(second.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    testsupport::LockingChild first(m_path);
    testsupport::LockingChild other(second);
    ASSERT_TRUE(first.Locked());
    ASSERT_TRUE(other.Locked());
    first.Release();
    EXPECT_FALSE(testsupport::LockRefusedToAnotherProcess(m_path));
    EXPECT_TRUE(testsupport::LockRefusedToAnotherProcess(second));
}

TEST_F(FileLockTest, ARefusalForAnotherReasonIsNotRetriedAndTellsItsReason) {
    const int closed = dup(m_fd);
    close(closed);
    int tries = 0;
    const LockAttempt attempt = platform::RetryWhileBusy([&] {
        ++tries;
        return platform::TryLockExclusive(closed);
    });
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(attempt.Outcome, LockOutcome::Refused);
    EXPECT_EQ(attempt.Error, EBADF);
}

TEST_F(FileLockTest, ABusyLockIsTriedAgainUntilItIsFree) {
    int tries = 0;
    const LockAttempt attempt = platform::RetryWhileBusy(
        [&] { return ++tries < 5 ? LockAttempt{LockOutcome::Busy} : LockAttempt{LockOutcome::Taken}; });
    EXPECT_EQ(tries, 5);
    EXPECT_EQ(attempt.Outcome, LockOutcome::Taken);
}

} // namespace
