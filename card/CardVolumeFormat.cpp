/*
 * Formats the card's listed volume, then looks it up again at the mount point the format answers,
 * so the caller gets the fresh file system's real space. Each failure becomes a Failure whose text
 * is meant for the user.
 */
#include "card/CardVolumeFormat.h"

#include "card/ListedVolume.h"

#include <optional>

using platform::RemovableVolume;
using platform::VolumeResult;

VolumeResult<RemovableVolume> FormatCardVolume(platform::VolumeService& volumes,
                                               const std::string& mountPoint) {
    const std::optional<RemovableVolume> card = ListedVolumeAt(volumes, mountPoint);
    if (!card)
        return VolumeResult<RemovableVolume>::Failure("Устройство " + mountPoint + " не найдено");
    // Passing std::nullopt asks for the volume to be left without a label.
    const VolumeResult<std::string> formatted = volumes.Format(*card, std::nullopt);
    if (!formatted.Succeeded())
        return VolumeResult<RemovableVolume>::Failure(formatted.Error());
    // The lookup uses formatted.Value() and not mountPoint, because the format answers where the
    // system mounts the volume now.
    std::optional<RemovableVolume> fresh = ListedVolumeAt(volumes, formatted.Value());
    if (!fresh)
        return VolumeResult<RemovableVolume>::Failure("Устройство " + formatted.Value() +
                                                      " не найдено после форматирования");
    return std::move(*fresh);
}
