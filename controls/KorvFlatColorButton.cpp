/*
 * Flat colour button whose picker holds the colour and the popup state. A click opens the popup.
 * Chosen and cancelled messages go to the picker, while highlight messages do nothing. DrawItem
 * replaces the plain flat drawing: an open popup holds the frame sunken, and the swatch, separator
 * and triangle sit at fixed offsets from the button's edges.
 */
#include "controls/KorvFlatColorButton.h"

#include "platform/core/DeviceContext.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/controls/ColorPopup.h"

const MessageMap* CKorvFlatColorButton::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnMessage<OCM_COMMAND, &CKorvFlatColorButton::OnClicked>(),
        OnMessage<WM_COLOR_POPUP_HIGHLIGHT, &CKorvFlatColorButton::OnPopupHighlight>(),
        OnMessage<WM_COLOR_POPUP_CHOSEN, &CKorvFlatColorButton::OnPopupChosen>(),
        OnMessage<WM_COLOR_POPUP_CANCELLED, &CKorvFlatColorButton::OnPopupCancelled>(),
    };
    // Unlisted messages fall back to CKorvFlatButton's map, which keeps the hover tracking.
    static constexpr MessageMap kMap{&CKorvFlatButton::ThisMessageMap, kEntries};
    return &kMap;
}

LRESULT CKorvFlatColorButton::OnClicked(WPARAM, LPARAM) {
    m_picker.OpenPopup();
    return 0;
}

LRESULT CKorvFlatColorButton::OnPopupHighlight(WPARAM, LPARAM) {
    return 0;
}

LRESULT CKorvFlatColorButton::OnPopupChosen(WPARAM color, LPARAM) {
    m_picker.OnChosen(static_cast<COLORREF>(color));
    return 0;
}

LRESULT CKorvFlatColorButton::OnPopupCancelled(WPARAM, LPARAM) {
    m_picker.OnCancelled();
    return 0;
}

void CKorvFlatColorButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item || !item->pDC)
        return;
    CDC& dc = *item->pDC;
    const CRect& rect = item->rcItem;
    const int w = rect.Width();
    const int h = rect.Height();
    const bool enabled = isEnabled();
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const bool popupOpen = m_picker.IsPopupOpen();

    DrawFace(dc, rect, GetSysColor(COLOR_BTNFACE));
    Frame frame = Frame::None;
    // An open popup keeps the frame sunken whatever the mouse does; a disabled button has no
    // frame.
    if (enabled && popupOpen)
        frame = Frame::Sunken;
    else if (enabled && IsHovered())
        frame = pressed ? Frame::Sunken : Frame::Raised;
    DrawFrame(dc, rect, frame);

    // The content lifts one pixel up and to the left only when it would look raised: enabled,
    // hovered, not pressed and with the popup closed.
    const int shift = enabled && !popupOpen && IsHovered() && !pressed ? -1 : 0;
    const COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
    // With w = 40 and h = 20, the swatch spans x 5..19 and y 5..16, the separator columns are x 23
    // and 24, and the triangle runs (28,9), (35,9), (31,13).
    dc.FillSolidRect({5 + shift, 5 + shift, w - 21 + shift, h - 4 + shift}, enabled ? GetColor() : gray);
    dc.FillSolidRect({w - 17 + shift, 5 + shift, w - 16 + shift, h - 4 + shift},
                     GetSysColor(COLOR_BTNSHADOW));
    dc.FillSolidRect({w - 16 + shift, 5 + shift, w - 15 + shift, h - 4 + shift},
                     GetSysColor(COLOR_BTNHIGHLIGHT));
    const CPoint arrow[] = {
        {w - 12 + shift, 9 + shift}, {w - 5 + shift, 9 + shift}, {w - 9 + shift, h - 7 + shift}};
    // When disabled, the triangle, like the swatch, is grey text colour instead of black.
    dc.FillPolygonRegion(arrow, 3, CBrush(enabled ? RGB(0, 0, 0) : gray));
}
