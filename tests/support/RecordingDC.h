#pragma once

// A drawing surface that keeps what is drawn: every call with its exact vertices and the pen and brush it was
// drawn with, and the strokes (a MoveTo and the LineTo calls that follow it) for tests of curve geometry.

#include "platform/core/DeviceContext.h"

#include <string>
#include <vector>

namespace testsupport {

struct DrawCall {
    enum Kind { MoveTo, LineTo, Polyline, Polygon, FillRect, InvertRect, Text, BoxedText, Image } kind;
    // MoveTo: the target; LineTo: from and to; Polyline/Polygon: all vertices; Text: the reference point.
    std::vector<CPoint> points{};
    CPen pen{};
    CBrush brush{};
    CRect rect{};          // FillRect, InvertRect, BoxedText, Image
    COLORREF color = 0;    // FillRect
    std::string text{};    // Text, BoxedText
    TextStyle textStyle{}; // Text, BoxedText
    UINT format = 0;       // BoxedText: the DT_* placement
    IconImage image{};     // Image: the picture drawn
};

// A line drawn from a MoveTo through the LineTo calls after it, with the pen of its first LineTo.
struct Stroke {
    std::vector<CPoint> points;
    CPen pen;
};

class RecordingDC : public CDC {
public:
    const std::vector<DrawCall>& Calls() const { return m_calls; }
    std::vector<Stroke> Strokes() const;
    // Every LineTo target in order, whatever stroke it belongs to.
    std::vector<CPoint> LineTargets() const;
    // The calls of one kind, in order.
    std::vector<DrawCall> CallsOf(DrawCall::Kind kind) const;
    void Clear() { m_calls.clear(); }

protected:
    void DrawMoveTo(CPoint to) override;
    void DrawLineTo(CPoint from, CPoint to) override;
    void DrawPolyline(const CPoint* points, int count) override;
    void DrawPolygon(const CPoint* points, int count) override;
    void DrawFilledRect(const CRect& rect, COLORREF color) override;
    void DrawInvertedRect(const CRect& rect) override;
    void DrawTextAt(CPoint at, std::string_view text, const TextStyle& style) override;
    // A fixed rule, so that tests know the extent without a font engine: each character (UTF-8 code point)
    // is half the font's height wide, and the text is the font's height tall.
    CSize MeasureText(std::string_view text, const CFont& font) override;
    int DrawTextInRect(const CRect& rect, std::string_view text, UINT format,
                       const TextStyle& style) override;
    void DrawImage(const CRect& rect, const IconImage& icon) override;

private:
    std::vector<DrawCall> m_calls;
};

} // namespace testsupport
