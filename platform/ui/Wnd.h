#pragma once

// A window: a message target bound to a Qt widget. A window class derives from its Qt widget base first and
// from CWnd second, and passes itself (class CSomeDialog : public QDialog, public CWnd { ... CWnd(this) ...
// }), so the widget exists before CWnd binds to it; a CWnd may also stand for a widget that Qt owns elsewhere
// (a control of a dialog, deleted with the dialog).
//
// "Has a window" means the CWnd is bound to a widget and that widget still exists. Timers belong to the
// window: they tick WM_TIMER (wParam = the timer's id) through WindowProc on the window's thread until they
// are killed or the widget goes away.

#include "platform/core/MessageTarget.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>

class CWnd : public CMessageTarget {
public:
    // Binds to widget; null leaves the window without a widget.
    explicit CWnd(QWidget* widget);
    ~CWnd() override;

    bool HasWindow() const { return !m_widget.isNull(); }
    // The bound widget; null when there is none or it was deleted.
    QWidget* Widget() const { return m_widget.data(); }

    // Starts (or restarts with the new period) the timer with that id; answers the id, 0 when there is no
    // window. Call on the window's thread, which runs a Qt event loop.
    UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds);
    // Stops the timer; FALSE when it was not running. A WM_TIMER handler may kill its own timer.
    BOOL KillTimer(UINT_PTR id);
    // Whether the timer with that id is running.
    bool IsTimerRunning(UINT_PTR id) const;

private:
    QPointer<QWidget> m_widget;
    // Children of the widget, so they die with it.
    std::map<UINT_PTR, QPointer<QTimer>> m_timers;
};
