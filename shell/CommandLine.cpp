#include "shell/CommandLine.h"

namespace {

std::string ReplacedEverywhere(std::string text, const std::string& what, const std::string& by) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
        text.replace(at, what.size(), by);
    return text;
}

} // namespace

CommandLineRequest RequestOfCommandLinePath(const std::string& path) {
    if (path.find(".gv") != std::string::npos)
        return {CommandLineRequest::OpenSession, path};
    if (path.find(".ext") != std::string::npos)
        return {CommandLineRequest::OpenSession, ReplacedEverywhere(path, ".ext", ".gv")};
    if (path.find(".rgd") != std::string::npos)
        return {CommandLineRequest::ConvertCardFile, path};
    return {};
}
