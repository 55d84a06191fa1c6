#include "platform/core/ExclusiveFile.h"

#include "platform/core/FileLock.h"
#include "platform/core/WriteFaults.h"

#include <cerrno>
#include <limits>
#include <mutex>
#include <set>
#include <utility>

#include <fcntl.h>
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

// A file whose lock was tried: its identity, and why the lock was not taken.
struct LockedFile {
    FileId id;
    // EWOULDBLOCK while another open keeps the lock, EBUSY when this process holds the file, else the errno
    // of the call that failed; 0 when the lock was taken.
    int error = 0;
};

// Takes the lock only when no ExclusiveFile of this process holds the file and no other open of it keeps the
// lock, trying again while one keeps it for a moment; a hold is registered in the same try that takes its
// lock. Each try is made under the registry's lock, the pauses between tries outside it, so that the opens
// and closes of other threads go on meanwhile.
LockedFile LockIfUnheld(int fd, bool registerHold) {
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return {{}, errno};
    const FileId id = IdOf(status);
    HeldFiles& held = HeldFiles::Instance();
    bool heldHere = false;
    const LockAttempt attempt = RetryWhileBusy([&] {
        const auto lock = held.Lock();
        heldHere = held.Contains(id);
        if (heldHere)
            return LockAttempt{LockOutcome::Refused};
        const LockAttempt tried = TryLockExclusive(fd);
        if (tried.Outcome == LockOutcome::Taken && registerHold)
            held.Add(id);
        return tried;
    });
    switch (attempt.Outcome) {
    case LockOutcome::Taken:
        return {id, 0};
    case LockOutcome::Busy:
        return {id, EWOULDBLOCK};
    case LockOutcome::Refused:
        break;
    }
    return {id, heldHere ? EBUSY : attempt.Error};
}

// Opens path for writing, making a missing file in Truncate mode.
int OpenTarget(const std::string& path, WriteMode mode) {
    // Never O_TRUNC: the file may be held by someone, and that is only known once it is open and locked.
    constexpr int flags = O_WRONLY | O_CLOEXEC;
    if (mode == WriteMode::Update)
        return open(path.c_str(), flags);
    // A created file gets the permissions the user's umask leaves, like any other file the user creates.
    return open(path.c_str(), flags | O_CREAT, 0666);
}

