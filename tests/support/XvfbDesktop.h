#pragma once

// A desktop of its own for a test: a virtual X server (Xvfb) on a display number no one else uses, with a
// window manager (openbox) on it, so that windows get frames, title bars and placement as on a user's
// desktop. Both are stopped when the object goes; a desktop that cannot be started says why.

#include "tests/support/ChildProcess.h"
#include "tests/support/DesktopWindows.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>

namespace testsupport {

class XvfbDesktop {
public:
    // Starts the server with one screen of the given size, then the window manager, and waits (a bounded
    // time) until the window manager runs.
    XvfbDesktop(int screenWidth, int screenHeight);
    ~XvfbDesktop();
    XvfbDesktop(const XvfbDesktop&) = delete;
    XvfbDesktop& operator=(const XvfbDesktop&) = delete;

    bool Running() const { return m_failure.empty(); }
    // Why the desktop does not run.
    const std::string& Failure() const { return m_failure; }
    // ":N", for the DISPLAY of the programs shown on it.
    const std::string& Display() const { return m_display; }
    DesktopWindows& Windows() { return *m_windows; }

private:
    bool StartServer(int screenWidth, int screenHeight);
    bool StartWindowManager();
    // The end of a log written by one of the two programs, to tell why it failed.
    std::string LogTail(const std::string& name) const;

    TempDir m_folder;
    std::string m_display;
    std::string m_failure;
    std::unique_ptr<ChildProcess> m_server;
    std::unique_ptr<ChildProcess> m_windowManager;
    std::unique_ptr<DesktopWindows> m_windows;
};

} // namespace testsupport
