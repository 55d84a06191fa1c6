/*
 * Tests that a worker reports it is still running while the handler of its job's final message
 * runs, and refuses a second Start meanwhile. The fixture installs a queue delivery, so messages
 * the worker sends to the dialog wait until this thread pumps them. A job passed to Start is owned
 * by the worker and freed once RunJob returns, after its message was answered. Join, and the
 * worker's destructor, wait for a running worker, and Join does nothing when none runs.
 */
#include "platform/core/WorkerThread.h"

#include "platform/core/MessageTarget.h"
#include "tests/support/QueueMessageDelivery.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr UINT UM_JOB_DONE = WM_USER + 1;

// Stands in for a dialog: in the handler of its worker's final message it asks whether the worker still runs
// and tries to start the next job at once.
class JobDialog : public CMessageTarget {
public:
    explicit JobDialog(platform::WorkerThread& worker) : m_worker(worker) {}

    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnMessage<UM_JOB_DONE, &JobDialog::OnJobDone>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

    int DoneCount = 0;
    std::optional<bool> RunningInFinalHandler;
    std::optional<bool> RestartedInFinalHandler;

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    // Runs on the pumping thread while the worker is still inside SendMessage, so IsRunning should
    // be true and Start should be refused.
    LRESULT OnJobDone(WPARAM, LPARAM) {
        ++DoneCount;
        RunningInFinalHandler = m_worker.IsRunning();
        RestartedInFinalHandler = m_worker.Start([] {});
        return 0;
    }

    platform::WorkerThread& m_worker;
};

// A job as the workers take theirs: owned by the worker, freed when it returns.
struct Job {
    Job(CMessageTarget& dialog, std::atomic<int>& freed) : Dialog(dialog), Freed(freed) {}
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job() { ++Freed; }

    CMessageTarget& Dialog;
    std::atomic<int>& Freed;
};

// Takes ownership of the job, so ~Job counts it in Freed only when this function returns, after
// the dialog has answered.
int RunJob(std::unique_ptr<Job> job) {
    job->Dialog.SendMessage(UM_JOB_DONE);
    return 0;
}

class WorkerThreadTest : public ::testing::Test {
protected:
    WorkerThreadTest() { InstallMessageDelivery(&m_delivery); }
    ~WorkerThreadTest() override { InstallMessageDelivery(nullptr); }

    // ASSERT_TRUE here ends only this helper on failure, not the calling test.
    void StartJob() { ASSERT_TRUE(m_worker.Start(RunJob, std::make_unique<Job>(m_dialog, m_freed))); }

    // Answers the dialog's messages on this thread until the final one has been handled count times.
    void PumpUntilDone(int count) {
        // When WaitUntilQueued reports false, the loop ends and the assertion below reports the
        // missing message instead of waiting forever.
        while (m_dialog.DoneCount < count && m_delivery.WaitUntilQueued(1))
            m_delivery.Pump();
        ASSERT_EQ(m_dialog.DoneCount, count) << "the worker never sent its final message";
    }

    testsupport::QueueMessageDelivery m_delivery;
    platform::WorkerThread m_worker;
    // Declared after m_worker so the reference binds to an already constructed worker.
    JobDialog m_dialog{m_worker};
    std::atomic<int> m_freed = 0;
};

TEST_F(WorkerThreadTest, StillRunsWhileItsFinalMessageIsHandledAndIsJoinedAfter) {
    StartJob();
    PumpUntilDone(1);
    EXPECT_EQ(m_dialog.RunningInFinalHandler, true);
    EXPECT_EQ(m_dialog.RestartedInFinalHandler, false) << "no second worker while the first one runs";

    m_worker.Join();
    EXPECT_FALSE(m_worker.IsRunning());
    EXPECT_EQ(m_freed, 1) << "the job is freed when the worker returns";
}

TEST_F(WorkerThreadTest, ANewJobStartsOnceThePreviousWorkerHasReturned) {
    StartJob();
    PumpUntilDone(1);
    // Spins until the first worker has returned; a Start before that would be refused.
    while (m_worker.IsRunning())
        std::this_thread::yield();

    StartJob();
    PumpUntilDone(2);
    // The second handler overwrote both fields, so this checks the second worker.
    EXPECT_EQ(m_dialog.RunningInFinalHandler, true);
    m_worker.Join();
    EXPECT_EQ(m_freed, 2);
}

TEST(WorkerThread, JoiningWithoutAWorkerDoesNothingAndDestructionWaitsForTheWorker) {
    std::atomic<bool> finished = false;
    {
        platform::WorkerThread worker;
        worker.Join();
        EXPECT_FALSE(worker.IsRunning());
        // The job sleeps 20 ms; finished is true after the block only if the destructor waited for
        // it.
        ASSERT_TRUE(worker.Start([&finished] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
        }));
    }
    EXPECT_TRUE(finished);
}

} // namespace
