/*
 * Paths are built by string work on "/" alone, never touching the file system: FileNameStart marks
 * where a file name begins, and the folder, extension and move operations all cut at that point.
 */
#include "card/ui/ConvertOutputNames.h"

#include "platform/core/TextFormat.h"

namespace {

// Where the file name starts: after the last "/", or at the start.
std::size_t FileNameStart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // For "/mnt/a.gv" the last slash is at 4, so the name starts at 5; a name with no slash starts
    // at 0.
    return slash == std::string::npos ? 0 : slash + 1;
}

} // namespace

std::string CardDataFilePath(const std::string& cardFolder) {
    return FolderWithSeparator(cardFolder) + "data.rgd";
}

std::string FolderOfFile(const std::string& path) {
    const std::size_t start = FileNameStart(path);
    if (start == 0)
        return {};
    // Start 1 means the only slash leads the path, as in "/data.rgd", so the folder is the root;
    // otherwise the slash is dropped.
    return start == 1 ? "/" : path.substr(0, start - 1);
}

std::string FolderWithSeparator(const std::string& folder) {
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + '/';
}

std::string DefaultOutputName(const std::string& dataFolder, const RgdSessionHeader& header) {
    return FolderWithSeparator(dataFolder) +
           FormatText("%d_%d_%d_%d.gv", static_cast<int>(header.SessionId), static_cast<int>(header.DeviceId),
                      static_cast<int>(header.AnalogCount), static_cast<int>(header.DigitalCount));
}

std::string WithConversionExtension(const std::string& name, bool textTable) {
    const std::size_t dot = name.rfind('.');
    // A dot before the file name belongs to a folder: "/d.x/file" keeps all of itself and becomes
    // "/d.x/file.gv".
    const std::string base =
        dot != std::string::npos && dot >= FileNameStart(name) ? name.substr(0, dot) : name;
    return base + (textTable ? ".txt" : ".gv");
}

std::string MovedToFolder(const std::string& name, const std::string& folder) {
    return FolderWithSeparator(folder) + name.substr(FileNameStart(name));
}
