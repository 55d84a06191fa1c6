#include "tests/support/DesktopWindows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace testsupport {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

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

std::optional<FramedWindow> DesktopWindows::FramedWindowOf(pid_t pid) {
    const xcb_atom_t pidAtom = Atom("_NET_WM_PID");
    const xcb_atom_t extentsAtom = Atom("_NET_FRAME_EXTENTS");
    for (const xcb_window_t window : Property32(m_connection, m_root, Atom("_NET_CLIENT_LIST"))) {
        const std::vector<std::uint32_t> owner = Property32(m_connection, window, pidAtom);
        if (owner.empty() || static_cast<pid_t>(owner[0]) != pid)
            continue;
        // Left, right, top and bottom edges of the frame, set by the window manager when it frames the
        // window.
        const std::vector<std::uint32_t> extents = Property32(m_connection, window, extentsAtom);
        const auto attributes = Owned(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        const auto geometry =
            Owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        const auto position = Owned(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
        if (extents.size() != 4 || !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            !geometry || !position)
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
            top};
    }
    return std::nullopt;
}

void DesktopWindows::Close(std::uint32_t window) {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = Atom("_NET_CLOSE_WINDOW");
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = 2; // asked by the user through the desktop
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(m_connection);
}

} // namespace testsupport
