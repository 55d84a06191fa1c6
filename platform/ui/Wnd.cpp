/*
 * Binds CWnd message targets to Qt widgets through one process-wide map from widget address to
 * window, which FromWidget reads to find parents, the focus window and dialog items. Every widget
 * operation first checks HasWindow, so a control that is not yet made, or whose widget was
 * deleted, answers FALSE, null, an empty string or an empty rectangle. Timers are made on a
 * window's first SetTimer for each id by whichever TimerDriver is installed then, and each tick
 * calls WindowProc with WM_TIMER. Control notifications go to the control's OnChildNotify first
 * and only then to GetParentOrOwner through SendMessage.
 */
#include "platform/ui/Wnd.h"

#include "platform/core/ControlNotifications.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/QtFont.h"

#include <QApplication>
#include <QTimer>

#include <unordered_map>

namespace {

// A QTimer, a child of the widget so that it dies with it. A tick may be destroying the window while its
// timer is still emitting, so the timer is stopped at once and deleted once that emission is over.
class QtWindowTimer : public platform::WindowTimer {
public:
    // The timer is a child of the owner widget, so Qt deletes it with that widget; the connection
    // then ends with the timer.
    QtWindowTimer(QWidget& owner, std::function<void()> tick) : m_timer(new QTimer(&owner)) {
        QObject::connect(m_timer, &QTimer::timeout, std::move(tick));
    }
    // When the widget already took the timer with it, the pointer is null and nothing is left to
    // do; deleteLater defers deletion to the event loop so that a timeout still being emitted
    // finishes first.
    ~QtWindowTimer() override {
        if (m_timer) {
            m_timer->stop();
            m_timer->deleteLater();
        }
    }
    // QTimer::start on a running timer restarts it with the new interval.
    void Start(UINT milliseconds) override {
        if (m_timer)
            m_timer->start(static_cast<int>(milliseconds));
    }
    void Stop() override {
        if (m_timer)
            m_timer->stop();
    }
    // False once the timer was deleted along with its widget.
    bool IsActive() const override { return m_timer && m_timer->isActive(); }

private:
    // Becomes null by itself when Qt deletes the timer with its owner widget.
    QPointer<QTimer> m_timer;
};

class QtTimerDriver : public platform::TimerDriver {
public:
    std::unique_ptr<platform::WindowTimer> MakeTimer(QWidget& owner, std::function<void()> tick) override {
        return std::make_unique<QtWindowTimer>(owner, std::move(tick));
    }
};

// Made on first use and kept for the program's life; InstallTimerDriver falls back to it when
// given null.
platform::TimerDriver& QtTimers() {
    static QtTimerDriver driver;
    return driver;
}

// A reference to the pointer, so that InstallTimerDriver can assign it; it starts at the Qt
// driver.
platform::TimerDriver*& InstalledTimerDriver() {
    static platform::TimerDriver* driver = &QtTimers();
    return driver;
}

// Windows by their widgets; windows live on the GUI thread only.
std::unordered_map<const QWidget*, CWnd*>& Windows() {
    // Entries are added by CWnd's constructor and removed by its destructor; a second CWnd made
    // for the same widget replaces the first one's entry.
    static std::unordered_map<const QWidget*, CWnd*> windows;
    return windows;
}

// Passes the length explicitly, so the text need not be null-terminated.
QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CWnd::CWnd(QWidget* widget, bool attached)
    : m_widget(widget), m_attached(attached), m_registeredWidget(widget) {
    if (widget)
        Windows()[widget] = this;
}

// Erases the entry only while it still names this window, so a later CWnd registered under the
// same widget or address keeps its own.
CWnd::~CWnd() {
    const auto found = Windows().find(m_registeredWidget);
    if (found != Windows().end() && found->second == this)
        Windows().erase(found);
    // The timers outlive this window when its widget is not its own base; they stop as they go.
    m_timers.clear();
}

// The timer is kept and restarted when the id was set before: SetTimer(7, 100) then SetTimer(7,
// 250) leaves one timer ticking every 250 ms. An id of 0 also answers 0.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT milliseconds) {
    if (!HasWindow())
        return 0;
    std::unique_ptr<platform::WindowTimer>& timer = m_timers[id];
    // The driver is consulted only the first time an id is set; installing another driver later
    // leaves existing timers on the old one.
    if (!timer)
        timer = InstalledTimerDriver()->MakeTimer(*m_widget, [this, id] { WindowProc(WM_TIMER, id, 0); });
    timer->Start(milliseconds);
    return id;
}

