#pragma once

// Outputs written under a temporary name beside their target and put in place only once they are whole.
//
// A writer that fails part way (a full disk, a write-back that is lost) must leave no file that looks like
// its result, and a file the user agreed to replace must survive the failure. So the writers of the
// program's outputs fill a hidden temporary in the target's folder and rename it over the target only when
// every write and the close succeeded; the two files of a session pair are put in place only when both are
// whole. A temporary that is not put in place is removed, however the writer ends.
//
// The target itself is met as OpenForWriting meets it: a file this process holds exclusively (an open
// session) or another process has locked is refused, and so is one the user may not write or that is no
// regular file. An existing target stays locked from the moment the writing starts until it is replaced, so
// that nobody takes hold of it meanwhile. A target that is a symbolic link is followed: the file it leads to
// is replaced and the link stays; a link that leads nowhere is refused.
//
// The temporary is named ".<file name>.<six random characters>", so that it is hidden and never ends in a
// session file's extension. A new file gets the permissions the user's umask leaves, as any file the user
// creates; a replaced one keeps the permissions it had.

#include "platform/core/ExclusiveFile.h"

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
        Failed,  // an output was not whole, or could not be renamed over its target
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
    explicit operator bool() const { return !m_temporary.empty(); }
    const std::string& Target() const { return m_target; }

    // Writes all of size bytes at the current position; false on any failure, which spoils the output.
    bool Write(const void* data, std::size_t size);
    // Writes all of size bytes at offset; false on any failure, which spoils the output.
    bool WriteAt(const void* data, std::size_t size, std::uint64_t offset);
    // Closes the temporary; true when it is whole: every write and the close succeeded.
    bool Close();
    // Renames the whole, closed temporary over the target. Anything else removes the temporary and leaves the
    // target as it was.
    Placement Place();
    // Removes the temporary and lets go of the target.
    void Discard();

private:
    friend Placement PlaceTogether(StagedFile& first, StagedFile& second);

    bool IsWhole() const { return !m_file && m_whole && !m_temporary.empty(); }
    // Locks the target now if it was not locked when the writing started; false when it is held or locked.
    bool LockTarget();
    bool Rename();
    // Removes what Rename put at the target, when the target did not exist before.
    void UndoNewTarget();

    std::string m_target;
    // Where the temporary goes: the target, or the file the target's symbolic link leads to.
    std::string m_placeAt;
    std::string m_temporary;
    WritableFile m_file;
    // An existing target opened and locked, not written; none for a missing target, nor for one held here
    // until the output is placed.
    WritableFile m_targetLock;
    bool m_whole = true;
};

// Puts two whole outputs in place, the first one first, when neither target is refused; otherwise neither is
// put in place and both temporaries are removed. Should the second rename fail, a first target that did not
// exist before is removed again.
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
