#pragma once

// The drawing surface the programs draw into. Curves, rulers and pages are drawn through this interface
// only; a painter on a widget, an image or a printer implements it in the user-interface layer, and tests
// and benchmarks put recording and counting surfaces in its place.

#include "platform/core/Geometry.h"
#include "platform/core/IconImage.h"
#include "platform/core/Types.h"

#include <string>
#include <string_view>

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

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

// A font: the height of its character cell in pixels, its weight, the angle its text runs at (escapement, in
// tenths of a degree counter-clockwise from the x axis: 900 runs upwards) and its face. A face the desktop
// does not have falls back to a similar one; pixel sizes keep screen, printer and picture alike.
class CFont {
public:
    CFont() = default;
    BOOL CreateFont(int height, int escapement, int weight, std::string_view face) {
        m_height = height;
        m_escapement = escapement;
        m_weight = weight;
        m_face = face;
        return TRUE;
    }
    int GetHeight() const { return m_height; }
    int GetEscapement() const { return m_escapement; }
    int GetWeight() const { return m_weight; }
    const std::string& GetFace() const { return m_face; }
    friend bool operator==(const CFont&, const CFont&) = default;

private:
    int m_height = 12;
    int m_escapement = 0;
    int m_weight = FW_NORMAL;
    std::string m_face;
};

// Where a text's reference point lies: at its left edge, right edge or centre along the text's direction,
// combined with its cell's top, bottom or baseline.
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
inline constexpr UINT TA_HORIZONTAL_MASK = TA_CENTER;
inline constexpr UINT TA_VERTICAL_MASK = TA_BASELINE;

// Whether text is drawn on a box of the background colour (OPAQUE) or on what lies beneath (TRANSPARENT).
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// The text state a surface draws a text with.
struct TextStyle {
    CFont font;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backgroundColor = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;
    UINT align = TA_LEFT | TA_TOP;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// How DrawText places a text in its rectangle: horizontally left, centred or right; vertically (on one
// line only) top, centred or bottom.
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_BOTTOM = 0x8;
inline constexpr UINT DT_WORDBREAK = 0x10;
inline constexpr UINT DT_SINGLELINE = 0x20;
inline constexpr UINT DT_EXPANDTABS = 0x40;
inline constexpr UINT DT_NOPREFIX = 0x800;

// The two-pixel 3D edges of DrawEdge: each edge is an outer and an inner ring, raised or sunken, drawn on
// the sides asked for.
inline constexpr UINT BDR_RAISEDOUTER = 0x1;
inline constexpr UINT BDR_SUNKENOUTER = 0x2;
inline constexpr UINT BDR_RAISEDINNER = 0x4;
inline constexpr UINT BDR_SUNKENINNER = 0x8;
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr UINT BF_LEFT = 0x1;
inline constexpr UINT BF_TOP = 0x2;
inline constexpr UINT BF_RIGHT = 0x4;
inline constexpr UINT BF_BOTTOM = 0x8;
inline constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;

// DrawFrameControl: the scroll-bar arrow button, in its normal, pushed or inactive look.
inline constexpr UINT DFC_SCROLL = 3;
inline constexpr UINT DFCS_SCROLLDOWN = 0x1;
inline constexpr UINT DFCS_INACTIVE = 0x100;
inline constexpr UINT DFCS_PUSHED = 0x200;

// DrawState: an icon as it is, or embossed for a disabled control.
inline constexpr UINT DSS_NORMAL = 0x0;
inline constexpr UINT DSS_DISABLED = 0x20;

// A drawing surface with a current position, a selected pen, brush and font, and a text state. Selecting
// returns what was selected before, so the caller can put it back; a selected object must outlive its
// selection.
class CDC {
public:
    CDC() = default;
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    const CPen& GetCurrentPen() const { return *m_pen; }
    const CBrush& GetCurrentBrush() const { return *m_brush; }
    const CFont& GetCurrentFont() const { return *m_font; }

    // Each answers the previous value.
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);
    UINT SetTextAlign(UINT align);
    TextStyle GetTextStyle() const;

    // Moves the current position; answers the previous one.
    CPoint MoveTo(int x, int y);
    CPoint GetCurrentPosition() const { return m_position; }
    // A line from the current position to (x, y) with the current pen; (x, y) becomes the current position.
    BOOL LineTo(int x, int y);
    // Lines through the points in turn with the current pen; the current position is neither used nor
    // changed.
    BOOL Polyline(const CPoint* points, int count);
    // The closed outline through the points with the current pen, filled with the current brush.
    BOOL Polygon(const CPoint* points, int count);

