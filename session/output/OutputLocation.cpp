/*
 * Splits an output name at its last slash and last dot to give its base and its folder, and asks
 * the platform how much of a folder's space is free.
 */
#include "session/output/OutputLocation.h"

#include "platform/core/VolumeService.h"

#include <algorithm>

namespace {

std::size_t LastSlashOf(const std::string& outputName) {
    return outputName.rfind('/');
}

} // namespace

std::string OutputBaseOf(const std::string& outputName) {
    const std::size_t slash = LastSlashOf(outputName);
    const std::size_t dot = outputName.rfind('.');
    // A dot counts only after the last slash, so "a.b/c" keeps its whole name as its base.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return hasExtension ? outputName.substr(0, dot) : outputName;
}

std::string OutputFolderOf(const std::string& outputName) {
    const std::size_t slash = LastSlashOf(outputName);
    if (slash == std::string::npos)
        return ".";
    // The max keeps the root: "/s.gv" has its slash at 0 and gives "/" rather than an empty
    // folder.
    return outputName.substr(0, std::max<std::size_t>(slash, 1));
}

std::optional<std::uint64_t> FolderFreeSpace(const std::string& folder) {
    const platform::VolumeResult<platform::FreeSpace> space = platform::FolderFreeSpace(folder);
    if (!space.Succeeded())
        return std::nullopt;
    return space.Value().freeForUser;
}
