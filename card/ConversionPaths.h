#pragma once

// The files a session is converted into, named after the output name the dialog lists for it.

#include <cstdint>
#include <optional>
#include <string>

struct ConversionPaths {
    std::string Folder; // where the files go: the folder the free space is asked for
    std::string Gv;
    std::string Ext; // the summary paired with Gv, by the one pairing rule of the session files
    std::string Txt;
};

// The output name without the extension of its file name ("/data/Data.2011/s.gv" and "/data/Data.2011/s"
// both give the base "/data/Data.2011/s"), with .gv, .ext and .txt; a name without a folder lies in ".".
ConversionPaths ConversionPathsOf(const std::string& outputName);

// The space statvfs reports available to an unprivileged user in the file system of the folder; nothing when
// it cannot tell.
std::optional<std::uint64_t> FolderFreeSpace(const std::string& folder);
