/*
 * Shared drawing helpers for the flat controls: the client inset of a flat edit, two face-coloured
 * rings outside or inside an area, and axis-aligned border lines filled pixel by pixel.
 */
#include "controls/KorvFlatBorder.h"

#include "platform/core/SystemColors.h"

#include <algorithm>

CRect FlatEditClientRect(int width, int height) {
    // A 100 by 20 widget gives (2, 2, 98, 18).
    return CRect{2, 2, width - 2, height - 2};
}

void PaintFaceRingsAround(CDC& dc, const CRect& area) {
    CRect ring = area;
    for (int grow = 0; grow < 2; ++grow) {
        // The rect grows before each drawing, so the rings fall at 1 and 2 pixels outside the area
        // and never on it.
        ring.InflateRect(1, 1);
        dc.Draw3dRect(ring, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
    }
}

void PaintFaceRingsInside(CDC& dc, const CRect& area) {
    CRect ring = area;
    for (int shrink = 0; shrink < 2; ++shrink) {
        // Each ring is drawn before the rect shrinks, so the first ring is the area's own edge.
        dc.Draw3dRect(ring, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
        ring.DeflateRect(1, 1);
    }
}

void DrawBorderLine(CDC& dc, CPoint origin, std::initializer_list<CPoint> points, COLORREF color) {
    const CPoint* from = points.begin();
    // from = to++ walks consecutive point pairs, so a single point draws nothing.
    for (const CPoint* to = from + 1; to < points.end(); from = to++) {
        const int x0 = origin.x + from->x, y0 = origin.y + from->y;
        const int x1 = origin.x + to->x, y1 = origin.y + to->y;
        // The segment's pixels from its first point towards, but without, its last.
        const int left = x1 < x0 ? x1 + 1 : x0;
        // Worked example: (0,0) to (3,0) fills x 0..2, and (3,0) to (0,0) fills x 1..3; the max
        // makes the segment at least one pixel thick on the axis it does not run along.
        const int right = x1 < x0 ? x0 + 1 : std::max(x1, x0 + 1);
        const int top = y1 < y0 ? y1 + 1 : y0;
        const int bottom = y1 < y0 ? y0 + 1 : std::max(y1, y0 + 1);
        dc.FillSolidRect(CRect{left, top, right, bottom}, color);
    }
}
