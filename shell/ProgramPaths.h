#pragma once

// Where the viewer's own files are: beside its executable, named after it.

#include <string>
#include <string_view>

// The executable's path with the extension of its file name replaced by extension ("ini", "mdb"), or with
// "." and extension appended when its name has none: /opt/x/TAVIK_3 gives /opt/x/TAVIK_3.ini.
std::string PathBesideExecutable(const std::string& exePath, std::string_view extension);
