#pragma once

// What a test sees of the windows on an X display, as a user sees them: the screen, the windows the window
// manager has framed with their title bars, and the window manager's close button.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace testsupport {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// A window the window manager has framed: its outer rectangle, frame included, the window's own inside, and
// the height of the frame's top edge, its title bar.
struct FramedWindow {
    std::uint32_t id = 0;
    ScreenRect frame;
    ScreenRect inside;
    int titleBarHeight = 0;
};

class DesktopWindows {
public:
    // display: ":N". Connected() tells whether the display answered.
    explicit DesktopWindows(const std::string& display);
    ~DesktopWindows();
    DesktopWindows(const DesktopWindows&) = delete;
    DesktopWindows& operator=(const DesktopWindows&) = delete;

    bool Connected() const { return m_connection != nullptr; }
    // Whether a window manager runs on the display, waiting for one to come up within the limit.
    bool WaitForWindowManager(std::chrono::milliseconds limit);
    ScreenRect Screen() const;
    // The top-level window of a process once the window manager shows it framed; none within the limit.
    std::optional<FramedWindow> WaitForFramedWindow(pid_t pid, std::chrono::milliseconds limit);
    // What the close button of the window's title bar does: the window manager asks the program to close it.
    void Close(std::uint32_t window);

private:
    std::optional<FramedWindow> FramedWindowOf(pid_t pid);
    std::uint32_t Atom(const char* name);

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    ScreenRect m_screen;
};

} // namespace testsupport
