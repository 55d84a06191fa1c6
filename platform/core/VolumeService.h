#pragma once

// The removable volumes of the machine: the memory card that the card writer formats and fills, and the
// medium it ejects when the user is done. A volume is removable when its medium comes out of its drive (a
// card in its reader); a disk that can merely be unplugged, a USB hard disk, is as fixed as the internal one.
// The user-interface layer installs the implementation on the system's disk service at start-up and tests
// install a fake. Only a volume that the service lists as removable at the time of the call is ever
// unmounted, formatted or ejected; the root and fixed disks never are. Every operation answers a failure with
// its reason instead of throwing.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// The space of a file system in bytes, as statvfs reports it for a folder on it.
struct FreeSpace {
    std::uint64_t freeForUser = 0; // what an ordinary user may still fill
    std::uint64_t totalFree = 0;   // also counting the blocks kept for the superuser
    std::uint64_t total = 0;

    bool operator==(const FreeSpace&) const = default;
};

struct RemovableVolume {
    std::string mountPoint; // where its file system is mounted
    std::string device;     // the block device that holds the file system, as "/dev/sdb1"
    std::string label;      // UTF-8; empty when the file system has none
    std::string fileSystem; // the file system's name, as "vfat"
    FreeSpace space;        // as it was when the volume was listed

    bool operator==(const RemovableVolume&) const = default;
};

// What an operation on volumes answers: its value, or the reason it failed in words for the user (UTF-8).
template <typename T>
class VolumeResult {
public:
    VolumeResult(T value) : m_value(std::move(value)) {}
    static VolumeResult Failure(std::string reason) { return VolumeResult(FailureTag{}, std::move(reason)); }

    bool Succeeded() const { return m_value.has_value(); }
    // Only when Succeeded.
    const T& Value() const { return *m_value; }
    // Empty when Succeeded.
    const std::string& Error() const { return m_error; }

private:
    struct FailureTag {};
    VolumeResult(FailureTag, std::string reason) : m_error(std::move(reason)) {}

    std::optional<T> m_value;
    std::string m_error;
};

// Eject answers nothing but success.
using EjectResult = VolumeResult<std::monostate>;

// What Unmount answers: the file system unmounted; the volume busy, a program still holding a file or folder
// on it open, so that a later try may succeed; or another failure.
struct UnmountResult {
    enum class Outcome { Unmounted, Busy, Failed };
    Outcome outcome = Outcome::Failed;
    std::string error; // the reason in words for the user (UTF-8); empty when Unmounted

    bool operator==(const UnmountResult&) const = default;
};

class VolumeService {
public:
    virtual ~VolumeService() = default;

    // The removable volumes that hold a mounted file system whose space can be read, in the order of their
    // devices; none when the system's disk service cannot be asked.
    virtual std::vector<RemovableVolume> RemovableVolumes() = 0;
    // The removable volume whose file system holds path (absolute or from the current folder; it need not
    // exist yet), or none when no removable volume does.
    virtual std::optional<RemovableVolume> VolumeOf(const std::string& path) = 0;
    // The space of the file system that holds folder.
    virtual VolumeResult<FreeSpace> FreeSpaceOf(const std::string& folder) = 0;
    // Makes a fresh, empty FAT16 file system on volume, labelled label when one is given (at most 11
    // characters of the DOS code page), and mounts it again; answers where it is mounted now.
    virtual VolumeResult<std::string> Format(const RemovableVolume& volume,
                                             const std::optional<std::string>& label) = 0;
    // Unmounts the file system of volume, leaving its medium in the drive.
    virtual UnmountResult Unmount(const RemovableVolume& volume) = 0;
    // Unmounts volume and ejects its medium, or powers its drive off where the drive cannot eject it, so that
    // the medium can be taken out safely. A volume that this service has just unmounted is no longer listed,
    // but is still found by its device and ejected.
    virtual EjectResult Eject(const RemovableVolume& volume) = 0;
};

// statvfs of folder.
VolumeResult<FreeSpace> FolderFreeSpace(const std::string& folder);

// Whether a and b are one device mounted at one place; their label and space may have changed in between.
bool IsSameMount(const RemovableVolume& a, const RemovableVolume& b);

// Of volumes, the one whose mount point is path itself or its deepest folder among them, or none; path is
// absolute and compared as written, so its links must already be resolved.
std::optional<RemovableVolume> VolumeHolding(const std::vector<RemovableVolume>& volumes,
                                             const std::string& path);

// The reason an operation gives for a volume that is not among the removable volumes listed now.
std::string NotRemovableReason(const RemovableVolume& volume);

// The installed service; without one, a service that lists no volume and refuses every operation.
VolumeService& Volumes();

// Installs the service (null goes back to the one that refuses); the caller keeps it alive while installed.
void InstallVolumeService(VolumeService* service);

} // namespace platform
