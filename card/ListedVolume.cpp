/*
 * Finds the currently listed removable volume whose mount point matches the one asked for,
 * comparing both with trailing slashes removed.
 */
#include "card/ListedVolume.h"

#include <utility>

namespace {

std::string WithoutClosingSeparator(std::string path) {
    // A lone "/" is kept so the root stays nonempty; "/media/card//" becomes "/media/card".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::optional<platform::RemovableVolume> ListedVolumeAt(platform::VolumeService& volumes,
                                                        const std::string& mountPoint) {
    const std::string wanted = WithoutClosingSeparator(mountPoint);
    for (platform::RemovableVolume& volume : volumes.RemovableVolumes()) {
        if (WithoutClosingSeparator(volume.mountPoint) == wanted)
            return std::move(volume);
    }
    return std::nullopt;
}
