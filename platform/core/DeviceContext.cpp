/*
 * The non-virtual half of CDC: it keeps the selected pen, brush and font, the text state and the
 * current position, checks arguments, and hands each drawing to the surface's protected Draw
 * hooks. Selection changes, fills, inversions, text and images call OnSelectionChanging first, so
 * a surface that gathers lines can draw them before the state they belong to moves on; MoveTo,
 * LineTo, Polyline and Polygon do not. The composite shapes (3D edges, the focus frame, the scroll
 * arrow button, the embossed icon and the polygon fill) are built here from FillSolidRect,
 * InvertRect, DrawImage and Polygon, so a surface implements only the primitives.
 */
#include "platform/core/DeviceContext.h"

#include "platform/core/SystemColors.h"

#include <algorithm>
#include <utility>

namespace {

// One one-pixel ring of an edge on the sides in flags, with the corners of Draw3dRect: the top-right and
// bottom-left pixels belong to the bottom-right colour.
void DrawRing(CDC& dc, const CRect& rect, COLORREF topLeft, COLORREF bottomRight, UINT flags) {
    if (flags & BF_TOP)
        dc.FillSolidRect({rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
    if (flags & BF_LEFT)
        dc.FillSolidRect({rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
    if (flags & BF_RIGHT)
        dc.FillSolidRect({rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    if (flags & BF_BOTTOM)
        dc.FillSolidRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
}

// The rectangle inside a ring drawn on the sides in flags.
CRect InsideRing(CRect rect, UINT flags) {
    rect.left += (flags & BF_LEFT) ? 1 : 0;
    rect.top += (flags & BF_TOP) ? 1 : 0;
    rect.right -= (flags & BF_RIGHT) ? 1 : 0;
    rect.bottom -= (flags & BF_BOTTOM) ? 1 : 0;
    return rect;
}

// A downward triangle, centred in the rectangle, one row narrower by two pixels each row down.
void DrawDownArrow(CDC& dc, const CRect& rect, COLORREF color) {
    // A quarter of the shorter side, at least one row: a 12 by 8 rectangle gives 2 rows, 3 pixels
    // and then 1 pixel wide, starting at top + (8 - 2) / 2 = top + 3.
    const int rows = std::max(1, std::min(rect.Width(), rect.Height()) / 4);
    const int centreX = rect.left + rect.Width() / 2;
    const int top = rect.top + (rect.Height() - rows) / 2;
    for (int row = 0; row < rows; ++row) {
        const int half = rows - 1 - row;
        dc.FillSolidRect({centreX - half, top + row, centreX + half + 1, top + row + 1}, color);
    }
}

// The icon's shape in one colour: its clearly opaque pixels in color, the rest transparent.
IconImage Silhouette(const IconImage& icon, COLORREF color) {
    // The colour is repacked as red << 16 | green << 8 | blue, under the alpha byte at bits 24 to
    // 31 that the test below reads.
    const std::uint32_t rgb =
        (std::uint32_t{GetRValue(color)} << 16) | (std::uint32_t{GetGValue(color)} << 8) | GetBValue(color);
    IconImage shape{icon.width, icon.height, icon.pixels};
    for (std::uint32_t& pixel : shape.pixels)
        pixel = (pixel >> 24) >= 0x80 ? 0xFF000000u | rgb : 0u;
    return shape;
}

} // namespace

CPen* CDC::SelectObject(CPen* pen) {
    CPen* previous = m_pen;
    // A null pointer or the object already selected changes nothing and calls no hook; the current
    // selection is still answered, so restoring with the answered pointer always works.
    if (pen && pen != m_pen) {
        OnSelectionChanging();
        m_pen = pen;
    }
    return previous;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    CBrush* previous = m_brush;
    if (brush && brush != m_brush) {
        OnSelectionChanging();
        m_brush = brush;
    }
    return previous;
}

CFont* CDC::SelectObject(CFont* font) {
    CFont* previous = m_font;
    if (font && font != m_font) {
        OnSelectionChanging();
        m_font = font;
    }
    return previous;
}

COLORREF CDC::SetTextColor(COLORREF color) {
    return std::exchange(m_textColor, color);
}

COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(m_backgroundColor, color);
}

int CDC::SetBkMode(int mode) {
    return std::exchange(m_backgroundMode, mode);
}

UINT CDC::SetTextAlign(UINT align) {
    return std::exchange(m_textAlign, align);
}

TextStyle CDC::GetTextStyle() const {
    // The font is copied into the style, so a later change of the selected font does not reach a
    // style already taken.
    return {*m_font, m_textColor, m_backgroundColor, m_backgroundMode, m_textAlign};
}

// Both hand on the point they were given, not the stored position: reading a point back right after storing
// it stalls the processor, and curves make hundreds of thousands of these calls per redraw.
CPoint CDC::MoveTo(int x, int y) {
    const CPoint previous = m_position;
    const CPoint to{x, y};
    m_position = to;
    DrawMoveTo(to);
    return previous;
}

BOOL CDC::LineTo(int x, int y) {
    const CPoint from = m_position;
    const CPoint to{x, y};
    m_position = to;
    // The start point is read before the position is overwritten.
    DrawLineTo(from, to);
    return TRUE;
}

BOOL CDC::Polyline(const CPoint* points, int count) {
    // Fewer than two points draws nothing; Polygon accepts two points, which FillPolygonRegion
    // does not.
    if (!points || count < 2)
        return FALSE;
    DrawPolyline(points, count);
    return TRUE;
}

BOOL CDC::Polygon(const CPoint* points, int count) {
    if (!points || count < 2)
        return FALSE;
    DrawPolygon(points, count);
    return TRUE;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color) {
    // An empty rectangle returns before the hook, which keeps the promise that DrawFilledRect
    // never sees one.
    if (rect.IsRectEmpty())
        return;
    OnSelectionChanging();
    DrawFilledRect(rect, color);
}

void CDC::Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight) {
    OnSelectionChanging();
    DrawFrameEdges(rect, topLeft, bottomRight);
}

void CDC::DrawFrameEdges(const CRect& rect, COLORREF topLeft, COLORREF bottomRight) {
    const int width = rect.Width();
    const int height = rect.Height();
    // The top and left fills stop one pixel short, so in a 10 by 10 rectangle at the origin the
    // pixels (9, 0) and (0, 9) are left to the right and bottom fills in bottomRight.
    FillSolidRect({rect.left, rect.top, rect.left + width - 1, rect.top + 1}, topLeft);
    FillSolidRect({rect.left, rect.top, rect.left + 1, rect.top + height - 1}, topLeft);
    FillSolidRect({rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    FillSolidRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
}

void CDC::InvertRect(const CRect& rect) {
    if (rect.IsRectEmpty())
        return;
    OnSelectionChanging();
    DrawInvertedRect(rect);
}

BOOL CDC::TextOut(int x, int y, std::string_view text) {
    if (text.empty())
        return TRUE;
    OnSelectionChanging();
    DrawTextAt({x, y}, text, GetTextStyle());
    return TRUE;
}

CSize CDC::GetTextExtent(std::string_view text) {
    return text.empty() ? CSize{} : MeasureText(text, *m_font);
}

int CDC::DrawText(std::string_view text, const CRect& rect, UINT format) {
    if (text.empty() || rect.IsRectEmpty())
        return 0;
    OnSelectionChanging();
    return DrawTextInRect(rect, text, format, GetTextStyle());
}

BOOL CDC::DrawEdge(const CRect& rect, UINT edge, UINT flags) {
    CRect ring = rect;
    // When both outer bits are set, raised wins; the ring shrinks only after an outer ring is
    // drawn, so an inner ring alone lies on the rectangle's own border.
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        if (edge & BDR_RAISEDOUTER)
            DrawRing(*this, ring, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW), flags);
        else
            DrawRing(*this, ring, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT), flags);
        ring = InsideRing(ring, flags);
    }
    // As with the outer ring, raised wins over sunken when both bits are set.
    if (edge & BDR_RAISEDINNER)
        DrawRing(*this, ring, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW), flags);
    else if (edge & BDR_SUNKENINNER)
        DrawRing(*this, ring, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT), flags);
    return TRUE;
}

void CDC::DrawFocusRect(const CRect& rect) {
    if (rect.IsRectEmpty())
        return;
    const auto invertIfDotted = [&](int x, int y) {
        // Parity of the distance from the top-left corner, so the corner itself is always
        // inverted.
        if ((x - rect.left + y - rect.top) % 2 == 0)
            InvertRect({x, y, x + 1, y + 1});
    };
    // Each border pixel is visited once: the rows take the corners, the columns skip the top and
    // bottom rows, and the checks keep a one-pixel-high or one-pixel-wide rectangle from inverting
    // a pixel twice, which would cancel it out.
    for (int x = rect.left; x < rect.right; ++x) {
        invertIfDotted(x, rect.top);
        if (rect.bottom - 1 > rect.top)
            invertIfDotted(x, rect.bottom - 1);
    }
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        invertIfDotted(rect.left, y);
        if (rect.right - 1 > rect.left)
            invertIfDotted(rect.right - 1, y);
    }
}

