/*
 * Posts and sends are queued under one lock and handled on whichever thread calls Pump. A send
 * hands over a promise and blocks on its future until Pump sets the value. The serial taken when
 * the message is queued is checked again before handling, so a message whose target was destroyed
 * (even if its address was reused) is skipped.
 */
#include "tests/support/QueueMessageDelivery.h"

#include <utility>

namespace testsupport {

LRESULT QueueMessageDelivery::SendAcrossThreads(CMessageTarget& target, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    std::promise<LRESULT> answer;
    std::future<LRESULT> answered = answer.get_future();
    // The call returns only after some other thread's Pump has handled this entry and set the
    // answer.
    Enqueue({&target, target.Serial(), message, wParam, lParam, std::move(answer)});
    return answered.get();
}

bool QueueMessageDelivery::Post(CMessageTarget& target, UINT message, WPARAM wParam, LPARAM lParam) {
    Enqueue({&target, target.Serial(), message, wParam, lParam, std::nullopt});
    return true;
}

void QueueMessageDelivery::Enqueue(Queued queued) {
    {
        const std::lock_guard guard(m_lock);
        m_queue.push_back(std::move(queued));
    }
    // Notified after the lock is released; WaitUntilQueued wakes and re-checks the queue length.
    m_queuedChanged.notify_all();
}

void QueueMessageDelivery::Pump() {
    std::deque<Queued> batch;
    {
        const std::lock_guard guard(m_lock);
        // Swapping out the whole queue means messages queued by handlers land in the emptied queue
        // and wait for the next Pump, and senders are not blocked while handlers run.
        batch.swap(m_queue);
    }
    for (Queued& queued : batch) {
        const LRESULT result = IsLiveMessageTarget(queued.target, queued.serial)
                                   ? queued.target->WindowProc(queued.message, queued.wParam, queued.lParam)
                                   : 0;
        // A dropped send still gets 0, so its sender does not wait forever.
        if (queued.answer)
            queued.answer->set_value(result);
    }
}

bool QueueMessageDelivery::WaitUntilQueued(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock guard(m_lock);
    return m_queuedChanged.wait_for(guard, timeout, [&] { return m_queue.size() >= count; });
}

} // namespace testsupport
