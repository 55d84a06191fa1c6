/*
 * Draws a flat border over an edit after the edit's own paint, as rings around FlatEditClientRect.
 * Hover, from mouse tracking, and focus flags choose the look. Every override runs the base
 * handler first, and each flag change calls Invalidate so paintEvent redraws.
 */
#include "controls/KorvFlatEdit.h"

#include "controls/KorvFlatBorder.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/PainterDC.h"

#include <QPainter>

const MessageMap* CKorvFlatEdit::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnMessage<WM_MOUSEHOVER, &CKorvFlatEdit::OnMouseHover>(),
        OnMessage<WM_MOUSELEAVE, &CKorvFlatEdit::OnMouseLeave>(),
    };
    static constexpr MessageMap kMap{&CKorvEdit::ThisMessageMap, kEntries};
    return &kMap;
}

void CKorvFlatEdit::mouseMoveEvent(QMouseEvent* event) {
    CKorvEdit::mouseMoveEvent(event);
    if (!m_tracking)
        m_tracking = TrackMouseEvent();
}

LRESULT CKorvFlatEdit::OnMouseHover(WPARAM, LPARAM) {
    m_hover = TRUE;
    Invalidate();
    return 0;
}

LRESULT CKorvFlatEdit::OnMouseLeave(WPARAM, LPARAM) {
    m_hover = FALSE;
    m_tracking = FALSE;
    Invalidate();
    return 0;
}

void CKorvFlatEdit::focusInEvent(QFocusEvent* event) {
    CKorvEdit::focusInEvent(event);
    m_focus = TRUE;
    Invalidate();
}

void CKorvFlatEdit::focusOutEvent(QFocusEvent* event) {
    CKorvEdit::focusOutEvent(event);
    m_focus = FALSE;
    Invalidate();
}

// ring1 and ring2 are the client rectangle grown by one and two pixels. Disabled draws a shadow
// ring on ring1, and hover or focus draws a sunken edge on ring2 (shadow top-left, highlight
// bottom-right). Otherwise a highlight ring goes on ring1. PaintFaceRingsAround runs before any of
// these, so every look is drawn over the same face-coloured rings.
void CKorvFlatEdit::paintEvent(QPaintEvent* event) {
    CKorvEdit::paintEvent(event);
    QPainter painter(this);
    CPainterDC dc(painter);
    const CRect client = FlatEditClientRect(width(), height());
    CRect ring1 = client;
    ring1.InflateRect(1, 1);
    CRect ring2 = client;
    ring2.InflateRect(2, 2);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    PaintFaceRingsAround(dc, client);
    if (!isEnabled())
        dc.Draw3dRect(ring1, shadow, shadow);
    else if (m_hover || m_focus)
        dc.Draw3dRect(ring2, shadow, highlight);
    else
        dc.Draw3dRect(ring1, highlight, highlight);
}
