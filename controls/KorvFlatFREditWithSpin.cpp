/*
 * Draws a flat border over the stepping edit and keeps the edit and its linked flat spin lit
 * together. The edit's own hover and leave messages set its hover flag and pass the hover look on
 * to the spin. The spin's registered hover and leave messages set the edit's hover flag in return.
 * Focus goes through SetFocusFlag, which also sets the spin's focus look. Every use of the spin
 * goes through LiveSpin.
 */
#include "controls/KorvFlatFREditWithSpin.h"

#include "controls/KorvFlatBorder.h"
#include "controls/KorvFlatSpinButtonCtrl.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/PainterDC.h"

#include <QPainter>

const MessageMap* CKorvFlatFREditWithSpin::ThisMessageMap() {
    using Self = CKorvFlatFREditWithSpin;
    static constexpr MessageMapEntry kEntries[] = {
        OnMessage<WM_MOUSEHOVER, &Self::OnMouseHover>(),
        OnMessage<WM_MOUSELEAVE, &Self::OnMouseLeave>(),
        OnRegisteredMessage<&UWM_KORV_FLAT_SPIN_BUTTON_CTRL_MOUSE_HOVER, &Self::OnSpinMouseHover>(),
        OnRegisteredMessage<&UWM_KORV_FLAT_SPIN_BUTTON_CTRL_MOUSE_LEAVE, &Self::OnSpinMouseLeave>(),
    };
    static constexpr MessageMap kMap{&CKorvFREditWithSpin::ThisMessageMap, kEntries};
    return &kMap;
}

// The serial taken here lets LiveSpin check later that the pointer still names the same live
// target; a null spin stores 0.
void CKorvFlatFREditWithSpin::SetSpin(CKorvFlatSpinButtonCtrl* spin) {
    m_spin = spin;
    m_spinSerial = spin ? spin->Serial() : 0;
}

// Returns null unless the pointer is set, IsLiveMessageTarget accepts it with the stored serial,
// and the spin still has a window. This way, calls made after the spin is gone are skipped.
CKorvFlatSpinButtonCtrl* CKorvFlatFREditWithSpin::LiveSpin() const {
    return m_spin && IsLiveMessageTarget(m_spin, m_spinSerial) && m_spin->HasWindow() ? m_spin : nullptr;
}

void CKorvFlatFREditWithSpin::mouseMoveEvent(QMouseEvent* event) {
    CKorvFREditWithSpin::mouseMoveEvent(event);
    if (!m_tracking)
        m_tracking = TrackMouseEvent();
}

LRESULT CKorvFlatFREditWithSpin::OnMouseHover(WPARAM, LPARAM) {
    m_hover = TRUE;
    Invalidate();
    if (CKorvFlatSpinButtonCtrl* spin = LiveSpin())
        spin->SetHoverLook();
    return 0;
}

LRESULT CKorvFlatFREditWithSpin::OnMouseLeave(WPARAM, LPARAM) {
    m_hover = FALSE;
    m_tracking = FALSE;
    Invalidate();
    if (CKorvFlatSpinButtonCtrl* spin = LiveSpin())
        spin->ClearHoverLook();
    return 0;
}

LRESULT CKorvFlatFREditWithSpin::OnSpinMouseHover(WPARAM, LPARAM) {
    m_hover = TRUE;
    Invalidate();
    return 0;
}

// Unlike OnSpinMouseHover, a leave from the spin also clears m_tracking, so the edit's next mouse
// move starts tracking again.
LRESULT CKorvFlatFREditWithSpin::OnSpinMouseLeave(WPARAM, LPARAM) {
    m_hover = FALSE;
    m_tracking = FALSE;
    Invalidate();
    return 0;
}

void CKorvFlatFREditWithSpin::SetFocusFlag(BOOL focus) {
    m_focus = focus;
    Invalidate();
    if (CKorvFlatSpinButtonCtrl* spin = LiveSpin())
        spin->SetFocusLook(focus);
}

void CKorvFlatFREditWithSpin::focusInEvent(QFocusEvent* event) {
    CKorvFREditWithSpin::focusInEvent(event);
    SetFocusFlag(TRUE);
}

void CKorvFlatFREditWithSpin::focusOutEvent(QFocusEvent* event) {
    CKorvFREditWithSpin::focusOutEvent(event);
    SetFocusFlag(FALSE);
}

void CKorvFlatFREditWithSpin::paintEvent(QPaintEvent* event) {
    CKorvFREditWithSpin::paintEvent(event);
    QPainter painter(this);
    CPainterDC dc(painter);
    // DrawBorderLine draws polylines through points offset from origin. The right side is never
    // drawn: each line stops at x = w + 1, so the side where the spin sits stays open. Example
    // with w = 50 and h = 16: unlit is a highlight line from (51,-1) to (-1,-1), to (-1,16), to
    // (51,16). Lit is a shadow line from (51,-2) to (-2,-2) to (-2,17), then a highlight line from
    // (-2,17) to (51,17).
    const CRect client = FlatEditClientRect(width(), height());
    const CPoint origin{client.left, client.top};
    const int w = client.Width();
    const int h = client.Height();
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    PaintFaceRingsAround(dc, client);
    if (!isEnabled()) {
        DrawBorderLine(dc, origin, {{w + 1, -1}, {-1, -1}, {-1, h + 1}, {w + 1, h + 1}}, shadow);
    } else if (m_hover || m_focus) {
        DrawBorderLine(dc, origin, {{w + 1, -2}, {-2, -2}, {-2, h + 1}}, shadow);
        DrawBorderLine(dc, origin, {{-2, h + 1}, {w + 1, h + 1}}, highlight);
    } else {
        DrawBorderLine(dc, origin, {{w + 1, -1}, {-1, -1}, {-1, h}, {w + 1, h}}, highlight);
    }
}
