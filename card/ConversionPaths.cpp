#include "card/ConversionPaths.h"

#include "session/SessionFileFormat.h"

#include <algorithm>

#include <sys/statvfs.h>

ConversionPaths ConversionPathsOf(const std::string& outputName) {
    const std::size_t slash = outputName.rfind('/');
    const std::size_t dot = outputName.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string base = hasExtension ? outputName.substr(0, dot) : outputName;

    ConversionPaths paths;
    // The folder of "/s.gv" is the root itself.
    paths.Folder =
        slash == std::string::npos ? std::string(".") : outputName.substr(0, std::max<std::size_t>(slash, 1));
    paths.Gv = base + ".gv";
    paths.Ext = ExtPathOf(paths.Gv);
    paths.Txt = base + ".txt";
    return paths;
}

std::optional<std::uint64_t> FolderFreeSpace(const std::string& folder) {
    struct statvfs status {};
    if (::statvfs(folder.c_str(), &status) != 0)
        return std::nullopt;
    return std::uint64_t{status.f_bavail} * status.f_frsize;
}
