/*
 * Paints a flat look over a combo box after its base painting: a frame around the client area and
 * a drop-button frame at its right edge. Both are drawn from three flags. A mouse move starts
 * hover tracking once, the hover and leave messages set and clear the hover flag, and focus
 * changes set the focus flag, each followed by Invalidate so OnPaintOver redraws. IsLit, true with
 * focus or hover, picks the lit look, but a disabled window overrides it.
 */
#include "controls/KorvFlatComboBox.h"

#include "controls/KorvFlatBorder.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/SystemColors.h"

namespace {

// The one-pixel ring just inside rect, in one colour.
void PaintRing(CDC& dc, const CRect& rect, COLORREF color) {
    dc.Draw3dRect(rect, color, color);
}

CRect Deflated(CRect rect, int by) {
    rect.DeflateRect(by, by);
    return rect;
}

} // namespace

// The map chains to CKorvComboBox's map, so only hover and leave are handled here.
const MessageMap* CKorvFlatComboBox::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnMessage<WM_MOUSEHOVER, &CKorvFlatComboBox::OnMouseHover>(),
        OnMessage<WM_MOUSELEAVE, &CKorvFlatComboBox::OnMouseLeave>(),
    };
    static constexpr MessageMap kMap{&CKorvComboBox::ThisMessageMap, kEntries};
    return &kMap;
}

// m_tracking keeps TrackMouseEvent from being requested on every move. Only OnMouseLeave resets
// it, so the first move after a leave asks again.
void CKorvFlatComboBox::OnMouseMove(CPoint) {
    if (!m_tracking)
        m_tracking = TrackMouseEvent();
}

LRESULT CKorvFlatComboBox::OnMouseHover(WPARAM, LPARAM) {
    m_hover = TRUE;
    Invalidate();
    return 0;
}

LRESULT CKorvFlatComboBox::OnMouseLeave(WPARAM, LPARAM) {
    m_hover = FALSE;
    m_tracking = FALSE;
    Invalidate();
    return 0;
}

void CKorvFlatComboBox::OnSetFocus() {
    m_focus = TRUE;
    Invalidate();
}

void CKorvFlatComboBox::OnKillFocus() {
    m_focus = FALSE;
    Invalidate();
}

void CKorvFlatComboBox::OnPaintOver(CDC& dc) {
    CRect client;
    GetClientRect(&client);
    DrawFlatFrame(dc, client);
    DrawFlatDropButton(dc, client);
}

// Example with a 100x20 client: ring0 is (0,0,100,20) and ring1 is (1,1,99,19). Lit draws a sunken
// edge on the outer ring, with shadow at top-left and highlight at bottom-right. Unlit and
// disabled draw a one-colour ring one pixel in.
void CKorvFlatComboBox::DrawFlatFrame(CDC& dc, const CRect& client) const {
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const CRect ring0 = client;
    const CRect ring1 = Deflated(client, 1);
    PaintFaceRingsInside(dc, ring0);
    if (!IsWindowEnabled())
        PaintRing(dc, ring1, shadow);
    else if (IsLit())
        dc.Draw3dRect(ring0, shadow, highlight);
    else
        PaintRing(dc, ring1, highlight);
}

// The button is 18 pixels wide, ending one column before the right edge. For w = 100, outer runs
// from x 81 to 99 and from top+1 to bottom-1, and inner is one pixel inside it. When disabled,
// only inner's face rings are repainted. When enabled, a highlight ring goes on outer; lit then
// covers that ring with the face colour and raises inner.
void CKorvFlatComboBox::DrawFlatDropButton(CDC& dc, const CRect& client) const {
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const int w = client.Width();
    const CRect outer{w - 19, client.top + 1, w - 1, client.bottom - 1};
    const CRect inner = Deflated(outer, 1);
    if (!IsWindowEnabled()) {
        PaintFaceRingsInside(dc, inner);
        return;
    }
    PaintRing(dc, outer, highlight);
    PaintFaceRingsInside(dc, inner);
    if (IsLit()) {
        PaintRing(dc, outer, face);
        dc.Draw3dRect(inner, highlight, shadow);
    }
}
