#pragma once

// The format step of the card format dialog: the card's volume made afresh as an empty FAT16 file system,
// left without a label as a fresh card comes, and measured again where the system mounts it now, so that the
// data file is sized against the space the fresh file system really has.

#include "platform/core/VolumeService.h"

#include <string>

// Formats the removable volume listed at mountPoint; answers it as it is listed once formatted (its mount
// point and space read again), or the reason, in words for the user, why it was not formatted or cannot be
// found again.
platform::VolumeResult<platform::RemovableVolume> FormatCardVolume(platform::VolumeService& volumes,
                                                                   const std::string& mountPoint);
