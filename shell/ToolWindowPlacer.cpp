#include "shell/ToolWindowPlacer.h"

#include "platform/ui/dialogs/Dialog.h"
#include "shell/ToolWindowStack.h"
#include "shell/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <utility>

namespace {

QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

// The frame around a window that has one.
QMargins RealFrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

bool HasFrame(const QWidget& window) {
    return window.frameGeometry() != window.geometry();
}

QRect PlaceOf(const QWidget& window) {
    return {window.pos(), window.size()};
}

} // namespace

ToolWindowPlacer::ToolWindowPlacer(const QList<CDialog*>& windows, const QWidget& mainWindow,
                                   BarAreas barAreas)
    : m_windows(windows), m_mainWindow(mainWindow), m_barAreas(std::move(barAreas)) {
    for (CDialog* window : m_windows) {
        m_ownSizes.append(window->size());
        m_leastHeights.append(window->minimumHeight());
        window->installEventFilter(this);
    }
}

void ToolWindowPlacer::PlaceAtSavedPlaces(const QList<SavedPlace>& places) {
    m_stacked = false;
    for (qsizetype index = 0; index < m_windows.size() && index < places.size(); ++index) {
        CDialog& window = *m_windows[index];
        const SavedPlace& place = places[index];
        if (place.size.width() > 0 && place.size.height() > 0)
            window.resize(place.size);
        PlaceUnframed(window, PlaceTitleBarOnScreen(QRect(place.corner, window.size()), FrameOf(window).top(),
                                                    ScreenAreas()));
    }
}

// Each window takes its place in the stack when it is shown, where the main window then is; until then it
// keeps one where the main window is now.
void ToolWindowPlacer::StackOnScreen() {
    m_stacked = true;
    for (CDialog* window : m_windows) {
        m_unshown.insert(window, PlaceOf(*window));
        PlaceInStack(*window);
    }
}

void ToolWindowPlacer::PlaceUnshown() {
    for (CDialog* window : m_windows)
        if (StillUnshown(*window))
            PlaceInStack(*window);
}

// A window placed anew by someone else keeps that place.
bool ToolWindowPlacer::StillUnshown(const CDialog& window) {
    const auto unshown = m_unshown.constFind(&window);
    if (unshown == m_unshown.cend())
        return false;
    if (*unshown == PlaceOf(window))
        return true;
    m_unshown.erase(unshown);
    return false;
}

void ToolWindowPlacer::PlaceInStack(CDialog& window) {
    PlaceUnframed(window, Stacked(FrameOf(window)).value(m_windows.indexOf(&window)));
    if (m_unshown.contains(&window))
        m_unshown.insert(&window, PlaceOf(window));
}

QMargins ToolWindowPlacer::FrameOf(const QWidget& window) const {
    if (HasFrame(window))
        return RealFrameOf(window);
    if (HasFrame(m_mainWindow))
        return RealFrameOf(m_mainWindow);
    return {0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
}

QList<QRect> ToolWindowPlacer::MainWindowBars() const {
    if (!m_mainWindow.isVisible())
        return {};
    const QMargins frame = FrameOf(m_mainWindow);
    const QPoint inside = m_mainWindow.pos() + QPoint(frame.left(), frame.top());
    const int width = frame.left() + m_mainWindow.width() + frame.right();
    // The frame's edges above and below the inside, then the bars inside.
    QList<QRect> bars = {
        QRect(m_mainWindow.pos(), QSize(width, frame.top())),
        QRect(m_mainWindow.pos().x(), inside.y() + m_mainWindow.height(), width, frame.bottom())};
    for (const QRect& bar : m_barAreas())
        bars.append(bar.translated(inside));
    return bars;
}

QList<QRect> ToolWindowPlacer::Stacked(const QMargins& frame) const {
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    QList<ToolWindowExtent> extents;
    for (qsizetype index = 0; index < m_windows.size(); ++index)
        extents.append({m_ownSizes[index] + frameSize, m_leastHeights[index] + frameSize.height()});
    const QList<QRect> stacked =
        StackToolWindows(extents, m_mainWindow.screen()->availableGeometry(), MainWindowBars());
    QList<QRect> places;
    for (const QRect& outer : stacked)
        places.append(QRect(outer.topLeft(), outer.size() - frameSize));
    return places;
}

bool ToolWindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    for (CDialog* window : m_windows) {
        if (window != watched)
            continue;
        if (event->type() == QEvent::Show)
            PlaceWhenShown(*window);
        if (event->type() == QEvent::Show || event->type() == QEvent::Move)
            PlaceAgainInItsFrame(*window);
    }
    return QObject::eventFilter(watched, event);
}

// Before the desktop shows the window: its place in the stack, counted with the frame it will likely get.
void ToolWindowPlacer::PlaceWhenShown(CDialog& window) {
    if (!StillUnshown(window))
        return;
    m_unshown.remove(&window);
    PlaceInStack(window);
}

void ToolWindowPlacer::PlaceUnframed(CDialog& window, const QRect& place) {
    window.move(place.topLeft());
    window.resize(place.size());
    m_unframed.insert(&window);
}

// Once, when the window first has its frame: a stacked window goes to its place in the stack counted with
// that frame, a saved one keeps its title bar on a screen with it.
void ToolWindowPlacer::PlaceAgainInItsFrame(CDialog& window) {
    if (!m_unframed.contains(&window) || !window.isVisible() || !HasFrame(window))
        return;
    m_unframed.remove(&window);
    const QMargins frame = RealFrameOf(window);
    QRect place = PlaceOf(window);
    if (m_stacked) {
        place = Stacked(frame).value(m_windows.indexOf(&window), place);
    } else {
        const QRect outer = PlaceTitleBarOnScreen(window.frameGeometry(), frame.top(), ScreenAreas());
        place = QRect(outer.topLeft(), outer.size().shrunkBy(frame));
    }
    if (place != PlaceOf(window)) {
        window.move(place.topLeft());
        window.resize(place.size());
    }
}
