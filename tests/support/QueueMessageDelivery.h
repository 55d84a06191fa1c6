#pragma once

// A message delivery without an event loop, for Qt-free tests: posts and sends from other threads wait in one
// queue until the targets' thread calls Pump(), which handles them in the order they arrived. A sender waits
// until its message is handled. A message whose target is gone by its turn is dropped (a send then answers
// 0), even when a new target lives at the same address.

#include "platform/core/MessageTarget.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <optional>

namespace testsupport {

class QueueMessageDelivery : public MessageDelivery {
public:
    LRESULT SendAcrossThreads(CMessageTarget& target, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool Post(CMessageTarget& target, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Handles, on the calling thread, the messages queued before the call (those that their handlers queue
    // wait for the next call).
    void Pump();
    // Waits until at least count messages are queued; false when the timeout passes first.
    bool WaitUntilQueued(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    struct Queued {
        CMessageTarget* target;
        std::uint64_t serial;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::optional<std::promise<LRESULT>> answer; // set for a send
    };

    void Enqueue(Queued queued);

    std::mutex m_lock;
    std::condition_variable m_queuedChanged;
    std::deque<Queued> m_queue;
};

} // namespace testsupport
