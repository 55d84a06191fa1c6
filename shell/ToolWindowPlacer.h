#pragma once

// Places the main frame's tool windows on the screen: at the places the settings file saved, with their
// title bars on a screen; or, when it holds none, one under another down the right edge of the main
// window's screen, none over another nor over the main window's bars, each when it is first shown. The
// frame the desktop puts around a window is known only once the window is shown, so each window is placed
// again with its real frame the first time it has one, as the main window is.

#include <QHash>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>

#include <functional>

class CDialog;
class QWidget;

class ToolWindowPlacer : public QObject {
public:
    // A window's saved place: its frame's corner and its inside; an empty size keeps the window's own.
    struct SavedPlace {
        QPoint corner;
        QSize size;
    };

    // The parts of the main window, in its own coordinates, that the stacked windows leave uncovered.
    using BarAreas = std::function<QList<QRect>()>;

    // windows: the tool windows at their own sizes, in the order they are stacked; mainWindow: the window
    // whose screen they are stacked on and whose bars they leave uncovered.
    ToolWindowPlacer(const QList<CDialog*>& windows, const QWidget& mainWindow, BarAreas barAreas);

    // One place for each window, in order.
    void PlaceAtSavedPlaces(const QList<SavedPlace>& places);
    void StackOnScreen();
    // The stacked windows not shown yet go to their places in the stack where the main window now is, so
    // that those are the places the frame saves.
    void PlaceUnshown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The rectangle of each window stacked with that frame around it: its frame's corner and its inside.
    QList<QRect> Stacked(const QMargins& frame) const;
    // The main window's title bar and bars on the screen, while it is shown.
    QList<QRect> MainWindowBars() const;
    // What the desktop's frame adds around the window's inside: its own frame once it has one, before that
    // the main window's, before that a title bar of the style's height.
    QMargins FrameOf(const QWidget& window) const;
    bool StillUnshown(const CDialog& window);
    void PlaceInStack(CDialog& window);
    void PlaceWhenShown(CDialog& window);
    void PlaceAgainInItsFrame(CDialog& window);
    void PlaceUnframed(CDialog& window, const QRect& place);

    QList<CDialog*> m_windows;
    // Each window's own inside and the least height of its inside, which the stack starts from whenever
    // a window is placed in it.
    QList<QSize> m_ownSizes;
    QList<int> m_leastHeights;
    const QWidget& m_mainWindow;
    BarAreas m_barAreas;
    bool m_stacked = false;
    // The stacked windows not yet shown, each with the place it was last given, and the windows placed
    // before they had their real frames.
    QHash<const CDialog*, QRect> m_unshown;
    QSet<const CDialog*> m_unframed;
};