// The stopped timer stays in the map, so a later SetTimer with the same id reuses it.
BOOL CWnd::KillTimer(UINT_PTR id) {
    const auto found = m_timers.find(id);
    if (found == m_timers.end() || !found->second->IsActive())
        return FALSE;
    found->second->Stop();
    return TRUE;
}

bool CWnd::IsTimerRunning(UINT_PTR id) const {
    const auto found = m_timers.find(id);
    return found != m_timers.end() && found->second->IsActive();
}

void platform::InstallTimerDriver(TimerDriver* driver) {
    InstalledTimerDriver() = driver ? driver : &QtTimers();
}

CWnd* CWnd::FromWidget(const QWidget* widget) {
    if (!widget)
        return nullptr;
    // Comparing against the window's live widget rejects an entry whose widget was deleted and
    // whose address now belongs to another widget.
    const auto found = Windows().find(widget);
    // A window whose widget was deleted, and a later widget made at the same address, are no pair.
    return found == Windows().end() || found->second->Widget() != widget ? nullptr : found->second;
}

// Ancestors without a registered window (plain Qt containers) and windows not yet made are
// skipped.
CWnd* CWnd::GetParent() const {
    if (!HasWindow())
        return nullptr;
    for (QWidget* parent = m_widget->parentWidget(); parent; parent = parent->parentWidget())
        if (CWnd* window = FromWidget(parent); window && window->HasWindow())
            return window;
    return nullptr;
}

CWnd* CWnd::GetOwner() const {
    // The serial recorded in SetOwner has to match too, so an owner that was destroyed, or another
    // target made at its address, gives null.
    return m_owner && IsLiveMessageTarget(m_owner, m_ownerSerial) ? m_owner : nullptr;
}

void CWnd::SetOwner(CWnd* owner) {
    m_owner = owner;
    m_ownerSerial = owner ? owner->Serial() : 0;
}

CWnd* CWnd::GetParentOrOwner() const {
    if (CWnd* parent = GetParent())
        return parent;
    CWnd* owner = GetOwner();
    // The owner must still have a widget; a parent from GetParent always has one.
    return owner && owner->HasWindow() ? owner : nullptr;
}

namespace {

// The window with that id among the widget's children, looking into the Qt containers between but not into
// windows of their own (a child dialog's controls are its own).
CWnd* FindChildWindow(const QWidget& widget, int id) {
    // Depth first, in creation order; a registered child that does not match is not searched into.
    for (const QObject* child : widget.children()) {
        const auto* childWidget = qobject_cast<const QWidget*>(child);
        if (!childWidget)
            continue;
        if (CWnd* window = CWnd::FromWidget(childWidget)) {
            if (window->HasWindow() && window->GetDlgCtrlID() == id)
                return window;
        } else if (CWnd* nested = FindChildWindow(*childWidget, id)) {
            return nested;
        }
    }
    return nullptr;
}

} // namespace

CWnd* CWnd::GetDlgItem(int id) const {
    return HasWindow() ? FindChildWindow(*m_widget, id) : nullptr;
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!HasWindow())
        return FALSE;
    // Qt keeps a widget disabled while an ancestor is disabled, so EnableWindow(TRUE) may leave
    // IsWindowEnabled false.
    const BOOL wasDisabled = !m_widget->isEnabled();
    m_widget->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return HasWindow() && m_widget->isEnabled();
}

BOOL CWnd::ShowWindow(int command) {
    if (!HasWindow())
        return FALSE;
    const BOOL wasVisible = m_widget->isVisible();
    // Every command except SW_HIDE shows the window.
    m_widget->setVisible(command != SW_HIDE);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    return HasWindow() && m_widget->isVisible();
}

void CWnd::SetWindowText(std::string_view text) {
    if (HasWindow())
        m_widget->setWindowTitle(ToQString(text));
}

std::string CWnd::GetWindowText() const {
    return HasWindow() ? m_widget->windowTitle().toStdString() : std::string();
}

void CWnd::SetFont(const CFont* font) {
    if (HasWindow())
        m_widget->setFont(font ? ToQtFont(*font, m_widget.data()) : QFont());
}

