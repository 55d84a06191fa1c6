/*
 * Paints and drives an up-down control. Mouse presses, the buddy's arrow keys and the repeat timer
 * all lead to PressArrow, which asks the parent with UDN_DELTAPOS and moves only on a 0 answer.
 * The held arrow in m_held is shared by painting, the timer and StopRepeat, and a release, a lost
 * grab, hiding or disabling ends it. The buddy is kept as a pointer with its serial and id, and
 * ResolveBuddy falls back to the id. FollowBuddyKeys moves the key filter to whichever widget
 * resolves.
 */
#include "platform/ui/controls/SpinButtonCtrl.h"

#include "platform/core/SystemColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

QColor ToQColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// One arrow half: a raised button (sunken while held) with a small triangle in its middle.
void PaintArrowHalf(QPainter& painter, const QRect& half, bool up, bool held, bool enabled) {
    painter.fillRect(half, ToQColor(GetSysColor(COLOR_BTNFACE)));
    const QColor light = ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    const QColor dark = ToQColor(GetSysColor(COLOR_BTNSHADOW));
    const QColor& topLeft = held ? dark : light;
    const QColor& bottomRight = held ? light : dark;
    painter.fillRect(half.left(), half.top(), half.width(), 1, topLeft);
    painter.fillRect(half.left(), half.top(), 1, half.height(), topLeft);
    painter.fillRect(half.left(), half.bottom(), half.width(), 1, bottomRight);
    painter.fillRect(half.right(), half.top(), 1, half.height(), bottomRight);

    // The triangle's half-width is (width - 4) / 2 bounded to 1..3. A 16-pixel-wide half gives
    // min(3, 6) = 3, drawn as rows 1, 3 and 5 pixels wide.
    const int halfWidth = std::max(1, std::min(3, (half.width() - 4) / 2));
    const QPoint centre = half.center();
    // The apex sits above the centre for the up arrow and below it for the down arrow, and each
    // row widens away from the apex by one pixel on each side.
    const int apexY = up ? centre.y() - halfWidth / 2 - 1 : centre.y() + halfWidth / 2 + 1;
    const int step = up ? 1 : -1;
    const QColor glyph = ToQColor(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    for (int row = 0; row < halfWidth; ++row)
        painter.fillRect(centre.x() - row, apexY + row * step, 2 * row + 1, 1, glyph);
}

} // namespace

CSpinButtonCtrl::CSpinButtonCtrl() : CWnd(this, /*attached=*/false) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

const MessageMap* CSpinButtonCtrl::ThisMessageMap() {
    // Timer messages reach OnTimer through this map, and that is what drives the auto-repeat.
    static constexpr MessageMapEntry kEntries[] = {
        OnMessage<WM_TIMER, &CSpinButtonCtrl::OnTimer>(),
    };
    static constexpr MessageMap kMap{&CWnd::ThisMessageMap, kEntries};
    return &kMap;
}

BOOL CSpinButtonCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    if (!parent || !parent->HasWindow())
        return FALSE;
    // The window made just before this one, for UDS_AUTOBUDDY.
    CWnd* previous = nullptr;
    // The parent's children are scanned before the new control exists, in creation order, so the
    // last live window found is the one made just before it.
    for (QObject* child : parent->Widget()->children())
        if (CWnd* window = CWnd::FromWidget(qobject_cast<QWidget*>(child)); window && window->HasWindow())
            previous = window;
    if (!CreateControl(*parent->Widget(), static_cast<int>(id), style, rect))
        return FALSE;
    // The buddy is set after creation so that UDS_ALIGNRIGHT placement uses the control's own
    // geometry.
    if ((style & UDS_AUTOBUDDY) && previous)
        SetBuddy(previous);
    return TRUE;
}

void CSpinButtonCtrl::SetStyle(DWORD style) {
    CWnd::SetStyle(style);
    setEnabled((style & WS_DISABLED) == 0);
    if (parentWidget())
        setVisible((style & WS_VISIBLE) != 0);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    // The old buddy is resolved live, so a vanished window comes back as the window with its id,
    // or as null.
    CWnd* previous = GetBuddy();
    m_buddy = buddy;
    // The serial lets IsLiveMessageTarget check that the pointer still names the same live window.
    // The id is the fallback when it does not.
    m_buddySerial = buddy ? buddy->Serial() : 0;
    m_buddyId = buddy ? buddy->GetDlgCtrlID() : 0;
    if (buddy && buddy->HasWindow() && (GetStyle() & UDS_ALIGNRIGHT))
        PlaceAtBuddy(*buddy);
    // The key filter moves to the new buddy, or is dropped when there is none.
    FollowBuddyKeys();
    return previous;
}

CWnd* CSpinButtonCtrl::ResolveBuddy() const {
    if (m_buddy && IsLiveMessageTarget(m_buddy, m_buddySerial) && m_buddy->HasWindow())
        return m_buddy;
    if (m_buddyId == 0 || !parentWidget())
        return nullptr;
    for (QObject* child : parentWidget()->children()) {
        CWnd* window = CWnd::FromWidget(qobject_cast<QWidget*>(child));
        // The control itself is skipped even if it carries the same id.
        if (window && window != this && window->HasWindow() && window->GetDlgCtrlID() == m_buddyId)
            return window;
    }
    return nullptr;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
    CWnd* buddy = ResolveBuddy();
    // This const getter re-follows the keys when the resolved window differs from the watched one,
    // for example after a dialog replaced its placeholder. m_keyBuddy is mutable for this.
    if (buddy && (GetStyle() & UDS_ARROWKEYS) && m_keyBuddy != buddy->Widget())
        FollowBuddyKeys();
    return buddy;
}

