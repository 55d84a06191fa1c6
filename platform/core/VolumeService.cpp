/*
 * Holds the process-wide volume service and helpers that work on listed volumes without asking the
 * system. Volumes answers the service given to InstallVolumeService, or a built-in NoVolumes that
 * lists nothing and fails every operation with a reason. VolumeHolding picks, among volumes, the
 * mount point that is the deepest leading run of a path's components, and FolderFreeSpace reads
 * the space straight from statvfs.
 */
#include "platform/core/VolumeService.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/statvfs.h>

namespace platform {

namespace {

// Format, Unmount and Eject answer NotRemovableReason, as this service lists no volume at all.
class NoVolumes final : public VolumeService {
public:
    std::vector<RemovableVolume> RemovableVolumes() override { return {}; }
    std::optional<RemovableVolume> VolumeOf(const std::string&) override { return std::nullopt; }
    VolumeResult<FreeSpace> FreeSpaceOf(const std::string& folder) override {
        return VolumeResult<FreeSpace>::Failure("Не удалось определить свободное место в папке " + folder +
                                                ": нет доступа к дискам");
    }
    VolumeResult<std::string> Format(const RemovableVolume& volume,
                                     const std::optional<std::string>&) override {
        return VolumeResult<std::string>::Failure(NotRemovableReason(volume));
    }
    UnmountResult Unmount(const RemovableVolume& volume) override {
        return {UnmountResult::Outcome::Failed, NotRemovableReason(volume)};
    }
    EjectResult Eject(const RemovableVolume& volume) override {
        return EjectResult::Failure(NotRemovableReason(volume));
    }
};

std::atomic<VolumeService*> g_installed{nullptr};

// The mount point without a closing separator, so that "/media/card/" holds what "/media/card" holds.
std::filesystem::path Folder(const std::string& mountPoint) {
    std::filesystem::path folder = std::filesystem::path(mountPoint).lexically_normal();
    // lexically_normal keeps a trailing separator as an empty filename, so "/media/card/" becomes
    // "/media/card"; the root "/" has no relative path and stays as it is.
    if (!folder.has_filename() && folder.has_relative_path())
        folder = folder.parent_path();
    return folder;
}

bool Holds(const std::filesystem::path& folder, const std::filesystem::path& path) {
    // Compares whole components, so "/media/card" holds "/media/card" and "/media/card/x" but not
    // "/media/cardx".
    const auto [folderEnd, pathEnd] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end();
}

} // namespace

VolumeResult<FreeSpace> FolderFreeSpace(const std::string& folder) {
    struct statvfs stats {};
    if (statvfs(folder.c_str(), &stats) != 0) {
        return VolumeResult<FreeSpace>::Failure("Не удалось определить свободное место в папке " + folder +
                                                ": " + std::generic_category().message(errno));
    }
    // f_blocks, f_bfree and f_bavail count units of f_frsize; with 4096-byte units and 1000
    // available, freeForUser is 4,096,000 bytes.
    const std::uint64_t unit = stats.f_frsize;
    return FreeSpace{stats.f_bavail * unit, stats.f_bfree * unit, stats.f_blocks * unit};
}

bool IsSameMount(const RemovableVolume& a, const RemovableVolume& b) {
    return a.device == b.device && a.mountPoint == b.mountPoint;
}

std::optional<RemovableVolume> VolumeHolding(const std::vector<RemovableVolume>& volumes,
                                             const std::string& path) {
    const std::filesystem::path normalPath = std::filesystem::path(path).lexically_normal();
    const RemovableVolume* holder = nullptr;
    std::size_t holderDepth = 0;
    for (const RemovableVolume& volume : volumes) {
        const std::filesystem::path folder = Folder(volume.mountPoint);
        // The deepest mount point wins: with volumes at "/media" (2 components) and "/media/card"
        // (3), "/media/card/x" goes to the second; among equal depths the first listed is kept.
        const auto depth = static_cast<std::size_t>(std::distance(folder.begin(), folder.end()));
        if (Holds(folder, normalPath) && (!holder || depth > holderDepth)) {
            holder = &volume;
            holderDepth = depth;
        }
    }
    if (!holder)
        return std::nullopt;
    return *holder;
}

std::string NotRemovableReason(const RemovableVolume& volume) {
    return "Диск " + volume.device + " (" + volume.mountPoint +
           ") не найден среди подключённых съёмных дисков";
}

VolumeService& Volumes() {
    static NoVolumes none;
    VolumeService* installed = g_installed.load();
    return installed ? *installed : none;
}

void InstallVolumeService(VolumeService* service) {
    g_installed.store(service);
}

} // namespace platform
