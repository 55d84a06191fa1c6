/*
 * Draws a flat button with an icon at its left. DrawItem paints the face and the hover frame with
 * the base class helpers, then draws the icon and the caption. Both the icon and the caption shift
 * up and left by a pixel while the button is lifted. SetIcon stores the icon with a size taken
 * from its hot spot.
 */
#include "controls/KorvFlatIButton.h"

#include "platform/core/DeviceContext.h"
#include "platform/core/IconResources.h"
#include "platform/core/SystemColors.h"

const MessageMap* CKorvFlatIButton::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvFlatButton::ThisMessageMap, {}};
    return &kMap;
}

BOOL CKorvFlatIButton::SetIcon(HICON icon) {
    CPoint hotSpot;
    if (!GetIconHotSpot(icon, &hotSpot))
        return FALSE;
    m_icon = icon;
    // The size is twice the hot spot: a hot spot of (8,8) gives a 16x16 icon.
    m_iconWidth = 2 * hotSpot.x;
    m_iconHeight = 2 * hotSpot.y;
    Invalidate();
    return TRUE;
}

BOOL CKorvFlatIButton::SetIconResource(UINT id) {
    return SetIcon(LoadIconResource(id));
}

void CKorvFlatIButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item || !item->pDC)
        return;
    CDC& dc = *item->pDC;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const bool lifted = IsLifted(pressed);
    DrawFace(dc, item->rcItem, GetSysColor(COLOR_BTNFACE));
    DrawFrame(dc, item->rcItem, HoverFrame(pressed));
    if (m_icon) {
        // Vertical centring: a 24-pixel-high button and a 16-pixel icon give top = 12 - 8 = 4.
        // Lifted draws at (6,3), otherwise at (7,4).
        const int top = item->rcItem.Height() / 2 - m_iconHeight / 2;
        const CPoint at = lifted ? CPoint{6, top - 1} : CPoint{7, top};
        dc.DrawState(at, {m_iconWidth, m_iconHeight}, m_icon, isEnabled() ? DSS_NORMAL : DSS_DISABLED);
    }
    DrawCaption(dc, item->rcItem, lifted);
}
