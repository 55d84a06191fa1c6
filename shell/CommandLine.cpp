#include "shell/CommandLine.h"

#include "session/file/SessionPairNames.h"

// Checks the extensions in turn, so a name holding both ".gv" and ".rgd" opens a session; any
// other name asks for nothing, with an empty path.
CommandLineRequest RequestOfCommandLinePath(const std::string& path) {
    if (FileNameContains(path, ".gv"))
        return {CommandLineRequest::OpenSession, path};
    if (FileNameContains(path, ".ext"))
        return {CommandLineRequest::OpenSession, GvPathOfExt(path)};
    if (FileNameContains(path, ".rgd"))
        return {CommandLineRequest::ConvertCardFile, path};
    return {};
}
