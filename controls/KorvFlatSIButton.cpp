/*
 * Draws icon-only flat buttons in which the icon fills the button less two pixels on each side.
 * DrawItem uses the base hover frame. DrawStateItem gives the toggle and radio subclasses a face
 * and frame that show their set state.
 */
#include "controls/KorvFlatSIButton.h"

#include "platform/core/DeviceContext.h"
#include "platform/core/SystemColors.h"

const MessageMap* CKorvFlatSIButton::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvFlatIButton::ThisMessageMap, {}};
    return &kMap;
}

void CKorvFlatSIButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item || !item->pDC)
        return;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    DrawFace(*item->pDC, item->rcItem, GetSysColor(COLOR_BTNFACE));
    DrawFrame(*item->pDC, item->rcItem, HoverFrame(pressed));
    DrawStretchedIcon(*item->pDC, item->rcItem, IsLifted(pressed));
}

void CKorvFlatSIButton::DrawStateItem(DRAWITEMSTRUCT* item, bool set) {
    if (!item || !item->pDC)
        return;
    CDC& dc = *item->pDC;
    const bool enabled = isEnabled();
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const bool hovered = IsHovered();
    // The face is highlight-filled only while enabled, set and not hovered; a set button under the
    // mouse falls back to the face colour.
    DrawFace(dc, item->rcItem, GetSysColor(enabled && set && !hovered ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
    // When enabled, a set button is always sunken, and an unset one under the mouse is raised, or
    // sunken while pressed. A disabled button, or an unset one away from the mouse, gets no frame.
    Frame frame = Frame::None;
    if (enabled && set)
        frame = Frame::Sunken;
    else if (enabled && hovered)
        frame = pressed ? Frame::Sunken : Frame::Raised;
    DrawFrame(dc, item->rcItem, frame);
    DrawStretchedIcon(dc, item->rcItem, enabled && !set && hovered && !pressed);
}

void CKorvFlatSIButton::DrawStretchedIcon(CDC& dc, const CRect& rect, bool lifted) {
    if (!Icon())
        return;
    // Lifted draws at (1,1), otherwise at (2,2). The size is the rectangle less 4 either way, so a
    // 24x24 button gets a 20x20 icon.
    const int offset = lifted ? 1 : 2;
    dc.DrawState({offset, offset}, {rect.Width() - 4, rect.Height() - 4}, Icon(),
                 isEnabled() ? DSS_NORMAL : DSS_DISABLED);
}