void CSpinButtonCtrl::FollowBuddyKeys() const {
    auto* self = const_cast<CSpinButtonCtrl*>(this);
    // The filter leaves the old widget before another is watched. The QPointer is null if that
    // widget is already gone.
    if (m_keyBuddy)
        m_keyBuddy->removeEventFilter(self);
    m_keyBuddy = nullptr;
    if (!(GetStyle() & UDS_ARROWKEYS))
        return;
    if (CWnd* buddy = ResolveBuddy()) {
        m_keyBuddy = buddy->Widget();
        m_keyBuddy->installEventFilter(self);
    }
}

void CSpinButtonCtrl::PlaceAtBuddy(CWnd& buddy) {
    QWidget* buddyWidget = buddy.Widget();
    // Only a sibling can be placed, since both geometries are in the same parent's coordinates.
    if (buddyWidget->parentWidget() != parentWidget())
        return;
    const QRect area = buddyWidget->geometry();
    // A 100-wide buddy at x = 10 with a 16-wide spin becomes 84 wide, and the spin moves to x =
    // 94.
    const int spinWidth = std::min(width(), area.width());
    buddyWidget->setGeometry(area.left(), area.top(), area.width() - spinWidth, area.height());
    setGeometry(area.left() + area.width() - spinWidth, area.top(), spinWidth, area.height());
}

void CSpinButtonCtrl::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    // SetPos re-clamps the old position into the new range.
    SetPos(m_position);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    lower = m_lower;
    upper = m_upper;
}

int CSpinButtonCtrl::SetPos(int position) {
    const int previous = m_position;
    // Using min and max handles the default range, which runs downwards from 100 to 0.
    m_position = std::clamp(position, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    return previous;
}

void CSpinButtonCtrl::PressArrow(bool up) {
    // The up arrow moves towards the range's upper end, whichever way round the range runs.
    const int towardsUpper = m_upper >= m_lower ? 1 : -1;
    NMUPDOWN change;
    change.hdr.code = UDN_DELTAPOS;
    change.iPos = m_position;
    change.iDelta = up ? towardsUpper : -towardsUpper;
    // The record carries the position before the step. A nonzero answer vetoes the move, and
    // SetPos clamps, so at either end the position stays put.
    if (NotifyParent(change.hdr) == 0)
        SetPos(m_position + change.iDelta);
}

LRESULT CSpinButtonCtrl::OnTimer(WPARAM id, LPARAM) {
    if (id != kRepeatTimerId)
        return 0;
    if (m_held == Arrow::None) {
        // A tick with no arrow held stops the timer.
        KillTimer(kRepeatTimerId);
        return 0;
    }
    // Re-arming with the shorter period means only the first repeat waits 400 ms.
    SetTimer(kRepeatTimerId, kRepeatPeriod);
    PressArrow(m_held == Arrow::Up);
    return 0;
}

void CSpinButtonCtrl::StopRepeat() {
    KillTimer(kRepeatTimerId);
    if (m_held != Arrow::None) {
        m_held = Arrow::None;
        // The control repaints only when a held arrow was shown sunken.
        update();
    }
}

bool CSpinButtonCtrl::event(QEvent* event) {
    if (PreTranslateMessage(event))
        return true;
    // A lost mouse grab ends the press as a release would.
    if (event->type() == QEvent::UngrabMouse)
        StopRepeat();
    return QWidget::event(event);
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses from the watched buddy act, and only while the control is enabled. Handled
    // arrows are consumed, so the buddy does not also act on them.
    if (watched == m_keyBuddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            PressArrow(key == Qt::Key_Up);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CSpinButtonCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The upper half gets the floor of half the height and the lower half the rest, so a height of
    // 21 splits into 10 and 11.
    const int upperHeight = height() / 2;
    const QRect upper(0, 0, width(), upperHeight);
    const QRect lower(0, upperHeight, width(), height() - upperHeight);
    PaintArrowHalf(painter, upper, true, m_held == Arrow::Up, isEnabled());
    PaintArrowHalf(painter, lower, false, m_held == Arrow::Down, isEnabled());
}

void CSpinButtonCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The same split as in painting decides which arrow was hit.
    m_held = event->position().y() < height() / 2 ? Arrow::Up : Arrow::Down;
    update();
    // The timer is armed before the first step, so one step happens at once and the next after 400
    // ms.
    SetTimer(kRepeatTimerId, kFirstRepeatDelay);
    PressArrow(m_held == Arrow::Up);
}

void CSpinButtonCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        StopRepeat();
    QWidget::mouseReleaseEvent(event);
}

void CSpinButtonCtrl::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // The leave is passed on as the mouse-leave message that TrackMouseEvent users wait for.
    DeliverMouseLeave();
}

void CSpinButtonCtrl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing re-resolves the buddy, so the key filter reaches a window that replaced the
    // original.
    FollowBuddyKeys();
}

void CSpinButtonCtrl::hideEvent(QHideEvent* event) {
    // Hiding ends a press so the timer stops stepping.
    StopRepeat();
    QWidget::hideEvent(event);
}

void CSpinButtonCtrl::changeEvent(QEvent* event) {
    // Only a change to disabled ends the press.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        StopRepeat();
    QWidget::changeEvent(event);
}
