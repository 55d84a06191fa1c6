#include "tests/support/DesktopWindows.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);
// How long windows must keep their places to count as settled: the program may place a window once more
// when the window manager has framed it.
constexpr auto kSettleInterval = std::chrono::seconds(1);
constexpr std::uint32_t kAltKey = 0xffe9;
// The modifier state while Alt is held.
constexpr std::uint16_t kAltHeld = XCB_MOD_MASK_1;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

// A property of 32-bit items (windows, cardinals); empty when the window does not have it.
std::vector<std::uint32_t> Property32(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property) {
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ANY, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {items, items + xcb_get_property_value_length(reply.get()) / 4};
}

template <typename Found>
auto PollUntil(Found found, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto result = found();
    while (!result && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPollInterval);
        result = found();
    }
    return result;
}

} // namespace

void PrintTo(const ScreenRect& rect, std::ostream* out) {
    *out << rect.left << "," << rect.top << " " << rect.width << "x" << rect.height;
}

DesktopWindows::DesktopWindows(const std::string& display) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    m_screen = {0, 0, screens.data->width_in_pixels, screens.data->height_in_pixels};
}

DesktopWindows::~DesktopWindows() {
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::uint32_t DesktopWindows::Atom(const char* name) {
    const auto reply = Owned(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool DesktopWindows::WaitForWindowManager(std::chrono::milliseconds limit) {
    if (!m_connection)
        return false;
    const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
    return PollUntil([&] { return !Property32(m_connection, m_root, check).empty(); }, limit);
}

ScreenRect DesktopWindows::Screen() const {
    return m_screen;
}

std::optional<FramedWindow> DesktopWindows::WaitForFramedWindow(pid_t pid, std::chrono::milliseconds limit) {
    if (!m_connection)
        return std::nullopt;
    return PollUntil([&] { return FramedWindowOf(pid); }, limit);
}

std::vector<FramedWindow> DesktopWindows::WaitForFramedWindows(pid_t pid, std::size_t count,
                                                               std::chrono::milliseconds limit) {
    if (!m_connection)
        return {};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const auto samePlaces = [](const std::vector<FramedWindow>& a, const std::vector<FramedWindow>& b) {
        return std::ranges::equal(a, b, [](const FramedWindow& x, const FramedWindow& y) {
            return x.id == y.id && x.frame == y.frame && x.inside == y.inside;
        });
    };
    std::vector<FramedWindow> before;
    while (std::chrono::steady_clock::now() < deadline) {
        std::vector<FramedWindow> windows = FramedWindowsOf(pid);
        if (windows.size() >= count && samePlaces(windows, before))
            return windows;
        before = std::move(windows);
        std::this_thread::sleep_for(kSettleInterval);
    }
    return {};
}

std::optional<FramedWindow> DesktopWindows::FramedWindowOf(pid_t pid) {
    const xcb_atom_t pidAtom = Atom("_NET_WM_PID");
    for (const xcb_window_t window : Property32(m_connection, m_root, Atom("_NET_CLIENT_LIST"))) {
        const std::vector<std::uint32_t> owner = Property32(m_connection, window, pidAtom);
        if (!owner.empty() && static_cast<pid_t>(owner[0]) == pid)
            return Framed(window);
    }
    return std::nullopt;
}

std::vector<FramedWindow> DesktopWindows::FramedWindowsOf(pid_t pid) {
    const xcb_atom_t pidAtom = Atom("_NET_WM_PID");
    std::vector<FramedWindow> windows;
    for (const xcb_window_t window : Property32(m_connection, m_root, Atom("_NET_CLIENT_LIST"))) {
        const std::vector<std::uint32_t> owner = Property32(m_connection, window, pidAtom);
        if (owner.empty() || static_cast<pid_t>(owner[0]) != pid)
            continue;
        if (std::optional<FramedWindow> framed = Framed(window))
            windows.push_back(std::move(*framed));
    }
    return windows;
}

std::optional<FramedWindow> DesktopWindows::Framed(std::uint32_t window) {
    // Left, right, top and bottom edges of the frame, set by the window manager when it frames the window.
    const std::vector<std::uint32_t> extents = Property32(m_connection, window, Atom("_NET_FRAME_EXTENTS"));
    const auto attributes = Owned(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    const auto geometry =
        Owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    const auto position = Owned(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (extents.size() != 4 || !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !geometry ||
        !position)
        return std::nullopt;
    const int left = static_cast<int>(extents[0]);
    const int right = static_cast<int>(extents[1]);
    const int top = static_cast<int>(extents[2]);
    const int bottom = static_cast<int>(extents[3]);
    const ScreenRect inside{position->dst_x, position->dst_y, geometry->width, geometry->height};
    return FramedWindow{
        window,
        {inside.left - left, inside.top - top, inside.width + left + right, inside.height + top + bottom},
        inside,
        top,
        Title(window)};
}

std::string DesktopWindows::Title(std::uint32_t window) {
    const auto reply = Owned(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 1024),
        nullptr));
    if (!reply || reply->format != 8)
        return {};
    const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return {text, text + xcb_get_property_value_length(reply.get())};
}

void DesktopWindows::AskWindowManager(std::uint32_t window, const char* request, std::uint32_t first,
                                      std::uint32_t second) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(request);
    message.data.data32[0] = first;
    message.data.data32[1] = second;
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

// The source 2: asked by the user through the desktop.
void DesktopWindows::Close(std::uint32_t window) {
    AskWindowManager(window, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, 2);
}

void DesktopWindows::Activate(std::uint32_t window) {
    AskWindowManager(window, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME);
}

std::uint8_t DesktopWindows::KeyCode(std::uint32_t keySymbol) {
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto reply = Owned(xcb_get_keyboard_mapping_reply(
        m_connection,
        xcb_get_keyboard_mapping(m_connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr));
    if (!reply)
        return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
    for (int code = 0; code < count; ++code)
        if (symbols[code * reply->keysyms_per_keycode] == keySymbol)
            return static_cast<std::uint8_t>(setup->min_keycode + code);
    return 0;
}

void DesktopWindows::SendKey(std::uint32_t window, std::uint8_t code, bool press, std::uint16_t state) {
    xcb_key_press_event_t key{};
    key.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    key.detail = code;
    key.time = XCB_CURRENT_TIME;
    key.root = m_root;
    key.event = window;
    key.same_screen = 1;
    key.state = state;
    xcb_send_event(m_connection, 1, window, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char*>(&key));
    xcb_flush(m_connection);
}

void DesktopWindows::PressKeys(std::uint32_t window, const std::vector<std::uint32_t>& keys,
                               std::chrono::milliseconds pause) {
    xcb_warp_pointer(m_connection, XCB_NONE, m_root, 0, 0, 0, 0,
                     static_cast<std::int16_t>(m_screen.width - 1),
                     static_cast<std::int16_t>(m_screen.height - 1));
    for (const std::uint32_t key : keys) {
        const std::uint8_t code = KeyCode(key);
        SendKey(window, code, true, 0);
        SendKey(window, code, false, key == kAltKey ? kAltHeld : 0);
        std::this_thread::sleep_for(pause);
    }
}

} // namespace testsupport
