#pragma once

// Where a writer puts the files it names after an output name the user gave, and whether they fit there.
// The converter and the calculated-session writer both name their files and ask for the space this way.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The output name without the extension of its file name: "/data/Data.2011/s.gv" and "/data/Data.2011/s"
// both give "/data/Data.2011/s".
std::string OutputBaseOf(const std::string& outputName);
// The folder the output name lies in: "." for a name without one, "/" for a name in the root.
std::string OutputFolderOf(const std::string& outputName);

// The bytes free for the user in a folder, or nothing when that cannot be told (then no check is made).
using FreeSpaceQuery = std::function<std::optional<std::uint64_t>(const std::string& folder)>;

// The space the file system of the folder still offers an unprivileged user; nothing when it cannot tell.
std::optional<std::uint64_t> FolderFreeSpace(const std::string& folder);
