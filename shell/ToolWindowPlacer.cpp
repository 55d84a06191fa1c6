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
    const QList<Placed> places = Stacked();
    for (qsizetype index = 0; index < m_windows.size(); ++index) {
        m_unshown.insert(m_windows[index]);
        Put(*m_windows[index], places[index]);
    }
}

void ToolWindowPlacer::PlaceUnshown() {
    const QList<Placed> places = Stacked();
    for (qsizetype index = 0; index < m_windows.size(); ++index) {
        CDialog& window = *m_windows[index];
        if (m_unshown.contains(&window) && StillWherePut(window))
            Put(window, places[index]);
    }
}

QPoint ToolWindowPlacer::FrameCorner(const QWidget& window) {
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

QList<QRect> ToolWindowPlacer::MainWindowBars() {
    if (!m_mainWindow.isVisible())
        return {};
    const QMargins frame = EnclosingFrameOf(m_mainWindow);
    const QRect inside = m_mainWindow.geometry();
    const QRect outer = inside.marginsAdded(frame);
    // The frame's edges above and below the inside, then the bars inside.
    QList<QRect> bars = {QRect(outer.left(), outer.top(), outer.width(), frame.top()),
                         QRect(outer.left(), inside.top() + inside.height(), outer.width(), frame.bottom())};
    for (const QRect& bar : m_barAreas())
        bars.append(bar.translated(inside.topLeft()));
    return bars;
}

QList<ToolWindowPlacer::Placed> ToolWindowPlacer::Stacked() {
    QList<QMargins> frames;
    QList<ToolWindowExtent> extents;
    for (qsizetype index = 0; index < m_windows.size(); ++index) {
        frames.append(EnclosingFrameOf(*m_windows[index]));
        const QSize frameSize = SizeOf(frames.back());
        extents.append({m_ownSizes[index] + frameSize, m_leastHeights[index] + frameSize.height()});
    }
    const QList<QRect> stacked =
        StackToolWindows(extents, m_mainWindow.screen()->availableGeometry(), MainWindowBars());
    QList<Placed> places;
    for (qsizetype index = 0; index < stacked.size(); ++index)
        places.append({stacked[index].marginsRemoved(frames[index]), frames[index]});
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
    window.setGeometry(inside);
    m_put.insert(&window, {inside, place.frame});
}

bool ToolWindowPlacer::StillWherePut(const CDialog& window) {
    const auto put = m_put.constFind(&window);
    if (put == m_put.cend())
        return false;
    if (put->inside == window.geometry())
        return true;
    m_put.erase(put);
    return false;
}

bool ToolWindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        for (CDialog* window : m_windows)
            if (window == watched)
                PlaceWhenShown(*window);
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
    const QList<Placed> places = m_stacked ? Stacked() : QList<Placed>();
    for (qsizetype index = 0; index < m_windows.size(); ++index) {
        CDialog& window = *m_windows[index];
        if (!StillWherePut(window))
            continue;
        const Placed put = m_put.value(&window);
        if (m_stacked) {
            if (places[index].inside != put.inside)
                Put(window, places[index]);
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
