#pragma once

// Releasing the memory card before the user pulls it out of the reader: its file system is unmounted and the
// reader is asked to eject the medium. A card that a program still holds open is tried again for about ten
// seconds. Runs on the calling thread, which it blocks meanwhile; the caller shows its busy cursor.

#include "platform/core/VolumeService.h"

#include <chrono>
#include <functional>
#include <string>

// How often a busy volume is tried, and the wait between two tries.
inline constexpr int kUnmountTries = 20;
inline constexpr std::chrono::milliseconds kUnmountRetryDelay{500};

// Waits for the given time between two tries; tests record the waits instead.
using UnmountWait = std::function<void(std::chrono::milliseconds)>;

void SleepBetweenUnmountTries(std::chrono::milliseconds delay);

// Releases the removable volume mounted at root (its mount point, a closing "/" allowed): unmounts it, trying
// again while it is busy, and then ejects it. Answers 1 exactly when the unmount succeeded, whether the eject
// did or not (a reader that cannot eject still lets the card be taken out by hand); 0 when root is no
// removable volume listed now, in which case nothing is asked of the volume.
int EjectRemovableVolume(platform::VolumeService& volumes, const std::string& root,
                         const UnmountWait& wait = SleepBetweenUnmountTries);
