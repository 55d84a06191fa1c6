#include "platform/core/ExclusiveFile.h"

#include <cerrno>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using FileId = std::pair<std::uint64_t, std::uint64_t>;

FileId IdOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// The files this process holds through ExclusiveFile. Every check against it is made under the same lock
// as the flock attempt or the close that goes with it, so that a check never sees a file half taken or
// half released.
class HeldFiles {
public:
    static HeldFiles& Instance() {
        static HeldFiles instance;
        return instance;
    }

    std::unique_lock<std::mutex> Lock() { return std::unique_lock(m_mutex); }
    bool Contains(const FileId& id) const { return m_ids.contains(id); }
    void Add(const FileId& id) { m_ids.insert(id); }
    void Remove(const FileId& id) { m_ids.erase(id); }

private:
    std::mutex m_mutex;
    std::set<FileId> m_ids;
};

// Takes the lock only when no ExclusiveFile of this process holds the file and no other open of it has the
// lock; returns the file's identity, or nothing when refused. The caller holds the registry's lock.
std::optional<FileId> LockIfUnheld(int fd, const HeldFiles& held) {
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return std::nullopt;
    const FileId id = IdOf(status);
    if (held.Contains(id) || flock(fd, LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    return id;
}

} // namespace

ExclusiveFile::~ExclusiveFile() {
    Close();
}

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_device(std::exchange(other.m_device, 0)),
      m_inode(std::exchange(other.m_inode, 0)) {}

ExclusiveFile& ExclusiveFile::operator=(ExclusiveFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_device = std::exchange(other.m_device, 0);
        m_inode = std::exchange(other.m_inode, 0);
    }
    return *this;
}

ExclusiveFile ExclusiveFile::Open(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    HeldFiles& held = HeldFiles::Instance();
    const auto lock = held.Lock();
    const std::optional<FileId> id = LockIfUnheld(fd, held);
    if (!id) {
        close(fd);
        return {};
    }
    held.Add(*id);
    ExclusiveFile file;
    file.m_fd = fd;
    file.m_device = id->first;
    file.m_inode = id->second;
    return file;
}

void ExclusiveFile::Close() {
    if (m_fd < 0)
        return;
    HeldFiles& held = HeldFiles::Instance();
    const auto lock = held.Lock();
    // A read-only descriptor has nothing to lose on close, so its result does not matter.
    close(std::exchange(m_fd, -1));
    held.Remove({m_device, m_inode});
    m_device = 0;
    m_inode = 0;
}

bool IsHeldExclusively(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return false;
    HeldFiles& held = HeldFiles::Instance();
    const auto lock = held.Lock();
    return held.Contains(IdOf(status));
}

WritableFile::~WritableFile() {
    if (m_fd >= 0)
        close(m_fd);
}

WritableFile::WritableFile(WritableFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

WritableFile& WritableFile::operator=(WritableFile&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool WritableFile::Write(const void* data, std::size_t size) {
    if (m_fd < 0)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t written = write(m_fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        // Nothing written for a non-empty request would only repeat forever.
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool WritableFile::WriteAt(const void* data, std::size_t size, std::uint64_t offset) {
    constexpr auto maxOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    if (m_fd < 0 || offset > maxOffset || size > maxOffset - offset)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t written = pwrite(m_fd, bytes, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
        offset += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool WritableFile::Close() {
    if (m_fd < 0)
        return false;
    // The descriptor is gone whatever close returns, so it is never retried.
    return close(std::exchange(m_fd, -1)) == 0;
}

WritableFile OpenForWriting(const std::string& path, WriteMode mode) {
    // Never O_TRUNC: the file may be held by someone, and that is only known once it is open and locked.
    const int flags = O_WRONLY | O_CLOEXEC | (mode == WriteMode::Truncate ? O_CREAT : 0);
    // A created file gets the permissions the user's umask leaves, like any other file the user creates.
    const int fd = open(path.c_str(), flags, 0666);
    if (fd < 0)
        return {};
    HeldFiles& held = HeldFiles::Instance();
    if (const auto lock = held.Lock(); !LockIfUnheld(fd, held)) {
        close(fd);
        return {};
    }
    // A file that is empty already is left alone: some file systems (ext4) make the close of a file that was
    // emptied and written again wait until its data is on the disk.
    struct stat status {};
    const bool empty = fstat(fd, &status) == 0 && status.st_size == 0;
    if (mode == WriteMode::Truncate && !empty && ftruncate(fd, 0) != 0) {
        close(fd);
        return {};
    }
    return WritableFile(fd);
}

} // namespace platform