// The erase flag has no effect; update schedules a paint, while UpdateWindow paints at once.
void CWnd::Invalidate(BOOL) {
    if (HasWindow())
        m_widget->update();
}

void CWnd::UpdateWindow() {
    if (HasWindow())
        m_widget->repaint();
}

void CWnd::GetClientRect(CRect* rect) const {
    if (!rect)
        return;
    *rect = HasWindow() ? CRect{0, 0, m_widget->width(), m_widget->height()} : CRect{};
}

void CWnd::GetWindowRect(CRect* rect) const {
    if (!rect)
        return;
    if (!HasWindow()) {
        *rect = {};
        return;
    }
    // For a top window this is its client area on the screen; the frame is not included.
    const QPoint origin = m_widget->mapToGlobal(QPoint(0, 0));
    *rect = {origin.x(), origin.y(), origin.x() + m_widget->width(), origin.y() + m_widget->height()};
}

void CWnd::ClientToScreen(CPoint* point) const {
    if (!point || !HasWindow())
        return;
    const QPoint global = m_widget->mapToGlobal(QPoint(point->x, point->y));
    *point = {global.x(), global.y()};
}

void CWnd::ScreenToClient(CPoint* point) const {
    if (!point || !HasWindow())
        return;
    const QPoint local = m_widget->mapFromGlobal(QPoint(point->x, point->y));
    *point = {local.x(), local.y()};
}

void CWnd::MoveWindow(const CRect& rect, BOOL repaint) {
    if (!HasWindow())
        return;
    m_widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (repaint)
        m_widget->update();
}

void CWnd::SetFocus() {
    if (HasWindow())
        m_widget->setFocus(Qt::OtherFocusReason);
}

CWnd* CWnd::GetFocus() {
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (CWnd* window = FromWidget(widget))
            return window;
    return nullptr;
}

void CWnd::NotifyParent(WORD code) {
    // Low word the control id, high word the code: id 1001 with code 0 gives wParam 1001.
    // OnChildNotify's result is not used here.
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(m_id), code);
    LRESULT result = 0;
    if (OnChildNotify(WM_COMMAND, wParam, 0, &result))
        return;
    if (CWnd* target = GetParentOrOwner())
        target->SendMessage(WM_COMMAND, wParam, 0);
}

LRESULT CWnd::NotifyParent(NMHDR& header) {
    // The record's address goes out as lParam, so it is only valid during the synchronous
    // SendMessage.
    header.hwndFrom = this;
    header.idFrom = static_cast<UINT_PTR>(m_id);
    const WPARAM wParam = static_cast<WPARAM>(m_id);
    const LPARAM lParam = reinterpret_cast<LPARAM>(&header);
    LRESULT result = 0;
    if (OnChildNotify(WM_NOTIFY, wParam, lParam, &result))
        return result;
    CWnd* target = GetParentOrOwner();
    return target ? target->SendMessage(WM_NOTIFY, wParam, lParam) : 0;
}

BOOL CWnd::PreTranslateMessage(QEvent*) {
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

BOOL CWnd::CreateControl(QWidget& parent, int id, DWORD style, const CRect& rect,
                         const std::string_view* text) {
    QWidget* widget = m_widget.data();
    if (HasWindow() || !widget)
        return FALSE;
    // Parented before SetStyle, so a style that shows only placed widgets (as CButton's does) sees
    // the parent; reparenting hides a widget in Qt, hence the explicit show below.
    widget->setParent(&parent);
    SetDlgCtrlID(id);
    SetStyle(style);
    if (text)
        SetWindowText(*text);
    widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    // Attached only after parent, id, style, text and geometry are in place.
    Attach();
    if (style & WS_VISIBLE)
        widget->show();
    return TRUE;
}

BOOL CWnd::TrackMouseEvent() {
    if (!HasWindow())
        return FALSE;
    m_leaveRequested = true;
    // The hover is reported at once, inside this call.
    WindowProc(WM_MOUSEHOVER, 0, 0);
    return TRUE;
}

// One leave per request; further leave events are ignored until TrackMouseEvent asks again.
void CWnd::DeliverMouseLeave() {
    if (!m_leaveRequested)
        return;
    m_leaveRequested = false;
    WindowProc(WM_MOUSELEAVE, 0, 0);
}
