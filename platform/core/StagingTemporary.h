#pragma once

// The temporary a staged output (StagedFile.h) is written to in its target's folder, and the steps that put
// it in place so that an output reported written survives a power cut: its data reaches the disk before it
// takes the target's name, and the folder that holds the name reaches the disk after.
//
// Where the file system offers unnamed files (O_TMPFILE), the temporary has no name while it is written: a
// program killed meanwhile leaves nothing behind. It gets a hidden name only once it is whole and synced, to
// be renamed over its target at once; the name is linked through /proc/self/fd, since linking the descriptor
// itself takes a privilege. Where unnamed files are not offered (FAT cards, tmpfs of older kernels, no /proc)
// the temporary is a hidden file from the start, and a killed program leaves it behind.
//
// Hidden names are ".<file name>.<six random characters>": hidden, and never ending in a session file's
// extension.

#include "platform/core/ExclusiveFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class StagingTemporary {
public:
    StagingTemporary() = default;
    // Closes the temporary and removes it unless it was put in place.
    ~StagingTemporary() { Remove(); }
    StagingTemporary(StagingTemporary&& other) noexcept;
    StagingTemporary& operator=(StagingTemporary&& other) noexcept;
    StagingTemporary(const StagingTemporary&) = delete;
    StagingTemporary& operator=(const StagingTemporary&) = delete;

    // A new temporary in the folder of placeAt, with the permissions the user's umask leaves; empty when the
    // folder takes no new file.
    static StagingTemporary Make(const std::string& placeAt);

    // Made, and neither put in place nor removed.
    explicit operator bool() const { return m_file || !m_name.empty(); }
    // The descriptor written through, for what writing does not set (the permissions).
    int Descriptor() const { return m_file.Descriptor(); }
    // Writes all of size bytes at the current position; false on any failure. What is written is sent on to
    // the disk as the writing goes, so that finishing waits for little more than the last of it.
    bool Write(const void* data, std::size_t size);
    // Writes all of size bytes at offset, sent on to the disk as Write does; false on any failure.
    bool WriteAt(const void* data, std::size_t size, std::uint64_t offset);

    // Waits until everything written has reached the disk, and closes a named temporary (an unnamed one is
    // kept open until it is put in place, or it would be gone). False when written data may be lost; it is
    // asked once, when the writing is done.
    bool Finish();
    // Renames the finished temporary over placeAt, which must lie in the folder the temporary was made in.
    // False when it could not be put there: the target is left as it was, and the temporary stays to be
    // removed.
    bool PlaceAt(const std::string& placeAt);
    // Closes the temporary and removes what of it has a name.
    void Remove();

private:
    // Starts writing to the disk what was written since it was last started, once that is much.
    void SendOn(std::size_t written);

    WritableFile m_file;
    // The hidden name of a named temporary, or of an unnamed one that is being put in place.
    std::string m_name;
    bool m_unnamed = false;
    // Bytes written since the disk was last asked to take them.
    std::size_t m_unsent = 0;
};

// Gives the file at path a second name, hidden, beside it; empty when it cannot be linked (a file system
// without hard links, such as FAT).
std::string LinkUnderHiddenName(const std::string& path);

// Waits until the folder holding path has its entries (the names just put there or taken away) on the disk;
// false when the system reports that they may be lost.
bool SyncFolderOf(const std::string& path);

// The folder holding path, as the path spells it: "." for a bare file name.
std::string FolderOf(const std::string& path);

} // namespace platform
