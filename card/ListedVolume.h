#pragma once

// The removable volume that the volume service lists now at a mount point: what the card dialogs operate on,
// so that a card taken out or mounted elsewhere meanwhile is never addressed by a stale row.

#include "platform/core/VolumeService.h"

#include <optional>
#include <string>

// The listed volume mounted at mountPoint (a closing "/" allowed); none when no listed volume is.
std::optional<platform::RemovableVolume> ListedVolumeAt(platform::VolumeService& volumes,
                                                        const std::string& mountPoint);
