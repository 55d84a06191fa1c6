#pragma once

// Another open of a file that holds its exclusive lock for a while, as another program, or a look at this
// program's open files, would.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LockHolder {
public:
    // Opens path afresh and takes its lock before returning; lets go once holdFor has passed, or earlier when
    // told to or destroyed.
    LockHolder(const std::string& path, std::chrono::milliseconds holdFor);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Whether the lock was taken when the holder was made.
    bool Locked() const { return m_locked; }
    // Lets go now, and waits until the lock is gone.
    void LetGo();

private:
    int m_fd = -1;
    bool m_locked = false;
    std::mutex m_lock;
    std::condition_variable m_told;
    bool m_letGo = false;
    std::thread m_releaser;
};

} // namespace testsupport
