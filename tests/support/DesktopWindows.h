#pragma once

// What a test sees of the windows on an X display, as a user sees them: the screen, the windows the window
// manager has framed with their title bars, and the window manager's close button.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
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
    // The top-level windows of a process, in the order the window manager lists them, once it shows count of
    // them framed and they have kept their places for a moment; none within the limit.
    std::vector<FramedWindow> WaitForFramedWindows(pid_t pid, std::size_t count,
                                                   std::chrono::milliseconds limit);
    // What the close button of the window's title bar does: the window manager asks the program to close it.
    void Close(std::uint32_t window);
    // What a click on the window does: the window manager brings it to the front and gives it the keyboard.
    void Activate(std::uint32_t window);
    // The keys pressed and let go one after another in the window, each a key symbol (X11's keysymdef.h),
    // a pause between them; the pointer is moved out of the way first, so that it points at no menu.
    void PressKeys(std::uint32_t window, const std::vector<std::uint32_t>& keys,
                   std::chrono::milliseconds pause);

private:
    // Sends the window manager a request about window, with its first two numbers.
    void AskWindowManager(std::uint32_t window, const char* request, std::uint32_t first,
                          std::uint32_t second);
    std::optional<FramedWindow> FramedWindowOf(pid_t pid);
    // The windows of the process; a window not yet framed is left out.
    std::vector<FramedWindow> FramedWindowsOf(pid_t pid);
    std::optional<FramedWindow> Framed(std::uint32_t window);
    std::string Title(std::uint32_t window);
    std::uint32_t Atom(const char* name);
    // The key code that gives the key symbol unshifted; 0 when no key does.
    std::uint8_t KeyCode(std::uint32_t keySymbol);
    void SendKey(std::uint32_t window, std::uint8_t code, bool press, std::uint16_t state);

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    ScreenRect m_screen;
};

} // namespace testsupport
