#pragma once

// The drawing surface the programs draw into. Curves, rulers and pages are drawn through this interface
// only; a painter on a widget, an image or a printer implements it in the user-interface layer, and tests
// and benchmarks put recording and counting surfaces in its place.

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

// Pen styles: the line pattern in the low bits, the end caps and the kind of pen above it.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_STYLE_MASK = 0x0000000F;
inline constexpr int PS_ENDCAP_ROUND = 0x00000000;
inline constexpr int PS_ENDCAP_FLAT = 0x00000200;
inline constexpr int PS_ENDCAP_MASK = 0x00000F00;
inline constexpr int PS_COSMETIC = 0x00000000;
inline constexpr int PS_GEOMETRIC = 0x00010000;
inline constexpr int PS_TYPE_MASK = 0x000F0000;

// A pen: its style bits, its width in pixels and its colour. A cosmetic pen is always one pixel wide; a
// geometric pen has the width it is given.
class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color) {
        m_style = style;
        m_width = width;
        m_color = color;
        return TRUE;
    }

    int GetStyle() const { return m_style; }
    int GetLineStyle() const { return m_style & PS_STYLE_MASK; }
    bool IsGeometric() const { return (m_style & PS_TYPE_MASK) == PS_GEOMETRIC; }
    bool HasFlatEnds() const { return (m_style & PS_ENDCAP_MASK) == PS_ENDCAP_FLAT; }
    // What the line is drawn with: at least one pixel, and exactly one for a cosmetic pen.
    int GetDrawnWidth() const { return IsGeometric() && m_width > 1 ? m_width : 1; }
    int GetWidth() const { return m_width; }
    COLORREF GetColor() const { return m_color; }
    friend bool operator==(const CPen&, const CPen&) = default;

private:
    int m_style = PS_SOLID;
    int m_width = 1;
    COLORREF m_color = 0;
};

// A solid brush.
class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color) {
        m_color = color;
        return TRUE;
    }
    COLORREF GetColor() const { return m_color; }
    friend bool operator==(const CBrush&, const CBrush&) = default;

private:
    COLORREF m_color = RGB(255, 255, 255);
};

// A drawing surface with a current position, a selected pen and a selected brush. Selecting returns what
// was selected before, so the caller can put it back; a selected object must outlive its selection.
class CDC {
public:
    CDC() = default;
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    const CPen& GetCurrentPen() const { return *m_pen; }
    const CBrush& GetCurrentBrush() const { return *m_brush; }

    // Moves the current position; answers the previous one.
    CPoint MoveTo(int x, int y);
    CPoint GetCurrentPosition() const { return m_position; }
    // A line from the current position to (x, y) with the current pen; (x, y) becomes the current position.
    BOOL LineTo(int x, int y);
    // Lines through the points in turn with the current pen; the current position is neither used nor changed.
    BOOL Polyline(const CPoint* points, int count);
    // The closed outline through the points with the current pen, filled with the current brush.
    BOOL Polygon(const CPoint* points, int count);

protected:
    // Called before the pen or the brush changes, so that a surface that gathers lines can draw them first.
    virtual void OnSelectionChanging() {}
    virtual void DrawMoveTo(CPoint to) = 0;
    virtual void DrawLineTo(CPoint from, CPoint to) = 0;
    virtual void DrawPolyline(const CPoint* points, int count) = 0;
    virtual void DrawPolygon(const CPoint* points, int count) = 0;

private:
    CPen m_stockPen{PS_SOLID, 1, RGB(0, 0, 0)};
    CBrush m_stockBrush{RGB(255, 255, 255)};
    CPen* m_pen = &m_stockPen;
    CBrush* m_brush = &m_stockBrush;
    CPoint m_position;
};
