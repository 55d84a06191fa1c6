#include "platform/ui/DesktopFrames.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

namespace {

// How long a window manager that answers may take to tell a frame, and how often it is looked for meanwhile.
constexpr auto kAnswerLimit = std::chrono::milliseconds(200);
constexpr auto kAnswerPoll = std::chrono::milliseconds(2);

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_connection_t* DesktopConnection() {
    if (!qGuiApp)
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The frame the window manager has set on the window (_NET_FRAME_EXTENTS), in the screen's pixels.
std::optional<QMargins> FrameExtentsOf(const QWidget& window, xcb_atom_t frameExtents) {
    xcb_connection_t* connection = DesktopConnection();
    const WId id = window.internalWinId();
    if (!connection || id == 0)
        return std::nullopt;
    const auto reply = Owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(id), frameExtents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // Left, right, top and bottom.
    const auto* edges = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(edges[0]), static_cast<int>(edges[2]), static_cast<int>(edges[1]),
                    static_cast<int>(edges[3]));
}

// Whether the window manager lists the feature among those it supports.
bool Supported(xcb_connection_t* connection, xcb_atom_t feature) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

int RoundedOut(int screenPixels, qreal scale) {
    // At a scale that is not whole the toolkit rounds a window's place and its size each to the nearest
    // pixel of the screen, which may put its edge one pixel further out than its frame was counted from.
    const bool whole = scale == std::floor(scale);
    return static_cast<int>(std::ceil((screenPixels + (whole ? 0 : 1)) / scale));
}

// The largest length no larger than toolkitPixels whose screen pixels, as the toolkit rounds them, are a
// whole number of steps from base.
int InWholeSteps(int toolkitPixels, qreal scale, int base, int step) {
    for (int length = toolkitPixels; length > 0; --length)
        if ((static_cast<int>(std::lround(length * scale)) - base) % step == 0)
            return length;
    return toolkitPixels;
}

} // namespace

QMargins FrameInToolkitPixels(const QMargins& screenPixels, qreal scale) {
    const auto rounded = [scale](int pixels) { return static_cast<int>(std::lround(pixels / scale)); };
    return {rounded(screenPixels.left()), rounded(screenPixels.top()), rounded(screenPixels.right()),
            rounded(screenPixels.bottom())};
}

QMargins FrameEnclosingInToolkitPixels(const QMargins& screenPixels, qreal scale) {
    return {RoundedOut(screenPixels.left(), scale), RoundedOut(screenPixels.top(), scale),
            RoundedOut(screenPixels.right(), scale), RoundedOut(screenPixels.bottom(), scale)};
}

// The toolkit scales a place on the screen about the screen's corner, which it leaves where it is.
std::optional<QRect> InsideOnTheDesktop(const QWidget& window) {
    xcb_connection_t* connection = DesktopConnection();
    if (!connection)
        return window.geometry();
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    const auto attributes = Owned(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr));
    if (id == 0 || !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    const auto geometry =
        Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry)
        return std::nullopt;
    const auto position = Owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr));
    if (!position)
        return std::nullopt;
    const qreal toToolkit = 1 / window.devicePixelRatioF();
    const QPoint origin = window.screen()->geometry().topLeft();
    return QRect((QPoint(position->dst_x, position->dst_y) - origin) * toToolkit + origin,
                 QSize(geometry->width, geometry->height) * toToolkit);
}

QMargins ToolkitFrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

QMargins EnclosingFrameReadNow(const QWidget& window) {
    if (xcb_connection_t* connection = DesktopConnection())
        if (const std::optional<QMargins> told =
                FrameExtentsOf(window, Atom(connection, "_NET_FRAME_EXTENTS")))
            return FrameEnclosingInToolkitPixels(*told, window.devicePixelRatioF());
    return ToolkitFrameOf(window);
}

