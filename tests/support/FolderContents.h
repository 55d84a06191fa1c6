#pragma once

// What a folder holds, to tell that a writer left it exactly as it was, or what it added.

#include <map>
#include <string>

namespace testsupport {

// Every entry of folder, hidden ones included, by name: the bytes of a file, the target of a symbolic link
// after "-> ", or "<folder>" for a folder (whose contents are not listed).
std::map<std::string, std::string> FolderContents(const std::string& folder);

} // namespace testsupport