    // The rectangle filled with the colour, without an outline; the brush stays selected.
    void FillSolidRect(const CRect& rect, COLORREF color);
    // Two one-pixel edges of the rectangle in each colour: its left and top in topLeft, its right and bottom
    // (the pixels just inside them) in bottomRight.
    void Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight);
    // Every pixel of the rectangle takes its inverse colour, so inverting twice restores the picture.
    void InvertRect(const CRect& rect);
    // UTF-8 text at (x, y) with the selected font and the text state; the current position is not used.
    BOOL TextOut(int x, int y, std::string_view text);
    // The width and height of the box TextOut draws the UTF-8 text in, with the selected font.
    CSize GetTextExtent(std::string_view text);
    // UTF-8 text placed in the rectangle by format (DT_*), with the selected font and the text colour, on a
    // box of the background colour in OPAQUE mode; the text is clipped to the rectangle. The text alignment
    // (SetTextAlign) is not used. Answers the height of the text drawn, 0 when nothing was.
    int DrawText(std::string_view text, const CRect& rect, UINT format);

    // The desktop's 3D edge around the rectangle on the sides in flags (BF_*): edge is EDGE_RAISED or
    // EDGE_SUNKEN (or one ring of either). Raised: COLOR_3DLIGHT / COLOR_3DDKSHADOW outside and
    // COLOR_BTNHIGHLIGHT / COLOR_BTNSHADOW inside (top-left / bottom-right); sunken: COLOR_BTNSHADOW /
    // COLOR_BTNHIGHLIGHT outside and COLOR_3DDKSHADOW / COLOR_3DLIGHT inside.
    BOOL DrawEdge(const CRect& rect, UINT edge, UINT flags);
    // The focus frame: every other pixel of the rectangle's one-pixel border inverted, from its top-left
    // corner on, so that drawing it twice removes it.
    void DrawFocusRect(const CRect& rect);
    // A control's part drawn as the desktop draws it; only DFC_SCROLL with DFCS_SCROLLDOWN (a scroll-bar
    // down arrow button), with DFCS_PUSHED or DFCS_INACTIVE, is known. FALSE for anything else.
    BOOL DrawFrameControl(const CRect& rect, UINT type, UINT state);
    // The icon with its top-left corner at "at", stretched to size (its own size when size is empty);
    // DSS_DISABLED draws it embossed: its shape in COLOR_BTNHIGHLIGHT one pixel right and down, and in
    // COLOR_BTNSHADOW over it. FALSE for a null or unreadable icon.
    BOOL DrawState(CPoint at, CSize size, HICON icon, UINT flags);
    // The polygon's inside, by the alternate (even-odd) rule, filled with the brush and no outline.
    BOOL FillPolygonRegion(const CPoint* points, int count, const CBrush& brush);

protected:
    // Called before the pen or the brush changes, so that a surface that gathers lines can draw them first.
    virtual void OnSelectionChanging() {}
    virtual void DrawMoveTo(CPoint to) = 0;
    virtual void DrawLineTo(CPoint from, CPoint to) = 0;
    virtual void DrawPolyline(const CPoint* points, int count) = 0;
    virtual void DrawPolygon(const CPoint* points, int count) = 0;
    // Called only with a rectangle that is not empty, and a text that is not.
    virtual void DrawFilledRect(const CRect& rect, COLORREF color) = 0;
    // Draw3dRect's edges: by default four fills one unit wide, which a surface that maps its units onto a
    // finer device draws one device pixel wide instead, as it draws one-pixel lines.
    virtual void DrawFrameEdges(const CRect& rect, COLORREF topLeft, COLORREF bottomRight);
    virtual void DrawInvertedRect(const CRect& rect) = 0;
    virtual void DrawTextAt(CPoint at, std::string_view text, const TextStyle& style) = 0;
    virtual CSize MeasureText(std::string_view text, const CFont& font) = 0;
    // Called only with a rectangle and a text that are not empty; answers the height of the text drawn.
    virtual int DrawTextInRect(const CRect& rect, std::string_view text, UINT format,
                               const TextStyle& style) = 0;
    // Called only with a readable icon and a rectangle that is not empty: the icon stretched over it, its
    // pixels blended by their alpha.
    virtual void DrawImage(const CRect& rect, const IconImage& icon) = 0;

private:
    CPen m_stockPen{PS_SOLID, 1, RGB(0, 0, 0)};
    CBrush m_stockBrush{RGB(255, 255, 255)};
    CPen* m_pen = &m_stockPen;
    CBrush* m_brush = &m_stockBrush;
    CFont m_stockFont;
    CFont* m_font = &m_stockFont;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_backgroundColor = RGB(255, 255, 255);
    int m_backgroundMode = OPAQUE;
    UINT m_textAlign = TA_LEFT | TA_TOP;
    CPoint m_position;
};
