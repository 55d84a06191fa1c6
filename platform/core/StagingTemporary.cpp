#include "platform/core/StagingTemporary.h"

#include "platform/core/WriteFaults.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <random>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kRandomCharacters = 6;
// How much is written before the disk is asked to start taking it: enough that asking costs nothing beside
// the writing, little enough that the disk works while the writer does.
constexpr std::size_t kSendOnBytes = std::size_t{8} << 20;
// Names tried before giving up: each is taken already only when a hidden name of the same file by chance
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

// Makes something under a fresh hidden name beside path: make is given one name after another while the
// name it was given is taken. Answers the name made; empty when make failed for another reason.
std::string MakeUnderHiddenName(const std::string& path,
                                const std::function<bool(const std::string&)>& make) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string hidden = folder + "." + name + "." + RandomCharacters();
        if (make(hidden))
            return hidden;
        if (errno != EEXIST)
            break;
    }
    return {};
}

// The name under which the system shows this process the file open as fd.
std::string DescriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// An unnamed file in the folder of placeAt that can be given a name later; -1 when the file system offers
// none, or it could never be named.
int MakeUnnamed(const std::string& placeAt) {
    if (UnnamedTemporariesRefused())
        return -1;
    const int fd = open(FolderOf(placeAt).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (access(DescriptorPath(fd).c_str(), F_OK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

StagingTemporary::StagingTemporary(StagingTemporary&& other) noexcept
    : m_file(std::move(other.m_file)), m_name(std::exchange(other.m_name, {})),
      m_unnamed(std::exchange(other.m_unnamed, false)), m_unsent(std::exchange(other.m_unsent, 0)) {}

StagingTemporary& StagingTemporary::operator=(StagingTemporary&& other) noexcept {
    if (this != &other) {
        Remove();
        m_file = std::move(other.m_file);
        m_name = std::exchange(other.m_name, {});
        m_unnamed = std::exchange(other.m_unnamed, false);
        m_unsent = std::exchange(other.m_unsent, 0);
    }
    return *this;
}

StagingTemporary StagingTemporary::Make(const std::string& placeAt) {
    StagingTemporary temporary;
    if (const int fd = MakeUnnamed(placeAt); fd >= 0) {
        temporary.m_file = WritableFile(fd);
        temporary.m_unnamed = true;
        return temporary;
    }
    int fd = -1;
    temporary.m_name = MakeUnderHiddenName(placeAt, [&fd](const std::string& hidden) {
        fd = open(hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    temporary.m_file = WritableFile(fd);
    return temporary;
}

bool StagingTemporary::Write(const void* data, std::size_t size) {
    const bool written = m_file.Write(data, size);
    SendOn(size);
    return written;
}

bool StagingTemporary::WriteAt(const void* data, std::size_t size, std::uint64_t offset) {
    const bool written = m_file.WriteAt(data, size, offset);
    SendOn(size);
    return written;
}

void StagingTemporary::SendOn(std::size_t written) {
    m_unsent += written;
    if (m_unsent < kSendOnBytes)
        return;
    m_unsent = 0;
    // Only a start, whose failure the sync that finishes the file reports.
    sync_file_range(m_file.Descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool StagingTemporary::Finish() {
    return m_file.Sync() && (m_unnamed || m_file.Close());
}

bool StagingTemporary::PlaceAt(const std::string& placeAt) {
    if (m_unnamed && m_name.empty()) {
        const std::string from = DescriptorPath(m_file.Descriptor());
        m_name = MakeUnderHiddenName(placeAt, [&from](const std::string& hidden) {
            return linkat(AT_FDCWD, from.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) == 0;
        });
        if (m_name.empty())
            return false;
    }
    if (RenameFailsNow() || std::rename(m_name.c_str(), placeAt.c_str()) != 0)
        return false;
    m_name.clear();
    m_file = {};
    m_unnamed = false;
    return true;
}

void StagingTemporary::Remove() {
    m_file = {};
    if (!m_name.empty())
        unlink(m_name.c_str());
    m_name.clear();
    m_unnamed = false;
}

std::string LinkUnderHiddenName(const std::string& path) {
    return MakeUnderHiddenName(
        path, [&path](const std::string& hidden) { return link(path.c_str(), hidden.c_str()) == 0; });
}

bool SyncFolderOf(const std::string& path) {
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A file system that cannot sync a folder at all (EINVAL) keeps its names as it keeps its files.
    const bool synced = (fsync(fd) == 0 || errno == EINVAL) && !SyncFailsNow();
    close(fd);
    return synced;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace platform
