/*
 * Paints a flat spin over its base painting: a border open on the left and two arrow frames that
 * are raised while IsLit. Hover comes either from its own tracked mouse messages, which it also
 * forwards to its buddy, or from the buddy edit through SetHoverLook and ClearHoverLook. Focus
 * arrives only through SetFocusLook. Each state change calls Invalidate so paintEvent redraws.
 */
#include "controls/KorvFlatSpinButtonCtrl.h"

#include "controls/KorvFlatBorder.h"
#include "controls/KorvNotify.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/PainterDC.h"

#include <QPainter>

namespace {

// One arrow's frame: the rectangle and the ring inside it in the face colour, raised when lit.
void PaintArrowFrame(CDC& dc, const CRect& frame, bool lit) {
    PaintFaceRingsInside(dc, frame);
    if (lit)
        dc.Draw3dRect(frame, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

} // namespace

const MessageMap* CKorvFlatSpinButtonCtrl::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnMessage<WM_MOUSEHOVER, &CKorvFlatSpinButtonCtrl::OnMouseHover>(),
        OnMessage<WM_MOUSELEAVE, &CKorvFlatSpinButtonCtrl::OnMouseLeave>(),
    };
    static constexpr MessageMap kMap{&CKorvSpinButtonCtrl::ThisMessageMap, kEntries};
    return &kMap;
}

void CKorvFlatSpinButtonCtrl::SetFocusLook(BOOL focusLook) {
    m_focusLook = focusLook;
    Invalidate();
}

void CKorvFlatSpinButtonCtrl::SetHoverLook() {
    m_hover = TRUE;
    Invalidate();
}

void CKorvFlatSpinButtonCtrl::ClearHoverLook() {
    m_hover = FALSE;
    m_tracking = FALSE;
    Invalidate();
}

// A disabled spin is never lit, whatever its flags hold.
bool CKorvFlatSpinButtonCtrl::IsLit() const {
    return isEnabled() && (m_focusLook || m_hover);
}

void CKorvFlatSpinButtonCtrl::mouseMoveEvent(QMouseEvent* event) {
    CKorvSpinButtonCtrl::mouseMoveEvent(event);
    if (!m_tracking)
        m_tracking = TrackMouseEvent();
}

LRESULT CKorvFlatSpinButtonCtrl::OnMouseHover(WPARAM, LPARAM) {
    m_hover = TRUE;
    Invalidate();
    // A CKorvFlatFREditWithSpin buddy maps this message to its own hover flag, so resting on the
    // spin also lights the edit.
    SendKorvNotification(GetBuddy(), *this, UWM_KORV_FLAT_SPIN_BUTTON_CTRL_MOUSE_HOVER);
    return 0;
}

LRESULT CKorvFlatSpinButtonCtrl::OnMouseLeave(WPARAM, LPARAM) {
    m_hover = FALSE;
    m_tracking = FALSE;
    Invalidate();
    SendKorvNotification(GetBuddy(), *this, UWM_KORV_FLAT_SPIN_BUTTON_CTRL_MOUSE_LEAVE);
    return 0;
}

void CKorvFlatSpinButtonCtrl::paintEvent(QPaintEvent* event) {
    CKorvSpinButtonCtrl::paintEvent(event);
    QPainter painter(this);
    CPainterDC dc(painter);
    const int w = width();
    const int h = height();
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const bool lit = IsLit();
    const CPoint origin{0, 0};
    // Every line starts at x = -1, so the left side, where the edit sits, is never drawn. Lit
    // draws shadow along the top at y = 0, then highlight down the right at x = w-1 and back along
    // the bottom at y = h-1. Enabled but unlit draws a highlight line spanning y = 1 to h-2.
    // Disabled draws a shadow line spanning y = 1 to h-1.
    PaintFaceRingsInside(dc, CRect{0, 0, w, h});
    if (lit) {
        DrawBorderLine(dc, origin, {{-1, 0}, {w - 1, 0}}, shadow);
        DrawBorderLine(dc, origin, {{w - 1, 0}, {w - 1, h - 1}, {-1, h - 1}}, highlight);
    } else if (isEnabled()) {
        DrawBorderLine(dc, origin, {{-1, 1}, {w - 1, 1}, {w - 1, h - 2}, {-1, h - 2}}, highlight);
    } else {
        DrawBorderLine(dc, origin, {{-1, 1}, {w - 1, 1}, {w - 1, h - 1}, {-1, h - 1}}, shadow);
    }
    // The arrow frames are inset 2 pixels, with the top one ending at y = 11 and the bottom one
    // starting at h - 11. For h = 30 they cover rows 2 to 10 and 19 to 27, bottoms exclusive.
    PaintArrowFrame(dc, CRect{2, 2, w - 2, 11}, lit);
    PaintArrowFrame(dc, CRect{2, h - 11, w - 2, h - 2}, lit);
}
