#pragma once

// A worker thread that a dialog starts for a job and ends later. A worker reports to its dialog by
// synchronous messages and is still running while the handler of its last message runs: that handler must
// not wait for it (the worker waits for the handler), so the dialog asks IsRunning and joins the worker from
// a later message, before starting the next job, or when it is destroyed.

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

namespace platform {

class WorkerThread {
public:
    WorkerThread() = default;
    // Joins a worker that is still there: its owner does not go while the worker may still send to it (a
    // dialog refuses to close while its worker runs).
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs function(args...) on a new thread, the arguments moved into it. Refuses (false, nothing runs)
    // while the previous worker is running; a previous worker that has returned is joined first.
    template <class Function, class... Args>
    bool Start(Function&& function, Args&&... args) {
        if (IsRunning())
            return false;
        Join();
        m_running.store(true, std::memory_order_release);
        m_thread = std::thread(
            [this](auto job, auto... jobArgs) {
                std::invoke(std::move(job), std::move(jobArgs)...);
                m_running.store(false, std::memory_order_release);
            },
            std::forward<Function>(function), std::forward<Args>(args)...);
        return true;
    }

    // True from Start until the function has returned, including while a handler of any message the worker
    // sent runs.
    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }

    // Waits until the function has returned and releases the thread; nothing when no worker is there. Never
    // called from the handler of a message the worker sends synchronously.
    void Join();

private:
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

} // namespace platform
