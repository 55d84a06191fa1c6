#pragma once

// A window: a message target bound to a Qt widget. A window class derives from its Qt widget base first and
// from CWnd second, and passes itself (class CSomeDialog : public QDialog, public CWnd { ... CWnd(this) ...
// }), so the widget exists before CWnd binds to it; a CWnd may also stand for a widget that Qt owns elsewhere
// (a control of a dialog, deleted with the dialog).
//
// "Has a window" means the CWnd is bound to a widget and that widget still exists. Timers belong to the
// window: they tick WM_TIMER (wParam = the timer's id) through WindowProc on the window's thread until they
// are killed or the widget goes away.
//
// A control is a window with an id (its dialog template's) and style bits. It tells the window that holds
// it of what happened through NotifyParent: the control's own OnChildNotify sees the notification first and
// may consume it; otherwise it goes to the parent, the nearest window up the widget's parent chain (Qt
// containers may sit between a control and its dialog), else to the owner, and is dropped when there is
// neither. Each control class passes every event of its widget to PreTranslateMessage before handling it.

#include "platform/core/Geometry.h"
#include "platform/core/MessageTarget.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class CFont;
class QEvent;

namespace platform {

// One timer of a window: it calls its tick every period while started, until stopped or until the widget
// it was made for goes away.
class WindowTimer {
public:
    virtual ~WindowTimer() = default;
    // Starts, or restarts with the new period.
    virtual void Start(UINT milliseconds) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

// Makes the timers of windows: QTimer unless a test installs a driver whose clock it advances itself, so
// that "held for 350 ms" needs no waiting.
class TimerDriver {
public:
    virtual ~TimerDriver() = default;
    // A stopped timer of owner's that calls tick; the tick may stop or destroy the timer.
    virtual std::unique_ptr<WindowTimer> MakeTimer(QWidget& owner, std::function<void()> tick) = 0;
};

// Installs the driver for timers made from now on (null brings QTimer back); the caller keeps it alive
// while installed and while timers it made exist.
void InstallTimerDriver(TimerDriver* driver);

} // namespace platform

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

class CWnd : public CMessageTarget {
public:
    // Binds to widget; null leaves the window without a widget. A control passes attached = false: it is a
    // member of its dialog before it is made or bound to its template item (Attach), and has no window until
    // then.
    explicit CWnd(QWidget* widget, bool attached = true);
    ~CWnd() override;

    bool HasWindow() const { return m_attached && !m_widget.isNull(); }
    // The window now counts as made: a control made at run time, or bound to its template item.
    void Attach() { m_attached = true; }
    // The bound widget; null when there is none or it was deleted.
    QWidget* Widget() const { return m_widget.data(); }

    // Starts (or restarts with the new period) the timer with that id; answers the id, 0 when there is no
    // window. Call on the window's thread, which runs a Qt event loop.
    UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds);
    // Stops the timer; FALSE when it was not running. A WM_TIMER handler may kill its own timer.
    BOOL KillTimer(UINT_PTR id);
    // Whether the timer with that id is running.
    bool IsTimerRunning(UINT_PTR id) const;

    // The window bound to the widget; null when there is none.
    static CWnd* FromWidget(const QWidget* widget);

    int GetDlgCtrlID() const { return m_id; }
    void SetDlgCtrlID(int id) { m_id = id; }
    // The style bits (WS_* and the control kind's own) the window was made with.
    DWORD GetStyle() const { return m_style; }
    // Sets the style bits; a control applies what it can change after it was made.
    virtual void SetStyle(DWORD style) { m_style = style; }

    // The nearest window with a widget up the widget's parent chain; null when there is none.
    CWnd* GetParent() const;
    // The window recorded as owner; null when none was.
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner);
    // The window that holds this one: the parent, else the owner; null when neither has a widget.
    CWnd* GetParentOrOwner() const;
    // The window with that id among the widget's children (the first in creation order), also inside Qt
    // containers but not inside child windows; null when none.
    CWnd* GetDlgItem(int id) const;

    // Answers whether the window was disabled before.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    // SW_HIDE or SW_SHOW; answers whether the window was visible before.
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    // The window's text (UTF-8): a control's caption or contents, a top window's title.
    virtual void SetWindowText(std::string_view text);
    virtual std::string GetWindowText() const;
    // Shows the window's text, and that of the windows inside it that have no font of their own, in font
    // from now on, at the size the drawing surface gives it; null gives the application's font back.
    void SetFont(const CFont* font);
    // The width the window needs to show its contents whole (every item of a list or a combo box, every
    // column of a list control, every control of a child dialog), in pixels; 0 when its contents ask for no
    // width of their own, so that the window keeps the width its template gave it.
    virtual int GetContentWidth() const { return 0; }
    // Whether contents wider than the window can be scrolled across, so that a dialog that cannot grow far
    // enough still shows them.
    virtual bool ScrollsAcross() const { return false; }
    // Has the whole window painted again.
    void Invalidate(BOOL erase = TRUE);
    // Paints what is waiting to be painted, now.
    void UpdateWindow();
    // The client area, from (0, 0); the window's rectangle on the screen.
    void GetClientRect(CRect* rect) const;
    void GetWindowRect(CRect* rect) const;
    void ClientToScreen(CPoint* point) const;
    void ScreenToClient(CPoint* point) const;
    // Places the window in its parent's client coordinates.
    void MoveWindow(const CRect& rect, BOOL repaint = TRUE);
    void SetFocus();
    // The window with the keyboard focus, or the nearest window above the focus widget; null when none.
    static CWnd* GetFocus();

    // Tells the window that holds this control of a native notification code (BN_CLICKED, EN_CHANGE...):
    // WM_COMMAND with MAKEWPARAM(id, code), unless OnChildNotify consumes it.
    void NotifyParent(WORD code);
    // The same for a WM_NOTIFY record; its head is filled in here. Answers the notification's result.
    LRESULT NotifyParent(NMHDR& header);

    // Sees every event of the widget before the widget does; TRUE stops the event there.
    virtual BOOL PreTranslateMessage(QEvent* event);

    // Makes this control the window of an item of parent: the parent widget, the id, the style bits, the text
    // when one is given, the geometry (parent's client coordinates); the control then counts as made, and is
    // shown when its style holds WS_VISIBLE. FALSE when it has a window already or no widget.
    BOOL CreateControl(QWidget& parent, int id, DWORD style, const CRect& rect,
                       const std::string_view* text = nullptr);

    // Asks for one WM_MOUSEHOVER and one WM_MOUSELEAVE through WindowProc: the mouse counts as resting on the
    // window at once (the hover time is a millisecond), and the leave comes when the widget's leave event is
    // passed to DeliverMouseLeave. FALSE without a window.
    BOOL TrackMouseEvent();
    // The widget's leave event: WM_MOUSELEAVE when one was asked for.
    void DeliverMouseLeave();

protected:
    // A control's own handling of a notification it sends (WM_COMMAND or WM_NOTIFY with their parameters):
    // TRUE consumes it, and result is then the notification's answer.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

private:
    QPointer<QWidget> m_widget;
    bool m_attached;
    // The widget the window was registered under, to unregister it even after the widget is gone.
    const QWidget* m_registeredWidget;
    int m_id = 0;
    DWORD m_style = 0;
    CWnd* m_owner = nullptr;
    std::uint64_t m_ownerSerial = 0;
    bool m_leaveRequested = false;
    // Made by the timer driver installed when each was first set; each stops as it goes.
    std::map<UINT_PTR, std::unique_ptr<platform::WindowTimer>> m_timers;
};
