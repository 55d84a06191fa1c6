#include "platform/core/StagedFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Where the output goes: the target itself, or the file its symbolic link leads to; nothing for a link that
// leads nowhere.
std::optional<std::string> PlaceOf(const std::string& target) {
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return target;
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(target, error);
    if (error)
        return std::nullopt;
    return resolved.string();
}

bool IsMissing(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}

} // namespace

StagedFile::~StagedFile() {
    Discard();
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_target(std::exchange(other.m_target, {})), m_placeAt(std::exchange(other.m_placeAt, {})),
      m_temporary(std::move(other.m_temporary)), m_targetLock(std::move(other.m_targetLock)),
      m_whole(std::exchange(other.m_whole, true)), m_closed(std::exchange(other.m_closed, false)) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        Discard();
        m_target = std::exchange(other.m_target, {});
        m_placeAt = std::exchange(other.m_placeAt, {});
        m_temporary = std::move(other.m_temporary);
        m_targetLock = std::move(other.m_targetLock);
        m_whole = std::exchange(other.m_whole, true);
        m_closed = std::exchange(other.m_closed, false);
    }
    return *this;
}

StagedFile StagedFile::Open(const std::string& target, HeldTarget held) {
    StagedFile file;
    file.m_target = target;
    const std::optional<std::string> placeAt = PlaceOf(target);
    if (!placeAt)
        return {};
    file.m_placeAt = *placeAt;
    // A target held here is not locked now; it is checked again once its holder was asked to let go.
    const bool unlocked = !file.LockTarget();
    if (unlocked && (held == HeldTarget::Refuse || !IsHeldExclusively(file.m_placeAt)))
        return {};
    file.m_temporary = StagingTemporary::Make(file.m_placeAt);
    if (!file.m_temporary)
        return {};
    // A file replaced keeps its permissions, whoever may read it now may read its successor.
    struct stat status {};
    const bool replaces = file.m_targetLock ? fstat(file.m_targetLock.Descriptor(), &status) == 0
                                            : unlocked && stat(file.m_placeAt.c_str(), &status) == 0;
    if (replaces)
        fchmod(file.m_temporary.Descriptor(), status.st_mode & 07777);
    return file;
}

bool StagedFile::Write(const void* data, std::size_t size) {
    const bool written = !m_closed && m_temporary.Write(data, size);
    m_whole = m_whole && written;
    return written;
}

bool StagedFile::WriteAt(const void* data, std::size_t size, std::uint64_t offset) {
    const bool written = !m_closed && m_temporary.WriteAt(data, size, offset);
    m_whole = m_whole && written;
    return written;
}

bool StagedFile::Close() {
    if (m_temporary && !m_closed) {
        m_closed = true;
        m_whole = m_temporary.Finish() && m_whole;
    }
    return IsWhole();
}

Placement StagedFile::Place() {
    Placement placement;
    if (!IsWhole())
        placement = {Placement::Failed, m_target};
    else if (!LockTarget())
        placement = {Placement::Refused, m_target};
    else if (!Rename() || !SyncFolderOf(m_placeAt))
        placement = {Placement::Failed, m_target};
    Discard();
    return placement;
}

void StagedFile::Discard() {
    m_temporary.Remove();
    m_targetLock = {};
    m_closed = false;
}

bool StagedFile::LockTarget() {
    if (m_targetLock)
        return true;
    WritableFile lock = OpenForWriting(m_placeAt, WriteMode::Update);
    if (!lock)
        return IsMissing(m_placeAt);
    // Renaming over a folder, a device or a pipe would not write a file.
    struct stat status {};
    if (fstat(lock.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    m_targetLock = std::move(lock);
    return true;
}

void StagedFile::TakeBack(const std::string& kept) {
    if (!kept.empty())
        std::rename(kept.c_str(), m_placeAt.c_str());
    // A target that existed is locked; one that was missing is what Rename made.
    else if (!m_targetLock)
        unlink(m_placeAt.c_str());
}

Placement StagedFile::RenameBoth(StagedFile& first, StagedFile& second) {
    // A first target the user agreed to replace is kept under a second name until the second output is in
    // place, so that it can be put back should that fail.
    const std::string kept = first.m_targetLock ? LinkUnderHiddenName(first.m_placeAt) : std::string();
    const bool firstRenamed = first.Rename();
    const bool secondRenamed = firstRenamed && second.Rename();
    if (firstRenamed && !secondRenamed)
        first.TakeBack(kept);
    if (!kept.empty())
        unlink(kept.c_str());
    if (!firstRenamed)
        return {Placement::Failed, first.m_target};
    // Synced however it went: a first target taken back must not come back replaced after a power cut.
    const bool synced =
        SyncFolderOf(first.m_placeAt) &&
        (FolderOf(first.m_placeAt) == FolderOf(second.m_placeAt) || SyncFolderOf(second.m_placeAt));
    if (!secondRenamed)
        return {Placement::Failed, second.m_target};
    if (!synced)
        return {Placement::Failed, first.m_target};
    return {};
}

Placement PlaceTogether(StagedFile& first, StagedFile& second) {
    Placement placement;
    if (!first.IsWhole())
        placement = {Placement::Failed, first.m_target};
    else if (!second.IsWhole())
        placement = {Placement::Failed, second.m_target};
    else if (!first.LockTarget())
        placement = {Placement::Refused, first.m_target};
    else if (!second.LockTarget())
        placement = {Placement::Refused, second.m_target};
    else
        placement = StagedFile::RenameBoth(first, second);
    first.Discard();
    second.Discard();
    return placement;
}

StagedFilePair OpenStagedPair(const std::string& firstTarget, const std::string& secondTarget,
                              HeldTarget held) {
    StagedFilePair pair;
    pair.First = StagedFile::Open(firstTarget, held);
    if (!pair.First) {
        pair.RefusedPath = firstTarget;
        return pair;
    }
    pair.Second = StagedFile::Open(secondTarget, held);
    if (!pair.Second) {
        pair.First.Discard();
        pair.RefusedPath = secondTarget;
    }
    return pair;
}

} // namespace platform
