#pragma once

// Files the program holds open without sharing, and the one way writers open their targets.
//
// An open session pair is mapped for as long as it is shown; truncating or rewriting such a file under the
// mapping would corrupt what is shown or kill the program. A file held through ExclusiveFile is registered
// by device and inode and locked with flock, and every writer opens its target through OpenForWriting, which
// refuses a registered or locked file and takes the lock before it truncates anything. The writers of the
// session files and tables reach their targets through StagedFile (StagedFile.h), which takes the same lock
// and replaces the target only once the new file is whole.
//
// A pair the user may save in place is held read-write: still registered and locked, so no writer reaches
// it through OpenForWriting and no other process holds it, while the holder itself writes its headers back
// through the held descriptor.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A file held open without sharing, read-only or read-write. Empty when it could not be opened or is held
// already; Error then tells why.
class ExclusiveFile {
public:
    ExclusiveFile() = default;
    ~ExclusiveFile();
    ExclusiveFile(ExclusiveFile&& other) noexcept;
    ExclusiveFile& operator=(ExclusiveFile&& other) noexcept;
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    // Opens path for reading and holds it: fails when the file does not open, when this process holds it
    // already, or when another process has it locked.
    static ExclusiveFile Open(const std::string& path);
    // Opens path as Open does, but for reading and writing where the file and its medium permit writing; a
    // write-protected file (or one on a read-only medium) is held read-only instead. IsWritable tells which.
    static ExclusiveFile OpenWritableIfPermitted(const std::string& path);

    explicit operator bool() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    // Why the open gave an empty file: the errno of the call that failed, EWOULDBLOCK when another process
    // has the file locked, EBUSY when this process holds it already; 0 for a file held or closed.
    int Error() const { return m_error; }
    bool IsWritable() const { return m_fd >= 0 && m_writable; }
    // Whether path names the file held: the same device and inode, however the path is spelt. False while
    // nothing is held.
    bool IsFileAt(const std::string& path) const;

    // Writes all of size bytes at offset through the held descriptor; false when the file is held read-only
    // or the write fails.
    bool WriteAt(const void* data, std::size_t size, std::uint64_t offset);
    // Waits until what was written has reached the disk; false when the file is not held read-write or the
    // system reports that written data was lost.
    bool Sync();
    // Releases the file. A read-write hold written since its last sync is synced first; false when the sync
    // or the close reports that written data may be lost (a read-only hold has nothing to lose and reports
    // only a failed close).
    bool Close();

private:
    static ExclusiveFile Hold(int fd, bool writable);
    static ExclusiveFile Failed(int error);

    int m_fd = -1;
    int m_error = 0;
    bool m_writable = false;
    // Written since the last sync: only then does closing wait for the disk, so that releasing a pair that
    // was only viewed (a preview passing over files, a session closed unsaved) costs no sync.
    bool m_unsynced = false;
    // The identity registered for the file, kept so that closing unregisters exactly what was registered.
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
};

// True when this process holds the file at path through an ExclusiveFile.
bool IsHeldExclusively(const std::string& path);

enum class WriteMode {
    Truncate, // create the file or empty it
    Update,   // open an existing file and keep its contents
};

class StagingTemporary;

// A file opened for writing under an exclusive lock; closes (and unlocks) when destroyed. Empty when it could
// not be opened; Error then tells why.
class WritableFile {
public:
    WritableFile() = default;
    ~WritableFile();
    WritableFile(WritableFile&& other) noexcept;
    WritableFile& operator=(WritableFile&& other) noexcept;
    WritableFile(const WritableFile&) = delete;
    WritableFile& operator=(const WritableFile&) = delete;

    explicit operator bool() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    // Why OpenForWriting gave an empty file, as ExclusiveFile::Error tells it; 0 for a file opened.
    int Error() const { return m_error; }

    // Writes all of size bytes at the current position; false on any failure.
    bool Write(const void* data, std::size_t size);
    // Writes all of size bytes at offset; false on any failure.
    bool WriteAt(const void* data, std::size_t size, std::uint64_t offset);
    // Waits until what was written has reached the disk; false when the file is not open or the system
    // reports that written data was lost. The card file writers and the staged outputs ask for it: they tell
    // the user that the disk holds the file, and a failing disk or card reports its lost writes here alone.
    bool Sync();
    // Closes (without waiting for the disk); false when the file was not open or the system reports that the
    // data may not have reached the file.
    bool Close();

private:
    friend WritableFile OpenForWriting(const std::string& path, WriteMode mode);
    // Writes through a WritableFile of its own making.
    friend class StagingTemporary;
    explicit WritableFile(int fd) : m_fd(fd) {}
    static WritableFile Failed(int error);
    int m_fd = -1;
    int m_error = 0;
};

// Opens path for writing. Refuses a file this process holds exclusively or another process has locked; only
// once the lock is taken is a Truncate target emptied.
WritableFile OpenForWriting(const std::string& path, WriteMode mode);

} // namespace platform