// The target opened and locked; -1 when it does not open, when this process holds it exclusively or when
// another process has it locked, with error set to why (LockedFile::error).
int OpenLocked(const std::string& path, WriteMode mode, int& error) {
    const int fd = OpenTarget(path, mode);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    error = LockIfUnheld(fd, false).error;
    if (error != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Writes all of size bytes at the descriptor's position; false on any failure.
bool WriteAll(int fd, const void* data, std::size_t size) {
    if (fd < 0 || WriteFailsNow())
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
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

// Writes all of size bytes at offset, leaving the descriptor's position alone; false on any failure.
bool WriteAllAt(int fd, const void* data, std::size_t size, std::uint64_t offset) {
    constexpr auto maxOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    if (fd < 0 || offset > maxOffset || size > maxOffset - offset || WriteFailsNow())
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t written = pwrite(fd, bytes, size, static_cast<off_t>(offset));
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

// Closes a descriptor that was open for writing; false when the system (or a test's fault) reports that
// written data may not have reached the file. The descriptor is gone either way, so it is never retried.
bool CloseWritten(int fd) {
    const bool closed = close(fd) == 0;
    return closed && !WriteBackFailsNow();
}

// Empties a locked target. A file that is empty already is left alone: some file systems (ext4) make the
// close of a file that was emptied and written again wait until its data is on the disk.
bool Empty(int fd) {
    struct stat status {};
    const bool empty = fstat(fd, &status) == 0 && status.st_size == 0;
    return empty || ftruncate(fd, 0) == 0;
}

} // namespace

ExclusiveFile::~ExclusiveFile() {
    Close();
}

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_error(std::exchange(other.m_error, 0)),
      m_writable(std::exchange(other.m_writable, false)), m_unsynced(std::exchange(other.m_unsynced, false)),
      m_device(std::exchange(other.m_device, 0)), m_inode(std::exchange(other.m_inode, 0)) {}

ExclusiveFile& ExclusiveFile::operator=(ExclusiveFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_error = std::exchange(other.m_error, 0);
        m_writable = std::exchange(other.m_writable, false);
        m_unsynced = std::exchange(other.m_unsynced, false);
        m_device = std::exchange(other.m_device, 0);
        m_inode = std::exchange(other.m_inode, 0);
    }
    return *this;
}

ExclusiveFile ExclusiveFile::Open(const std::string& path) {
    return Hold(open(path.c_str(), O_RDONLY | O_CLOEXEC), false);
}

ExclusiveFile ExclusiveFile::OpenWritableIfPermitted(const std::string& path) {
    if (const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC); fd >= 0)
        return Hold(fd, true);
    // Only a refusal to write falls back to reading; a missing file stays missing.
    if (errno != EACCES && errno != EPERM && errno != EROFS)
        return Failed(errno);
    return Open(path);
}

ExclusiveFile ExclusiveFile::Failed(int error) {
    ExclusiveFile file;
    file.m_error = error;
    return file;
}

// Registers and locks an open descriptor, or closes it and returns an empty file when it is held already;
// an fd of -1 is an open that failed, whose errno is still the open's.
ExclusiveFile ExclusiveFile::Hold(int fd, bool writable) {
    if (fd < 0)
        return Failed(errno);
    const LockedFile locked = LockIfUnheld(fd, true);
    if (locked.error != 0) {
        close(fd);
        return Failed(locked.error);
    }
    ExclusiveFile file;
    file.m_fd = fd;
    file.m_writable = writable;
    file.m_device = locked.id.first;
    file.m_inode = locked.id.second;
    return file;
}

bool ExclusiveFile::IsFileAt(const std::string& path) const {
    struct stat status {};
    return m_fd >= 0 && stat(path.c_str(), &status) == 0 && IdOf(status) == FileId{m_device, m_inode};
}

bool ExclusiveFile::WriteAt(const void* data, std::size_t size, std::uint64_t offset) {
    if (!IsWritable())
        return false;
    // A write that fails may still have written part of its bytes.
    m_unsynced = true;
    return WriteAllAt(m_fd, data, size, offset);
}

bool ExclusiveFile::Sync() {
    if (!IsWritable() || fsync(m_fd) != 0 || SyncFailsNow())
        return false;
    m_unsynced = false;
    return true;
}

bool ExclusiveFile::Close() {
    if (m_fd < 0)
        return true;
    // Synced before the registry's lock is taken: the wait for the disk holds up nobody else's open.
    const bool synced = !m_unsynced || Sync();
    m_unsynced = false;
    HeldFiles& held = HeldFiles::Instance();
    const auto lock = held.Lock();
    const int fd = std::exchange(m_fd, -1);
    const bool closed = std::exchange(m_writable, false) ? CloseWritten(fd) : close(fd) == 0;
    held.Remove({m_device, m_inode});
    m_device = 0;
    m_inode = 0;
    return synced && closed;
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

WritableFile::WritableFile(WritableFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_error(std::exchange(other.m_error, 0)) {}

WritableFile& WritableFile::operator=(WritableFile&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_error = std::exchange(other.m_error, 0);
    }
    return *this;
}

WritableFile WritableFile::Failed(int error) {
    WritableFile file;
    file.m_error = error;
    return file;
}

bool WritableFile::Write(const void* data, std::size_t size) {
    return WriteAll(m_fd, data, size);
}

bool WritableFile::WriteAt(const void* data, std::size_t size, std::uint64_t offset) {
    return WriteAllAt(m_fd, data, size, offset);
}

bool WritableFile::Sync() {
    return m_fd >= 0 && fsync(m_fd) == 0 && !SyncFailsNow();
}

bool WritableFile::Close() {
    return m_fd >= 0 && CloseWritten(std::exchange(m_fd, -1));
}

WritableFile OpenForWriting(const std::string& path, WriteMode mode) {
    int error = 0;
    const int fd = OpenLocked(path, mode, error);
    if (fd < 0)
        return WritableFile::Failed(error);
    WritableFile file(fd);
    if (mode == WriteMode::Truncate && !Empty(fd))
        return WritableFile::Failed(errno);
    return file;
}

} // namespace platform
