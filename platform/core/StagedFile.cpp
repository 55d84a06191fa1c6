#include "platform/core/StagedFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kRandomCharacters = 6;
// Names tried before giving up: each is taken already only when a temporary of the same target by chance
// drew the same characters.
constexpr int kNameAttempts = 100;

std::string RandomCharacters() {
    static constexpr std::string_view kAlphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string characters;
    for (std::size_t i = 0; i < kRandomCharacters; ++i)
        characters += kAlphabet[pick(generator)];
    return characters;
}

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

struct Temporary {
    int Descriptor = -1;
    std::string Path;
};

// A new hidden file beside placeAt, with the permissions the user's umask leaves.
Temporary MakeTemporary(const std::string& placeAt) {
    const std::size_t slash = placeAt.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : placeAt.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? placeAt : placeAt.substr(slash + 1);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string path = folder + "." + name + "." + RandomCharacters();
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return {fd, std::move(path)};
        if (errno != EEXIST)
            break;
    }
    return {};
}

} // namespace

StagedFile::~StagedFile() {
    Discard();
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_target(std::exchange(other.m_target, {})), m_placeAt(std::exchange(other.m_placeAt, {})),
      m_temporary(std::exchange(other.m_temporary, {})), m_file(std::move(other.m_file)),
      m_targetLock(std::move(other.m_targetLock)), m_whole(std::exchange(other.m_whole, true)) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        Discard();
        m_target = std::exchange(other.m_target, {});
        m_placeAt = std::exchange(other.m_placeAt, {});
        m_temporary = std::exchange(other.m_temporary, {});
        m_file = std::move(other.m_file);
        m_targetLock = std::move(other.m_targetLock);
        m_whole = std::exchange(other.m_whole, true);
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
    Temporary temporary = MakeTemporary(file.m_placeAt);
    if (temporary.Descriptor < 0)
        return {};
    file.m_temporary = std::move(temporary.Path);
    file.m_file = WritableFile(temporary.Descriptor);
    // A file replaced keeps its permissions, whoever may read it now may read its successor.
    struct stat status {};
    const bool replaces = file.m_targetLock ? fstat(file.m_targetLock.Descriptor(), &status) == 0
                                            : unlocked && stat(file.m_placeAt.c_str(), &status) == 0;
    if (replaces)
        fchmod(temporary.Descriptor, status.st_mode & 07777);
    return file;
}

bool StagedFile::Write(const void* data, std::size_t size) {
    const bool written = m_file.Write(data, size);
    m_whole = m_whole && written;
    return written;
}

bool StagedFile::WriteAt(const void* data, std::size_t size, std::uint64_t offset) {
    const bool written = m_file.WriteAt(data, size, offset);
    m_whole = m_whole && written;
    return written;
}

bool StagedFile::Close() {
    if (m_file)
        m_whole = m_file.Close() && m_whole;
    return IsWhole();
}

Placement StagedFile::Place() {
    Placement placement;
    if (!IsWhole())
        placement = {Placement::Failed, m_target};
    else if (!LockTarget())
        placement = {Placement::Refused, m_target};
    else if (!Rename())
        placement = {Placement::Failed, m_target};
    Discard();
    return placement;
}

void StagedFile::Discard() {
    m_file = {};
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    m_temporary.clear();
    m_targetLock = {};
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

bool StagedFile::Rename() {
    if (std::rename(m_temporary.c_str(), m_placeAt.c_str()) != 0)
        return false;
    m_temporary.clear();
    return true;
}

void StagedFile::UndoNewTarget() {
    // A target that existed is locked; one that was missing is what Rename made.
    if (!m_targetLock)
        unlink(m_placeAt.c_str());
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
    else if (!first.Rename())
        placement = {Placement::Failed, first.m_target};
    else if (!second.Rename()) {
        first.UndoNewTarget();
        placement = {Placement::Failed, second.m_target};
    }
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
