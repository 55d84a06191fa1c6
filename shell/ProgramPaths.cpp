#include "shell/ProgramPaths.h"

std::string PathBesideExecutable(const std::string& exePath, std::string_view extension) {
    const std::size_t nameStart = exePath.rfind('/') == std::string::npos ? 0 : exePath.rfind('/') + 1;
    const std::size_t dot = exePath.rfind('.');
    // A dot that starts the name makes a hidden file, not an extension.
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    std::string path = hasExtension ? exePath.substr(0, dot) : exePath;
    path += '.';
    path += extension;
    return path;
}