QSize SizeInDesktopSteps(const QWidget& window, const QSize& size) {
    const qreal scale = window.devicePixelRatioF();
    if (scale == std::floor(scale) || window.minimumSize() == window.maximumSize())
        return size;
    // The toolkit asks for steps of one of its pixels, rounded to the screen's, from a base size of none.
    const int step = static_cast<int>(std::lround(scale));
    return {InWholeSteps(size.width(), scale, 0, step), InWholeSteps(size.height(), scale, 0, step)};
}

DesktopFrames::DesktopFrames(std::function<void()> changed) : m_changed(std::move(changed)) {
    xcb_connection_t* connection = DesktopConnection();
    if (!connection)
        return;
    m_frameExtents = Atom(connection, "_NET_FRAME_EXTENTS");
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (Supported(connection, request))
        m_requestFrameExtents = request;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DesktopFrames::~DesktopFrames() {
    if (m_frameExtents != XCB_ATOM_NONE && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void DesktopFrames::Watch(QWidget& window) {
    for (const Watched& watched : m_watched)
        if (watched.window == &window)
            return;
    m_watched.append({&window, std::nullopt});
}

// The request goes to the root window, as to the window manager, naming the window it is about; the answer
// is the frame the window manager sets on the window.
void DesktopFrames::Ask(QWidget& window) {
    Watch(window);
    xcb_connection_t* connection = DesktopConnection();
    const WId id = window.internalWinId();
    if (!connection || m_requestFrameExtents == XCB_ATOM_NONE || id == 0 || ScreenPixelsOf(window))
        return;
    const auto geometry = Owned(xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, static_cast<xcb_window_t>(id)), nullptr));
    if (!geometry)
        return;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(id);
    request.type = m_requestFrameExtents;
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    while (!ScreenPixelsOf(window) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kAnswerPoll);
}

std::optional<QMargins> DesktopFrames::ScreenPixelsOf(const QWidget& window) {
    for (Watched& watched : m_watched)
        if (watched.window == &window)
            return Heard(watched);
    return Told(window);
}

std::optional<QMargins> DesktopFrames::Heard(Watched& watched) const {
    if (watched.offScreen)
        return watched.frame;
    if (const std::optional<QMargins> told = Told(*watched.window))
        watched.frame = told;
    return watched.frame;
}

std::optional<QMargins> DesktopFrames::Told(const QWidget& window) const {
    return m_frameExtents == XCB_ATOM_NONE ? std::nullopt : FrameExtentsOf(window, m_frameExtents);
}

// The window leaves the screen (unmap) before the window manager takes its frame away, and comes back (map)
// after the window manager has put the frame back.
bool DesktopFrames::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    xcb_window_t about = XCB_WINDOW_NONE;
    if (type == XCB_UNMAP_NOTIFY)
        about = static_cast<const xcb_unmap_notify_event_t*>(message)->window;
    else if (type == XCB_MAP_NOTIFY)
        about = static_cast<const xcb_map_notify_event_t*>(message)->window;
    else if (type == XCB_PROPERTY_NOTIFY &&
             static_cast<const xcb_property_notify_event_t*>(message)->atom == m_frameExtents)
        about = static_cast<const xcb_property_notify_event_t*>(message)->window;
    if (about == XCB_WINDOW_NONE)
        return false;
    bool changed = false;
    for (Watched& watched : m_watched) {
        if (!watched.window || watched.window->internalWinId() != about)
            continue;
        if (type == XCB_UNMAP_NOTIFY) {
            watched.offScreen = true;
            continue;
        }
        if (type == XCB_MAP_NOTIFY)
            watched.offScreen = false;
        const std::optional<QMargins> told = watched.offScreen ? std::nullopt : Told(*watched.window);
        if (!told)
            continue;
        changed = changed || type == XCB_PROPERTY_NOTIFY || told != watched.frame;
        watched.frame = told;
    }
    if (changed)
        m_changed();
    return false;
}
