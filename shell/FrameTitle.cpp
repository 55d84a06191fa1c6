/*
 * An empty session path leaves the title as the program's name alone.
 */
#include "shell/FrameTitle.h"

#include "session/settings/ProgramGlobals.h"

std::string FrameTitle(const std::string& sessionPath) {
    std::string title = kProgramTitle;
    if (!sessionPath.empty())
        title += " - " + sessionPath;
    return title;
}
