/*
 * Join waits only for a joinable thread, so repeat calls do nothing.
 */
#include "platform/core/WorkerThread.h"

namespace platform {

WorkerThread::~WorkerThread() {
    Join();
}

void WorkerThread::Join() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace platform
