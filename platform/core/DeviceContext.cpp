#include "platform/core/DeviceContext.h"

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
