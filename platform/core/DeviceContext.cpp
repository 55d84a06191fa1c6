#include "platform/core/DeviceContext.h"

#include <utility>

CPen* CDC::SelectObject(CPen* pen) {
    CPen* previous = m_pen;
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
    DrawLineTo(from, to);
    return TRUE;
}

BOOL CDC::Polyline(const CPoint* points, int count) {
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
    if (rect.IsRectEmpty())
        return;
    OnSelectionChanging();
    DrawFilledRect(rect, color);
}

void CDC::Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight) {
    const int width = rect.Width();
    const int height = rect.Height();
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

int CDC::DrawText(std::string_view text, const CRect& rect, UINT format) {
    if (text.empty() || rect.IsRectEmpty())
        return 0;
    OnSelectionChanging();
    return DrawTextInRect(rect, text, format, GetTextStyle());
}
