#include "tests/support/DesktopWindows.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr std::uint32_t kAltKey = 0xffe9;
constexpr std::uint32_t kRightKey = 0xff53;
constexpr std::uint32_t kDownKey = 0xff54;
constexpr std::uint32_t kReturnKey = 0xff0d;
// The modifier state while Alt is held.
constexpr std::uint16_t kAltHeld = XCB_MOD_MASK_1;
// A request of the window manager's protocol: from a pager or the user's own action.
constexpr std::uint32_t kFromTheUser = 2;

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
auto PollUntil(Found found, DesktopWindows::Clock::time_point deadline) {
    auto result = found();
    while (!result && DesktopWindows::Clock::now() < deadline) {
        std::this_thread::sleep_for(kPollInterval);
        result = found();
    }
    return result;
}

// A message about the window of the given type with its first numbers, as the window manager's protocol has
// them.
xcb_client_message_event_t ClientMessage(xcb_window_t window, xcb_atom_t type,
                                         const std::vector<std::uint32_t>& data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy_n(data.begin(), std::min<std::size_t>(data.size(), 5), message.data.data32);
    return message;
}

bool SamePlaces(const std::vector<FramedWindow>& a, const std::vector<FramedWindow>& b) {
    return std::ranges::equal(a, b, [](const FramedWindow& x, const FramedWindow& y) {
        return x.id == y.id && x.frame == y.frame && x.inside == y.inside;
    });
}

// The next event that matches, reading events as they come; false at the deadline.
bool WaitForEvent(xcb_connection_t* connection,
                  const std::function<bool(const xcb_generic_event_t&)>& matches,
                  DesktopWindows::Clock::time_point deadline) {
    const int descriptor = xcb_get_file_descriptor(connection);
    while (true) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool found = matches(*event);
            std::free(event);
            if (found)
                return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - DesktopWindows::Clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection))
            return false;
        pollfd wait{descriptor, POLLIN, 0};
        poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), kPollInterval.count())));
    }
}

} // namespace

void PrintTo(const ScreenRect& rect, std::ostream* out) {
    *out << rect.left << "," << rect.top << " " << rect.width << "x" << rect.height;
}

void PrintTo(const FramedWindow& window, std::ostream* out) {
    *out << window.title << ": ";
    PrintTo(window.frame, out);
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
    // A program answers a ping to the root window, as to the window manager.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &rootEvents);
    m_probe = xcb_generate_id(m_connection);
    const std::uint32_t probeEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_probe, m_root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &probeEvents);
    xcb_flush(m_connection);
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
    return PollUntil([&] { return !Property32(m_connection, m_root, check).empty(); }, Clock::now() + limit);
}

ScreenRect DesktopWindows::Screen() const {
    return m_screen;
}

std::optional<FramedWindow> DesktopWindows::WaitForFramedWindow(pid_t pid, std::chrono::milliseconds limit) {
    if (!m_connection)
        return std::nullopt;
    return PollUntil([&] { return FramedWindowOf(pid); }, Clock::now() + limit);
}

std::vector<FramedWindow> DesktopWindows::WaitForFramedWindows(pid_t pid, std::size_t count,
                                                               std::chrono::milliseconds limit) {
    return WaitForSettledWindows(
        pid, [count](const std::vector<FramedWindow>& windows) { return windows.size() == count; }, limit);
}

