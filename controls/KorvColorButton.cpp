/*
 * A 3D colour button whose picker holds the colour and the popup state. A click opens the popup.
 * The popup's chosen and cancelled messages are passed to the picker, while highlight messages are
 * consumed with no effect. DrawItem paints the swatch from GetColor and shows the whole button
 * pushed while the popup is open, as well as while the mouse holds it.
 */
#include "controls/KorvColorButton.h"

#include "controls/KorvFlatBorder.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/controls/ColorPopup.h"

#include <QStyle>

const MessageMap* CKorvColorButton::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnMessage<OCM_COMMAND, &CKorvColorButton::OnClicked>(),
        OnMessage<WM_COLOR_POPUP_HIGHLIGHT, &CKorvColorButton::OnPopupHighlight>(),
        OnMessage<WM_COLOR_POPUP_CHOSEN, &CKorvColorButton::OnPopupChosen>(),
        OnMessage<WM_COLOR_POPUP_CANCELLED, &CKorvColorButton::OnPopupCancelled>(),
    };
    // Messages not listed here fall through to CKorvButton's map.
    static constexpr MessageMap kMap{&CKorvButton::ThisMessageMap, kEntries};
    return &kMap;
}

LRESULT CKorvColorButton::OnClicked(WPARAM, LPARAM) {
    m_picker.OpenPopup();
    return 0;
}

LRESULT CKorvColorButton::OnPopupHighlight(WPARAM, LPARAM) {
    // Highlighting a colour in the popup changes nothing; the swatch keeps the current colour
    // until one is chosen.
    return 0;
}

LRESULT CKorvColorButton::OnPopupChosen(WPARAM color, LPARAM) {
    m_picker.OnChosen(static_cast<COLORREF>(color));
    return 0;
}

LRESULT CKorvColorButton::OnPopupCancelled(WPARAM, LPARAM) {
    m_picker.OnCancelled();
    return 0;
}

// A 3D button: the swatch on the left, a scroll-bar down arrow of the desktop's thumb width on the right
// (its own frame painted over), a separator between them; all of it pushed while held or while the popup
// is open.
void CKorvColorButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item || !item->pDC)
        return;
    CDC& dc = *item->pDC;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    CRect rect = item->rcItem;
    dc.FillSolidRect(rect, face);

    const bool pushed = (item->itemState & ODS_SELECTED) || m_picker.IsPopupOpen();
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    CRect arrow = rect;
    // The arrow cell is as wide as the style's scroll-bar extent, measured from the right. For
    // example, an 80-pixel button with an extent of 17 gives arrow.left = 63.
    arrow.left = rect.Width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const UINT arrowState = disabled ? DFCS_INACTIVE : pushed ? DFCS_PUSHED : 0;
    dc.DrawFrameControl(arrow, DFC_SCROLL, DFCS_SCROLLDOWN | arrowState);
    // This comes after DrawFrameControl so that it covers that control's frame, leaving the arrow
    // glyph on a face-coloured cell.
    PaintFaceRingsInside(dc, arrow);
    if (pushed)
        arrow.OffsetRect(1, 1);

    // The separator is one shadow column just left of the arrow cell and one highlight column on
    // its first column, each inset 2 pixels top and bottom.
    dc.FillSolidRect({arrow.left - 1, arrow.top + 2, arrow.left, arrow.bottom - 2},
                     GetSysColor(COLOR_BTNSHADOW));
    dc.FillSolidRect({arrow.left, arrow.top + 2, arrow.left + 1, arrow.bottom - 2},
                     GetSysColor(COLOR_BTNHIGHLIGHT));

    dc.DrawEdge(rect, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    rect.DeflateRect(2, 2);
    // The face-coloured ring just inside the edge clears the place where the focus rectangle is
    // drawn.
    dc.Draw3dRect(rect, face, face);
    if (item->itemState & ODS_FOCUS)
        dc.DrawFocusRect(rect);

    if (pushed)
        rect.OffsetRect(1, 1);
    rect.DeflateRect(2, 2);
    // After two deflations the swatch is inset 4 pixels (5 with the pushed shift) and ends 4
    // pixels left of the separator.
    rect.right = arrow.left - 4;
    // A disabled button shows a face-coloured swatch with a white outline instead of the colour.
    const COLORREF outline = disabled ? RGB(255, 255, 255) : RGB(0, 0, 0);
    dc.FillSolidRect(rect, disabled ? face : GetColor());
    dc.Draw3dRect(rect, outline, outline);
}
