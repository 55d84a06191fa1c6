#pragma once

// Outputs written under a temporary name beside their target and put in place only once they are whole.
//
// A writer that fails part way (a full disk, a write-back that is lost) must leave no file that looks like
// its result, and a file the user agreed to replace must survive the failure. So the writers of the
// program's outputs fill a temporary in the target's folder and rename it over the target only when every
// write, the sync to the disk and the close succeeded; the two files of a session pair are put in place only
// when both are whole. Once the outputs are renamed their folder is synced too, so that an output reported
// written survives a power cut, its name and its data alike. A temporary that is not put in place is removed,
// however the writer ends; where the file system offers unnamed files, it has no name until it is put in
// place, so that even a program killed while it writes leaves nothing (StagingTemporary.h).
//
// The target itself is met as OpenForWriting meets it: a file this process holds exclusively (an open
// session) or another process has locked is refused, and so is one the user may not write or that is no
// regular file. An existing target stays locked from the moment the writing starts until it is replaced, so
// that nobody takes hold of it meanwhile. A target that is a symbolic link is followed: the file it leads to
// is replaced and the link stays; a link that leads nowhere is refused.
//
// A temporary with a name is named ".<file name>.<six random characters>", so that it is hidden and never
// ends in a session file's extension. A new file gets the permissions the user's umask leaves, as any file
// the user creates; a replaced one keeps the permissions it had.

#include "platform/core/ExclusiveFile.h"
#include "platform/core/StagingTemporary.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// What becomes of a target that this process holds exclusively when the writing starts.
enum class HeldTarget {
    Refuse, // refused at once: nothing in the process lets go of it
    // Written all the same: the writer has the holder let go of it once the output is whole, and it is
    // refused only if it is still held when the output is put in place.
    CheckWhenPlaced,
};

// How putting outputs in place went.
struct Placement {
    enum Outcome {
        Placed,
        Refused, // a target is held or locked: every target is left as it was
        // An output was not whole, or could not be renamed over its target, or its folder could not be synced
        // after it was (then it is in place, but may not survive a power cut).
        Failed,
    } outcome = Placed;
    // The target refused or not replaced.
    std::string path;

    explicit operator bool() const { return outcome == Placed; }
    bool operator==(const Placement&) const = default;
};

class StagedFile {
public:
    StagedFile() = default;
    // Removes the temporary unless it was put in place.
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Makes the temporary for target and locks an existing target; empty when the target is refused or no
    // temporary can be made in its folder.
    static StagedFile Open(const std::string& target, HeldTarget held = HeldTarget::Refuse);

    // A temporary was made and is neither placed nor removed yet.
    explicit operator bool() const { return static_cast<bool>(m_temporary); }
    const std::string& Target() const { return m_target; }

    // Writes all of size bytes at the current position; false on any failure, which spoils the output.
    bool Write(const void* data, std::size_t size);
    // Writes all of size bytes at offset; false on any failure, which spoils the output.
    bool WriteAt(const void* data, std::size_t size, std::uint64_t offset);
    // Finishes the temporary: syncs it to the disk and closes it. True when it is whole: every write, the
    // sync and the close succeeded.
    bool Close();
    // Renames the whole, closed temporary over the target and syncs the folder. Anything short of the rename
    // removes the temporary and leaves the target as it was.
    Placement Place();
    // Removes the temporary and lets go of the target.
    void Discard();

private:
    friend Placement PlaceTogether(StagedFile& first, StagedFile& second);

    bool IsWhole() const { return m_closed && m_whole && m_temporary; }
    // Locks the target now if it was not locked when the writing started; false when it is held or locked.
    bool LockTarget();
    bool Rename() { return m_temporary.PlaceAt(m_placeAt); }
    // Takes back what Rename put at the target: the target as it was, kept under the hidden name given, or
    // no file at all when the target did not exist before.
    void TakeBack(const std::string& kept);
    // Renames both outputs over their locked targets, the first one first, and syncs their folders.
    static Placement RenameBoth(StagedFile& first, StagedFile& second);

    std::string m_target;
    // Where the temporary goes: the target, or the file the target's symbolic link leads to.
    std::string m_placeAt;
    StagingTemporary m_temporary;
    // An existing target opened and locked, not written; none for a missing target, nor for one held here
    // until the output is placed.
    WritableFile m_targetLock;
    bool m_whole = true;
    bool m_closed = false;
};

// Puts two whole outputs in place, the first one first, when neither target is refused; otherwise neither is
// put in place and both temporaries are removed. Should the second rename fail, the first target is taken
// back: a file that was there before is put back (kept meanwhile under a hidden name, where the file system
// has hard links), one that did not exist is removed again.
Placement PlaceTogether(StagedFile& first, StagedFile& second);

// Two outputs written together, such as a session and its summary.
struct StagedFilePair {
    StagedFile First;
    StagedFile Second;
    // When the pair could not be started: the target refused (the first one when both would be).
    std::string RefusedPath;

    explicit operator bool() const { return First && Second; }
};

// Starts both outputs as StagedFile::Open does, or neither.
StagedFilePair OpenStagedPair(const std::string& firstTarget, const std::string& secondTarget,
                              HeldTarget held = HeldTarget::Refuse);

} // namespace platform