BOOL CDC::DrawFrameControl(const CRect& rect, UINT type, UINT state) {
    // Only the low byte names the part; DFCS_INACTIVE and DFCS_PUSHED lie above it.
    if (type != DFC_SCROLL || (state & 0xFF) != DFCS_SCROLLDOWN)
        return FALSE;
    FillSolidRect(rect, GetSysColor(COLOR_BTNFACE));
    CRect arrow = rect;
    // Two pixels is the width of the raised edge; a pushed button moves its arrow one pixel right
    // and down.
    arrow.DeflateRect(2, 2);
    if (state & DFCS_PUSHED) {
        // A pushed button gets a flat one-pixel shadow frame instead of the raised 3D edge.
        Draw3dRect(rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        arrow.OffsetRect(1, 1);
    } else {
        DrawEdge(rect, EDGE_RAISED, BF_RECT);
    }
    if (state & DFCS_INACTIVE) {
        // The highlight copy is drawn first so the shadow arrow covers all of it but its
        // lower-right fringe.
        CRect embossed = arrow;
        embossed.OffsetRect(1, 1);
        DrawDownArrow(*this, embossed, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawDownArrow(*this, arrow, GetSysColor(COLOR_BTNSHADOW));
    } else {
        DrawDownArrow(*this, arrow, GetSysColor(COLOR_BTNTEXT));
    }
    return TRUE;
}

BOOL CDC::DrawState(CPoint at, CSize size, HICON icon, UINT flags) {
    if (!icon || !icon->IsValid())
        return FALSE;
    // Either dimension that is not positive replaces both with the icon's own size.
    if (size.cx <= 0 || size.cy <= 0)
        size = {icon->width, icon->height};
    const CRect rect{at.x, at.y, at.x + size.cx, at.y + size.cy};
    OnSelectionChanging();
    if (flags & DSS_DISABLED) {
        CRect raised = rect;
        raised.OffsetRect(1, 1);
        DrawImage(raised, Silhouette(*icon, GetSysColor(COLOR_BTNHIGHLIGHT)));
        DrawImage(rect, Silhouette(*icon, GetSysColor(COLOR_BTNSHADOW)));
    } else {
        DrawImage(rect, *icon);
    }
    return TRUE;
}

BOOL CDC::FillPolygonRegion(const CPoint* points, int count, const CBrush& brush) {
    if (!points || count < 3)
        return FALSE;
    // The pen and the brush are locals, so they are put back before returning: a selected object
    // must outlive its selection. The brush is copied because only a non-const pointer can be
    // selected.
    CPen noOutline{PS_NULL, 0, 0};
    CBrush fill = brush;
    CPen* previousPen = SelectObject(&noOutline);
    CBrush* previousBrush = SelectObject(&fill);
    Polygon(points, count);
    SelectObject(previousPen);
    SelectObject(previousBrush);
    return TRUE;
}
