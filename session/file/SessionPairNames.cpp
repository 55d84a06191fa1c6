#include "session/file/SessionPairNames.h"

#include "session/output/OutputLocation.h"

#include <filesystem>

namespace {

std::size_t FileNameStart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// The path with every `what` of its file name replaced by `by`; the folders are kept as they are.
std::string ReplacedInFileName(std::string_view path, std::string_view what, std::string_view by) {
    const std::size_t nameStart = FileNameStart(path);
    std::string result(path.substr(0, nameStart));
    result.reserve(path.size() + 8);
    std::size_t from = nameStart;
    for (std::size_t at = path.find(what, from); at != std::string_view::npos; at = path.find(what, from)) {
        result.append(path, from, at - from).append(by);
        from = at + what.size();
    }
    result.append(path, from);
    return result;
}

} // namespace

bool FileNameContains(std::string_view path, std::string_view text) {
    return path.find(text, FileNameStart(path)) != std::string_view::npos;
}

std::string ExtPathOf(std::string_view gvPath) {
    return ReplacedInFileName(gvPath, ".gv", ".ext");
}

std::string GvPathOfExt(std::string_view extPath) {
    return ReplacedInFileName(extPath, ".ext", ".gv");
}

namespace {

// The .ext is named from the .gv by the pairing rule, so that the open finds what a writer wrote.
SessionPairPaths PairOfGv(std::string gv) {
    std::string ext = ExtPathOf(gv);
    return {std::move(gv), std::move(ext)};
}

} // namespace

SessionPairPaths SaveAsPairOf(std::string_view path) {
    return PairOfGv(FileNameContains(path, ".gv") ? std::string(path) : std::string(path) + ".gv");
}

SessionPairPaths OutputPairOf(const std::string& outputName) {
    return PairOfGv(OutputBaseOf(outputName) + ".gv");
}

std::optional<std::string> ExistingFileOf(const SessionPairPaths& pair) {
    for (const std::string* file : {&pair.Gv, &pair.Ext}) {
        std::error_code error;
        if (std::filesystem::exists(*file, error))
            return *file;
    }
    return std::nullopt;
}
