#include "tests/support/LockHolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace testsupport {

LockHolder::LockHolder(const std::string& path, std::chrono::milliseconds holdFor) {
    // An open of its own: the lock goes with the open file description, not with the file.
    m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    m_locked = m_fd >= 0 && flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    m_releaser = std::thread([this, holdFor] {
        {
            std::unique_lock lock(m_lock);
            m_told.wait_for(lock, holdFor, [this] { return m_letGo; });
        }
        if (m_fd >= 0)
            close(m_fd);
    });
}

LockHolder::~LockHolder() {
    LetGo();
}

void LockHolder::LetGo() {
    {
        const std::lock_guard lock(m_lock);
        m_letGo = true;
    }
    m_told.notify_all();
    if (m_releaser.joinable())
        m_releaser.join();
}

} // namespace testsupport
