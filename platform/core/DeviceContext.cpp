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

CPoint CDC::MoveTo(int x, int y) {
    const CPoint previous = m_position;
    m_position = {x, y};
    DrawMoveTo(m_position);
    return previous;
}

BOOL CDC::LineTo(int x, int y) {
    const CPoint from = m_position;
    m_position = {x, y};
    DrawLineTo(from, m_position);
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
