#pragma once

// The frames a desktop's window manager puts around top-level windows (title bar and borders), as the window
// manager itself tells them on an X11 desktop. The toolkit learns a window's frame only once the window
// manager has put it there, and tells no one when it does; a window placed by its outer frame asks the window
// manager before it is shown what frame it will get, and hears of the answer and of every later change of its
// frame. Elsewhere (no X11 desktop, or a window manager that does not tell) nothing is told.

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

// A frame's edges in the screen's own pixels, turned into the toolkit's pixels for a screen of that scale:
// rounded as the toolkit rounds them (the frame it reports, and so the corner a window's position is kept
// by), or rounded out so that windows placed edge to edge by these frames never cover one another on the
// screen, however the toolkit rounds their places and sizes at a scale that is not whole.
QMargins FrameInToolkitPixels(const QMargins& screenPixels, qreal scale);
QMargins FrameEnclosingInToolkitPixels(const QMargins& screenPixels, qreal scale);

// The largest size, no larger than size, at which the desktop's window manager shows a window that may be
// resized as it was asked: at a scale that is not whole the toolkit asks the window manager to size the
// window by steps of one toolkit pixel in whole screen pixels, and a window manager that keeps to those steps
// gives a first size that is not a whole number of them another place of its own choosing.
QSize SizeInDesktopSteps(const QWidget& window, const QSize& size);

// Where the desktop shows the window's inside now, in the toolkit's pixels, as the display itself says; none
// while it does not show it: the window manager takes a window that is to be shown through places of its own
// while it frames it, and the toolkit may have the window at one of those for a moment. Where there is no
// X11 desktop, where the toolkit has the window.
std::optional<QRect> InsideOnTheDesktop(const QWidget& window);

// The frame round a window as the toolkit knows it; none before the desktop has put one there.
QMargins ToolkitFrameOf(const QWidget& window);

// The frame round a window that is shown, rounded out as above, read from the window manager's property at
// the time of asking, or as the toolkit knows it where the window manager does not tell; none before the
// window has one. (The tool windows' placer counts instead with the frames it has heard of, and guesses one
// not heard yet.)
QMargins EnclosingFrameReadNow(const QWidget& window);

class DesktopFrames : public QAbstractNativeEventFilter {
public:
    // changed: told whenever the window manager tells the frame of a watched window anew.
    explicit DesktopFrames(std::function<void()> changed);
    ~DesktopFrames() override;
    DesktopFrames(const DesktopFrames&) = delete;
    DesktopFrames& operator=(const DesktopFrames&) = delete;

    // Hears of the window's frame from now on.
    void Watch(QWidget& window);
    // Asks the window manager what frame it will put around the window, whose own window exists but is not
    // shown yet, and waits a moment for the answer; a window manager that does not say it answers is not
    // asked. Watches the window from now on.
    void Ask(QWidget& window);
    // The frame around the window in the screen's own pixels, as the window manager last told it; none when
    // it has not. A window that is hidden keeps the frame it had while it was shown: the window manager takes
    // the frame away from a window it no longer shows (some say so with a frame of nothing), and puts it back
    // before it shows the window again.
    std::optional<QMargins> ScreenPixelsOf(const QWidget& window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // What the window manager says now; none when it says nothing.
    std::optional<QMargins> Told(const QWidget& window) const;

    struct Watched {
        QPointer<QWidget> window;
        std::optional<QMargins> frame;
        // From the window's leaving the screen until it is back: what the window manager says meanwhile is
        // not the window's frame.
        bool offScreen = false;
    };
    // The frame the window manager says a watched window has now, kept unless the window is off the screen.
    std::optional<QMargins> Heard(Watched& watched) const;
    QList<Watched> m_watched;
    std::function<void()> m_changed;
    std::uint32_t m_frameExtents = 0;
    // None when the window manager does not answer such a request.
    std::uint32_t m_requestFrameExtents = 0;
};
