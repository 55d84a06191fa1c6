#pragma once

// Places the main frame's tool windows on the screen by their outer frames, title bar and borders included:
// at the places the settings file saved, with their title bars on a screen; or, when it holds none, one under
// another down the right edge of the main window's screen, none over another nor over the main window's bars
// nor over a window the user has moved, each when it is first shown. A window's frame is known from the
// desktop's window manager, which is asked before the window is shown and tells again once it has put the
// frame there; whenever it tells a frame, the windows still where they were put go to their places counted
// with it, so that in whatever way and order the windows are shown, hidden and shown again, the frame of none
// covers another. A window the user has moved keeps its place, and is saved there.

#include <QHash>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>

#include <functional>
#include <memory>

class CDialog;
class DesktopFrames;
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

    // windows: the tool windows at their own sizes, in the order they are stacked, not shown yet; mainWindow:
    // the window whose screen they are stacked on and whose bars they leave uncovered.
    ToolWindowPlacer(const QList<CDialog*>& windows, QWidget& mainWindow, BarAreas barAreas);
    ~ToolWindowPlacer() override;

    // One place for each window, in order.
    void PlaceAtSavedPlaces(const QList<SavedPlace>& places);
    void StackOnScreen();
    // The stacked windows not shown yet go to their places in the stack where the main window now is, so
    // that those are the places the frame saves.
    void PlaceUnshown();
    // The corner of the window's frame, by which its place is kept: where the desktop has it, or for a
    // window not shown yet where it will have it.
    QPoint FrameCorner(const CDialog& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the placer put a window: its inside, and the frame it counted around it.
    struct Placed {
        QRect inside;
        QMargins frame;
    };

    // The frame around the window as the toolkit counts it, by which a saved place is kept.
    QMargins FrameOf(const QWidget& window);
    // The frame around the window rounded out to whole pixels of the toolkit, by which the stack is counted.
    QMargins EnclosingFrameOf(const QWidget& window);
    // Before the window manager has told a window's frame: the main window's, before that a title bar of the
    // style's height.
    QMargins GuessedFrameOf(const QWidget& window);
    // The inside in the stack, counted with its frame, of each window still where it was put.
    QHash<const CDialog*, Placed> Stacked();
    // The main window's frame and bars on the screen, while it is shown.
    QList<QRect> MainWindowBars();
    QRect AtSavedCorner(const CDialog& window, const QPoint& corner, const QSize& size);
    void Put(CDialog& window, const Placed& place);
    // Whether the window is where the placer put it; one put elsewhere since keeps its place from then on.
    bool StillWherePut(const CDialog& window);
    bool MovedByTheUser(const CDialog& window);
    void PlaceWhenShown(CDialog& window);
    // The windows still where they were put go to their places counted with the frames known now.
    void PlaceAgain();
    void PlaceAgainSoon();

    QList<CDialog*> m_windows;
    // Each window's own inside and the least height of its inside, which the stack starts from whenever a
    // window is placed in it.
    QList<QSize> m_ownSizes;
    QList<int> m_leastHeights;
    QWidget& m_mainWindow;
    BarAreas m_barAreas;
    std::unique_ptr<DesktopFrames> m_frames;
    bool m_stacked = false;
    bool m_placingAgain = false;
    // Whether the stack was last counted beside the main window as the desktop has framed it.
    bool m_countedWithMainWindowFramed = false;
    QHash<const CDialog*, Placed> m_put;
    // The places each window was put at before the last one, which the desktop may still be answering.
    QHash<const CDialog*, QList<QRect>> m_earlierPlaces;
    // The stacked windows not yet shown.
    QSet<const CDialog*> m_unshown;
    QSet<const CDialog*> m_movedByTheUser;
};
