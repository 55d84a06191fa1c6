#pragma once

// What a test sees of the windows on an X display, as a user sees them: the screen, the windows the window
// manager has framed with their title bars, the menus a program has open, and the window manager's close
// button. A test waits for what it looks for, never for a fixed time: windows count as settled once a program
// and the window manager have each answered a request sent after everything they were told before, so a
// loaded machine only makes the waits longer.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace testsupport {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// "left,top widthxheight", for the tests' messages.
void PrintTo(const ScreenRect& rect, std::ostream* out);

// A window the window manager has framed: its outer rectangle, frame included, the window's own inside, the
// height of the frame's top edge, its title bar, and the title shown in it.
struct FramedWindow {
    std::uint32_t id = 0;
    ScreenRect frame;
    ScreenRect inside;
    int titleBarHeight = 0;
    std::string title;
};

// "title: left,top widthxheight" with the frame, for the tests' messages.
void PrintTo(const FramedWindow& window, std::ostream* out);

class DesktopWindows {
public:
    using Clock = std::chrono::steady_clock;
    // Whether the windows a process shows are the ones a test waits for.
    using WindowsWanted = std::function<bool(const std::vector<FramedWindow>&)>;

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
    // The top-level windows of a process, in the order the window manager lists them, once the window manager
    // shows exactly count of them framed and they are settled where the process and the window manager leave
    // them; none within the limit.
    std::vector<FramedWindow> WaitForFramedWindows(pid_t pid, std::size_t count,
                                                   std::chrono::milliseconds limit);
    // The same, once the settled windows are the ones wanted; none within the limit.
    std::vector<FramedWindow> WaitForSettledWindows(pid_t pid, const WindowsWanted& wanted,
                                                    std::chrono::milliseconds limit);
    // The framed windows of a process as they are now.
    std::vector<FramedWindow> FramedWindowsOf(pid_t pid);
    // What the close button of the window's title bar does: the window manager asks the program to close it.
    void Close(std::uint32_t window);
    // What a user dragging the window's title bar does: the window manager puts the window's frame with its
    // corner at left, top.
    void MoveFrame(std::uint32_t window, int left, int top);
    // Chooses an item of a menu of the window's menu bar by the keyboard, as a user does: the window is
    // activated, Alt takes the keyboard to the menu bar, Right goes on to the menu'th menu (from 1), Enter
    // opens it on its first item, Down goes on to the item'th and Enter chooses it. Each step waits for the
    // program to have taken the one before: the window active, the menu open, then closed. False when a step
    // was not taken within the limit.
    bool ChooseMenuItem(pid_t pid, std::uint32_t window, int menu, int item, std::chrono::milliseconds limit);

private:
    std::optional<FramedWindow> FramedWindowOf(pid_t pid);
    std::optional<FramedWindow> Framed(std::uint32_t window);
    std::string Title(std::uint32_t window);
    std::uint32_t Atom(const char* name);
    // Sends the window manager a request about window, with its first numbers.
    void AskWindowManager(std::uint32_t window, const char* request, const std::vector<std::uint32_t>& data);
    // Whether the window manager has made the window the active one, and its program has heard of it.
    bool WaitUntilActive(std::uint32_t window, Clock::time_point deadline);
    // Whether a process has a menu open: a window of its own that the window manager does not frame.
    bool HasOpenMenu(pid_t pid);
    bool WaitForMenu(pid_t pid, bool open, Clock::time_point deadline);
    // Waits until the program that owns the window has handled everything the desktop sent it so far, and
    // what it put off until then: it answers a ping (_NET_WM_PING) sent after it, twice.
    bool WaitForProgram(std::uint32_t window, Clock::time_point deadline);
    // Waits until the window manager has handled everything it was sent so far: it answers a request for a
    // frame (_NET_REQUEST_FRAME_EXTENTS) about a window of the test's own.
    bool WaitForWindowManagerToCatchUp(Clock::time_point deadline);
    // Waits until the program that owns the window, then the window manager, then the program again have
    // handled everything they were sent so far.
    bool WaitForDesktopToCatchUp(std::uint32_t window, Clock::time_point deadline);
    // The key code that gives the key symbol unshifted; 0 when no key does.
    std::uint8_t KeyCode(std::uint32_t keySymbol);
    void SendKey(std::uint32_t window, std::uint8_t code, bool press, std::uint16_t state);
    void PressKeys(std::uint32_t window, const std::vector<std::uint32_t>& keys);

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    ScreenRect m_screen;
    // An unmapped window of the test's own, which the window manager is asked the frame of.
    std::uint32_t m_probe = 0;
    std::uint32_t m_pings = 0;
};

} // namespace testsupport
