/*
 * Flat button that keeps hover state from hover and leave reports and repaints when hover or focus
 * changes. TrackMouseEvent is asked for on a mouse move, WM_MOUSEHOVER sets the hover flag, and
 * WM_MOUSELEAVE clears both flags. DrawItem builds from the protected pieces in a fixed order:
 * face, then the frame HoverFrame picks, then the caption, lifted when IsLifted says so.
 */
#include "controls/KorvFlatButton.h"

#include "platform/core/DeviceContext.h"
#include "platform/core/SystemColors.h"

const MessageMap* CKorvFlatButton::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnMessage<WM_MOUSEHOVER, &CKorvFlatButton::OnMouseHover>(),
        OnMessage<WM_MOUSELEAVE, &CKorvFlatButton::OnMouseLeave>(),
    };
    static constexpr MessageMap kMap{&CKorvButton::ThisMessageMap, kEntries};
    return &kMap;
}

void CKorvFlatButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_tracking)
        m_tracking = TrackMouseEvent() != FALSE;
    CKorvButton::mouseMoveEvent(event);
}

void CKorvFlatButton::focusInEvent(QFocusEvent* event) {
    CKorvButton::focusInEvent(event);
    m_focus = true;
    // Repaints so the owner draw reflects the new focus state.
    Invalidate();
}

void CKorvFlatButton::focusOutEvent(QFocusEvent* event) {
    CKorvButton::focusOutEvent(event);
    m_focus = false;
    Invalidate();
}

LRESULT CKorvFlatButton::OnMouseHover(WPARAM, LPARAM) {
    m_hover = true;
    Invalidate();
    return 0;
}

LRESULT CKorvFlatButton::OnMouseLeave(WPARAM, LPARAM) {
    m_hover = false;
    // The leave report ends tracking, so clearing m_tracking lets the next move over the button
    // ask again.
    m_tracking = false;
    Invalidate();
    return 0;
}

CKorvFlatButton::Frame CKorvFlatButton::HoverFrame(bool pressed) const {
    // Disabled wins over hover, so a disabled button never shows a frame.
    if (!isEnabled() || !m_hover)
        return Frame::None;
    return pressed ? Frame::Sunken : Frame::Raised;
}

void CKorvFlatButton::DrawFace(CDC& dc, const CRect& rect, COLORREF color) {
    dc.FillSolidRect(rect, color);
}

void CKorvFlatButton::DrawFrame(CDC& dc, const CRect& rect, Frame frame) {
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // Raised has the highlight at top-left and the shadow at bottom-right; sunken swaps them.
    // Frame::None draws nothing, leaving the face.
    if (frame == Frame::Raised)
        dc.Draw3dRect(rect, highlight, shadow);
    else if (frame == Frame::Sunken)
        dc.Draw3dRect(rect, shadow, highlight);
}

void CKorvFlatButton::DrawCaption(CDC& dc, CRect rect, bool lifted) const {
    const std::string caption = GetWindowText();
    if (caption.empty())
        return;
    dc.SetTextColor(GetSysColor(isEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    dc.SetBkMode(TRANSPARENT);
    if (lifted) {
        // Moving only the top-left by 2 shifts the centre by 1. For example, a rect spanning 0..40
        // centres at 20, and -2..40 centres at 19.
        rect.left -= 2;
        rect.top -= 2;
    }
    dc.DrawText(caption, rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void CKorvFlatButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item || !item->pDC)
        return;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    // The face goes first and the caption last; with a transparent background, the caption sits on
    // the face and frame.
    DrawFace(*item->pDC, item->rcItem, GetSysColor(COLOR_BTNFACE));
    DrawFrame(*item->pDC, item->rcItem, HoverFrame(pressed));
    DrawCaption(*item->pDC, item->rcItem, IsLifted(pressed));
}
