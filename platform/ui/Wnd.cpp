#include "platform/ui/Wnd.h"

CWnd::CWnd(QWidget* widget) : m_widget(widget) {}

CWnd::~CWnd() {
    // The timers outlive this window when its widget is not its own base. A WM_TIMER handler may be
    // destroying the window while its timer is still emitting, so they stop now and are deleted once that
    // emission is over.
    for (auto& [id, timer] : m_timers)
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT milliseconds) {
    if (!HasWindow())
        return 0;
    QPointer<QTimer>& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(m_widget.data());
        QObject::connect(timer, &QTimer::timeout, [this, id] { WindowProc(WM_TIMER, id, 0); });
    }
    timer->start(static_cast<int>(milliseconds));
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    const auto found = m_timers.find(id);
    if (found == m_timers.end() || !found->second || !found->second->isActive())
        return FALSE;
    found->second->stop();
    return TRUE;
}

bool CWnd::IsTimerRunning(UINT_PTR id) const {
    const auto found = m_timers.find(id);
    return found != m_timers.end() && found->second && found->second->isActive();
}
