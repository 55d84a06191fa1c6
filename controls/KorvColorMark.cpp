/*
 * Draws a row's coloured square and gives the matching text colour, both chosen by whether the row
 * is on.
 */
#include "controls/KorvColorMark.h"

#include "platform/core/DeviceContext.h"
#include "platform/core/SystemColors.h"

void DrawColorMark(CDC& dc, const CRect& row, COLORREF color, bool on) {
    const int inset = on ? 1 : 2;
    const int side = row.Height() - (on ? 3 : 5);
    // A row shorter than 4 pixels (on) or 6 pixels (off) gets no square. For example, h = 16 when
    // on gives a side of 13 at (left + 1, top + 1).
    if (side <= 0)
        return;
    const CRect square{row.left + inset, row.top + inset, row.left + inset + side, row.top + inset + side};
    dc.FillSolidRect(square, color);
    const COLORREF frame = GetSysColor(on ? COLOR_HIGHLIGHT : COLOR_GRAYTEXT);
    dc.Draw3dRect(square, frame, frame);
}

COLORREF ColorMarkTextColor(bool on) {
    return GetSysColor(on ? COLOR_HIGHLIGHT : COLOR_GRAYTEXT);
}