// The windows are looked at, then the program and the window manager are made to catch up, in turn, until
// the windows are the same after they have as before.
std::vector<FramedWindow> DesktopWindows::WaitForSettledWindows(pid_t pid, const WindowsWanted& wanted,
                                                                std::chrono::milliseconds limit) {
    if (!m_connection)
        return {};
    const auto deadline = Clock::now() + limit;
    std::vector<FramedWindow> before = FramedWindowsOf(pid);
    while (Clock::now() < deadline) {
        if (before.empty())
            std::this_thread::sleep_for(kPollInterval);
        else if (!WaitForDesktopToCatchUp(before.front().id, deadline))
            return {};
        std::vector<FramedWindow> windows = FramedWindowsOf(pid);
        if (!windows.empty() && SamePlaces(windows, before) && wanted(windows))
            return windows;
        before = std::move(windows);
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
    if (!m_connection)
        return {};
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

void DesktopWindows::AskWindowManager(std::uint32_t window, const char* request,
                                      const std::vector<std::uint32_t>& data) {
    const xcb_client_message_event_t message = ClientMessage(window, Atom(request), data);
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

void DesktopWindows::Close(std::uint32_t window) {
    AskWindowManager(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, kFromTheUser});
}

// The window manager is asked to put the window's inside where the frame round it then has its corner at
// left, top, by the window's own gravity as the toolkit sets it (static: its inside): a window manager that
// is asked by another gravity may keep the window's place by that one, and give the window back a frame's
// edge off when it no longer frames it.
void DesktopWindows::MoveFrame(std::uint32_t window, int left, int top) {
    constexpr std::uint32_t kStatic = 10;
    constexpr std::uint32_t kLeftAndTopGiven = (1U << 8) | (1U << 9);
    const std::vector<std::uint32_t> extents = Property32(m_connection, window, Atom("_NET_FRAME_EXTENTS"));
    const int frameLeft = extents.size() == 4 ? static_cast<int>(extents[0]) : 0;
    const int frameTop = extents.size() == 4 ? static_cast<int>(extents[2]) : 0;
    AskWindowManager(window, "_NET_MOVERESIZE_WINDOW",
                     {kStatic | kLeftAndTopGiven | (kFromTheUser << 12),
                      static_cast<std::uint32_t>(left + frameLeft),
                      static_cast<std::uint32_t>(top + frameTop), 0, 0});
}

// A program answers a ping once it has read every event before it; what it does on one of those it may put
// off until its queue is empty, which the second ping, sent after the first was answered, waits for.
bool DesktopWindows::WaitForProgram(std::uint32_t window, Clock::time_point deadline) {
    const xcb_atom_t protocols = Atom("WM_PROTOCOLS");
    const xcb_atom_t ping = Atom("_NET_WM_PING");
    for (int round = 0; round < 2; ++round) {
        const std::uint32_t token = ++m_pings;
        const xcb_client_message_event_t message = ClientMessage(window, protocols, {ping, token, window});
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
        const bool answered = WaitForEvent(
            m_connection,
            [&](const xcb_generic_event_t& event) {
                if ((event.response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                    return false;
                const auto& answer = reinterpret_cast<const xcb_client_message_event_t&>(event);
                return answer.type == protocols && answer.data.data32[0] == ping &&
                       answer.data.data32[1] == token;
            },
            deadline);
        if (!answered)
            return false;
    }
    return true;
}

bool DesktopWindows::WaitForWindowManagerToCatchUp(Clock::time_point deadline) {
    const xcb_atom_t frameExtents = Atom("_NET_FRAME_EXTENTS");
    AskWindowManager(m_probe, "_NET_REQUEST_FRAME_EXTENTS", {});
    return WaitForEvent(
        m_connection,
        [&](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            return notify.window == m_probe && notify.atom == frameExtents;
        },
        deadline);
}

// The program hears from the window manager what it did on the program's requests, and may answer it.
bool DesktopWindows::WaitForDesktopToCatchUp(std::uint32_t window, Clock::time_point deadline) {
    return WaitForProgram(window, deadline) && WaitForWindowManagerToCatchUp(deadline) &&
           WaitForProgram(window, deadline);
}

// A window the program has just shown asks to be made active once it is there: the program and the window
// manager catch up first, so that the request to activate this window comes after.
bool DesktopWindows::WaitUntilActive(std::uint32_t window, Clock::time_point deadline) {
    if (!WaitForDesktopToCatchUp(window, deadline))
        return false;
    const xcb_atom_t active = Atom("_NET_ACTIVE_WINDOW");
    AskWindowManager(window, "_NET_ACTIVE_WINDOW", {kFromTheUser, XCB_CURRENT_TIME});
    const bool activated = PollUntil(
        [&] {
            const std::vector<std::uint32_t> current = Property32(m_connection, m_root, active);
            return !current.empty() && current[0] == window;
        },
        deadline);
    // The program hears that it has the keyboard before it hears of anything sent after.
    return activated && WaitForProgram(window, deadline);
}

bool DesktopWindows::HasOpenMenu(pid_t pid) {
    const auto tree =
        Owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!tree)
        return false;
    const xcb_atom_t pidAtom = Atom("_NET_WM_PID");
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
        const auto attributes = Owned(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[index]), nullptr));
        if (!attributes || !attributes->override_redirect || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const std::vector<std::uint32_t> owner = Property32(m_connection, children[index], pidAtom);
        if (!owner.empty() && static_cast<pid_t>(owner[0]) == pid)
            return true;
    }
    return false;
}

bool DesktopWindows::WaitForMenu(pid_t pid, bool open, Clock::time_point deadline) {
    return PollUntil([&] { return HasOpenMenu(pid) == open; }, deadline);
}

bool DesktopWindows::ChooseMenuItem(pid_t pid, std::uint32_t window, int menu, int item,
                                    std::chrono::milliseconds limit) {
    if (!m_connection)
        return false;
    const auto deadline = Clock::now() + limit;
    if (!WaitUntilActive(window, deadline))
        return false;
    std::vector<std::uint32_t> keys = {kAltKey};
    keys.insert(keys.end(), static_cast<std::size_t>(menu - 1), kRightKey);
    keys.push_back(kReturnKey);
    PressKeys(window, keys);
    if (!WaitForMenu(pid, true, deadline))
        return false;
    keys.assign(static_cast<std::size_t>(item - 1), kDownKey);
    keys.push_back(kReturnKey);
    PressKeys(window, keys);
    return WaitForMenu(pid, false, deadline);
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

// The keys go to the program in order, which takes each before the next whatever the pace; the pointer is
// moved out of the way first, so that it points at no menu item.
void DesktopWindows::PressKeys(std::uint32_t window, const std::vector<std::uint32_t>& keys) {
    xcb_warp_pointer(m_connection, XCB_NONE, m_root, 0, 0, 0, 0,
                     static_cast<std::int16_t>(m_screen.width - 1),
                     static_cast<std::int16_t>(m_screen.height - 1));
    for (const std::uint32_t key : keys) {
        const std::uint8_t code = KeyCode(key);
        SendKey(window, code, true, 0);
        SendKey(window, code, false, key == kAltKey ? kAltHeld : 0);
    }
}

} // namespace testsupport
