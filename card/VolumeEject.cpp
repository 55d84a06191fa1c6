/*
 * Looks up the removable volume at root, unmounts it and retries while it is busy, then asks for
 * an eject.
 */
#include "card/VolumeEject.h"

#include "card/ListedVolume.h"

#include <optional>
#include <thread>

namespace {

bool UnmountWhenFree(platform::VolumeService& volumes, const platform::RemovableVolume& volume,
                     const UnmountWait& wait) {
    using Outcome = platform::UnmountResult::Outcome;
    // Only a Busy outcome leads to another try, and success is Unmounted alone. The last try has
    // no wait after it, so 20 tries wait 19 times, 9.5 s in all.
    for (int attempt = 1; attempt <= kUnmountTries; ++attempt) {
        const Outcome outcome = volumes.Unmount(volume).outcome;
        if (outcome != Outcome::Busy)
            return outcome == Outcome::Unmounted;
        if (attempt < kUnmountTries)
            wait(kUnmountRetryDelay);
    }
    return false;
}

} // namespace

void SleepBetweenUnmountTries(std::chrono::milliseconds delay) {
    std::this_thread::sleep_for(delay);
}

int EjectRemovableVolume(platform::VolumeService& volumes, const std::string& root, const UnmountWait& wait) {
    const std::optional<platform::RemovableVolume> volume = ListedVolumeAt(volumes, root);
    // When no volume is listed at root, nothing is unmounted or ejected.
    if (!volume || !UnmountWhenFree(volumes, *volume, wait))
        return 0;
    // The file system is released; whether the reader takes the eject request does not change that.
    volumes.Eject(*volume);
    return 1;
}
