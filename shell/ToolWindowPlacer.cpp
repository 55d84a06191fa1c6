#include "shell/ToolWindowPlacer.h"

#include "platform/ui/DesktopFrames.h"
#include "platform/ui/dialogs/Dialog.h"
#include "shell/ToolWindowStack.h"
#include "shell/WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <utility>

namespace {

bool HasFrame(const QWidget& window) {
    return window.frameGeometry() != window.geometry();
}

QSize SizeOf(const QMargins& frame) {
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

QPoint InsideCorner(const QMargins& frame) {
    return {frame.left(), frame.top()};
}

} // namespace

ToolWindowPlacer::ToolWindowPlacer(const QList<CDialog*>& windows, QWidget& mainWindow, BarAreas barAreas)
    : m_windows(windows), m_mainWindow(mainWindow), m_barAreas(std::move(barAreas)),
      m_frames(std::make_unique<DesktopFrames>([this] { PlaceAgainSoon(); })) {
    m_frames->Watch(m_mainWindow);
    m_mainWindow.installEventFilter(this);
    for (CDialog* window : m_windows) {
        m_ownSizes.append(window->size());
        m_leastHeights.append(window->minimumHeight());
        window->installEventFilter(this);
    }
}

ToolWindowPlacer::~ToolWindowPlacer() = default;

void ToolWindowPlacer::PlaceAtSavedPlaces(const QList<SavedPlace>& places) {
    m_stacked = false;
    for (qsizetype index = 0; index < m_windows.size() && index < places.size(); ++index) {
        CDialog& window = *m_windows[index];
        const SavedPlace& place = places[index];
        const QSize size = place.size.width() > 0 && place.size.height() > 0 ? place.size : window.size();
        Put(window, {AtSavedCorner(window, place.corner, size), FrameOf(window)});
    }
}

// Each window takes its place in the stack when it is shown, where the main window then is; until then it
// keeps one where the main window is now.
void ToolWindowPlacer::StackOnScreen() {
    m_stacked = true;
    for (CDialog* window : m_windows)
        m_unshown.insert(window);
    const QHash<const CDialog*, Placed> places = Stacked();
    for (CDialog* window : m_windows)
        Put(*window, places.value(window));
}

void ToolWindowPlacer::PlaceUnshown() {
    const QHash<const CDialog*, Placed> places = Stacked();
    for (CDialog* window : m_windows)
        if (m_unshown.contains(window) && places.contains(window))
            Put(*window, places.value(window));
}

// A window at a saved place that is still where it was put keeps the corner it was put at, whatever frame was
// counted then: one put before its frame was known, never shown or not yet placed again with the frame, would
// otherwise be saved a frame's edge off its place, and come back further off at every start.
QPoint ToolWindowPlacer::FrameCorner(const CDialog& window) {
    if (!m_stacked && StillWherePut(window)) {
        const Placed put = m_put.value(&window);
        return put.inside.topLeft() - InsideCorner(put.frame);
    }
    return window.geometry().topLeft() - InsideCorner(FrameOf(window));
}

QMargins ToolWindowPlacer::FrameOf(const QWidget& window) {
    if (HasFrame(window))
        return ToolkitFrameOf(window);
    if (const std::optional<QMargins> told = m_frames->ScreenPixelsOf(window))
        return FrameInToolkitPixels(*told, window.devicePixelRatioF());
    return GuessedFrameOf(window);
}

QMargins ToolWindowPlacer::EnclosingFrameOf(const QWidget& window) {
    if (const std::optional<QMargins> told = m_frames->ScreenPixelsOf(window))
        return FrameEnclosingInToolkitPixels(*told, window.devicePixelRatioF());
    if (HasFrame(window))
        return ToolkitFrameOf(window);
    return GuessedFrameOf(window);
}

QMargins ToolWindowPlacer::GuessedFrameOf(const QWidget& window) {
    if (&window != &m_mainWindow && (HasFrame(m_mainWindow) || m_frames->ScreenPixelsOf(m_mainWindow)))
        return EnclosingFrameOf(m_mainWindow);
    return {0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
}

// Until the desktop has framed the main window, the toolkit has it at the frame's corner, where it was put;
// its inside is then counted from there with the frame the window manager tells or the one guessed.
QList<QRect> ToolWindowPlacer::MainWindowBars() {
    if (!m_mainWindow.isVisible())
        return {};
    const QMargins frame = EnclosingFrameOf(m_mainWindow);
    m_countedWithMainWindowFramed = HasFrame(m_mainWindow);
    const QRect inside = m_countedWithMainWindowFramed
                             ? m_mainWindow.geometry()
                             : QRect(m_mainWindow.pos() + InsideCorner(frame), m_mainWindow.size());
    const QRect outer = inside.marginsAdded(frame);
    // The frame's edges above and below the inside, then the bars inside.
    QList<QRect> bars = {QRect(outer.left(), outer.top(), outer.width(), frame.top()),
                         QRect(outer.left(), inside.top() + inside.height(), outer.width(), frame.bottom())};
    for (const QRect& bar : m_barAreas())
        bars.append(bar.translated(inside.topLeft()));
    return bars;
}

// The windows the user has moved keep their places: the others are stacked clear of them, as of the main
// window's bars, and take the room they left.
QHash<const CDialog*, ToolWindowPlacer::Placed> ToolWindowPlacer::Stacked() {
    QList<QRect> keepClear = MainWindowBars();
    QList<const CDialog*> stackedWindows;
    QList<QMargins> frames;
    QList<ToolWindowExtent> extents;
    for (qsizetype index = 0; index < m_windows.size(); ++index) {
        const CDialog& window = *m_windows[index];
        const QMargins frame = EnclosingFrameOf(window);
        if (MovedByTheUser(window)) {
            keepClear.append(window.geometry().marginsAdded(frame));
            continue;
        }
        stackedWindows.append(&window);
        frames.append(frame);
        const QSize frameSize = SizeOf(frame);
        extents.append({m_ownSizes[index] + frameSize, m_leastHeights[index] + frameSize.height()});
    }
    const QList<QRect> stacked =
        StackToolWindows(extents, m_mainWindow.screen()->availableGeometry(), keepClear);
    QHash<const CDialog*, Placed> places;
    for (qsizetype index = 0; index < stacked.size(); ++index)
        places.insert(stackedWindows[index], {stacked[index].marginsRemoved(frames[index]), frames[index]});
    return places;
}

QRect ToolWindowPlacer::AtSavedCorner(const CDialog& window, const QPoint& corner, const QSize& size) {
    const QMargins frame = FrameOf(window);
    const QRect outer =
        PlaceTitleBarOnScreen(QRect(corner, size + SizeOf(frame)), frame.top(), AvailableScreenAreas());
    return outer.marginsRemoved(frame);
}

// The inside is placed, never the frame's corner: the toolkit takes a position as the frame's only once it
// knows the frame. A window that may be resized is made no larger than its place, in whole steps of the
// window manager's.
void ToolWindowPlacer::Put(CDialog& window, const Placed& place) {
    const QRect inside(place.inside.topLeft(), SizeInDesktopSteps(window, place.inside.size()));
    if (const auto put = m_put.constFind(&window); put != m_put.cend() && put->inside != inside)
        m_earlierPlaces[&window].append(put->inside);
    window.setGeometry(inside);
    m_put.insert(&window, {inside, place.frame});
}

// Only a window that the desktop shows can be moved by the user, and the desktop's word is taken on where
// it shows it: the window manager takes a window that is to be shown through places of its own while it
// frames it, and the toolkit may have the window at one of those for a moment. A hidden window is where the
// program left it. The desktop has a window at each place it was put at in turn: an answer to an earlier
// request may come after the window was put at the next place, on a busy machine long after.
bool ToolWindowPlacer::StillWherePut(const CDialog& window) {
    const auto put = m_put.constFind(&window);
    if (put == m_put.cend())
        return false;
    const std::optional<QRect> at = window.isVisible() ? InsideOnTheDesktop(window) : window.geometry();
    if (!at || put->inside == *at || m_earlierPlaces.value(&window).contains(*at))
        return true;
    m_put.erase(put);
    m_earlierPlaces.remove(&window);
    m_movedByTheUser.insert(&window);
    return false;
}

bool ToolWindowPlacer::MovedByTheUser(const CDialog& window) {
    return !StillWherePut(window) && m_movedByTheUser.contains(&window);
}

// The main window's moves before the desktop has framed it are the desktop's, putting the window where it
// was asked to go: the windows stacked beside it follow. Its later moves are the user's own.
bool ToolWindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        for (CDialog* window : m_windows)
            if (window == watched)
                PlaceWhenShown(*window);
    if (watched == &m_mainWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        m_stacked && !m_countedWithMainWindowFramed)
        PlaceAgainSoon();
    return QObject::eventFilter(watched, event);
}

// Before the desktop shows the window, once the window manager has told its frame: a window first shown takes
// its place in the stack where the main window now is, and the others still where they were put go to their
// places counted with that frame.
void ToolWindowPlacer::PlaceWhenShown(CDialog& window) {
    m_frames->Ask(window);
    m_unshown.remove(&window);
    PlaceAgain();
}

void ToolWindowPlacer::PlaceAgain() {
    const QHash<const CDialog*, Placed> places = m_stacked ? Stacked() : QHash<const CDialog*, Placed>();
    for (CDialog* placed : m_windows) {
        CDialog& window = *placed;
        if (!StillWherePut(window))
            continue;
        const Placed put = m_put.value(&window);
        if (m_stacked) {
            if (places.value(&window).inside != put.inside)
                Put(window, places.value(&window));
            continue;
        }
        const QMargins frame = FrameOf(window);
        if (frame != put.frame)
            Put(window,
                {AtSavedCorner(window, put.inside.topLeft() - InsideCorner(put.frame), put.inside.size()),
                 frame});
    }
}

// The window manager tells a frame while the toolkit reads what it sends: the windows are moved once it has.
void ToolWindowPlacer::PlaceAgainSoon() {
    if (m_placingAgain)
        return;
    m_placingAgain = true;
    QTimer::singleShot(0, this, [this] {
        m_placingAgain = false;
        PlaceAgain();
    });
}
