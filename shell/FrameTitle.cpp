#include "shell/FrameTitle.h"

#include "session/ProgramGlobals.h"

std::string FrameTitle(const std::string& sessionPath) {
    std::string title = kProgramTitle;
    if (!sessionPath.empty())
        title += " - " + sessionPath;
    return title;
}
