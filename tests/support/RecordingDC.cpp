/*
 * Every drawing override appends one DrawCall, holding the pen and brush current at that moment,
 * to a single ordered list. The query methods filter or regroup that list. Strokes rebuilds lines
 * from runs of MoveTo and LineTo. Text is measured by a fixed rule rather than by a font.
 */
#include "tests/support/RecordingDC.h"

#include <algorithm>

namespace testsupport {

std::vector<Stroke> RecordingDC::Strokes() const {
    std::vector<Stroke> strokes;
    // open marks whether the latest call continues a stroke; any other kind of call ends it.
    bool open = false;
    for (const DrawCall& call : m_calls) {
        if (call.kind == DrawCall::MoveTo) {
            strokes.push_back({{call.points[0]}, call.pen});
            open = true;
        } else if (call.kind == DrawCall::LineTo) {
            // A LineTo with no open stroke starts one at its own from point: LineTo((0,0),(5,5))
            // as the first call gives the stroke [(0,0),(5,5)].
            if (!open) {
                strokes.push_back({{call.points[0]}, call.pen});
                open = true;
            }
            // The pen of the stroke is replaced by the pen of its first LineTo, because the pen
            // may be selected after the MoveTo; later LineTo calls keep that pen even if the pen
            // has changed since.
            if (strokes.back().points.size() == 1)
                strokes.back().pen = call.pen;
            strokes.back().points.push_back(call.points[1]);
        } else {
            open = false;
        }
    }
    return strokes;
}

std::vector<CPoint> RecordingDC::LineTargets() const {
    std::vector<CPoint> targets;
    // Any Polyline or Polygon vertices are left out; only LineTo ends count.
    for (const DrawCall& call : m_calls)
        if (call.kind == DrawCall::LineTo)
            targets.push_back(call.points[1]);
    return targets;
}

void RecordingDC::DrawMoveTo(CPoint to) {
    m_calls.push_back({DrawCall::MoveTo, {to}, GetCurrentPen(), GetCurrentBrush()});
}

void RecordingDC::DrawLineTo(CPoint from, CPoint to) {
    m_calls.push_back({DrawCall::LineTo, {from, to}, GetCurrentPen(), GetCurrentBrush()});
}

void RecordingDC::DrawPolyline(const CPoint* points, int count) {
    // The vertices are copied, so the caller's array need not outlive the call.
    m_calls.push_back({DrawCall::Polyline, {points, points + count}, GetCurrentPen(), GetCurrentBrush()});
}

void RecordingDC::DrawPolygon(const CPoint* points, int count) {
    m_calls.push_back({DrawCall::Polygon, {points, points + count}, GetCurrentPen(), GetCurrentBrush()});
}

std::vector<DrawCall> RecordingDC::CallsOf(DrawCall::Kind kind) const {
    std::vector<DrawCall> calls;
    for (const DrawCall& call : m_calls)
        if (call.kind == kind)
            calls.push_back(call);
    return calls;
}

void RecordingDC::DrawFilledRect(const CRect& rect, COLORREF color) {
    m_calls.push_back({.kind = DrawCall::FillRect,
                       .pen = GetCurrentPen(),
                       .brush = GetCurrentBrush(),
                       .rect = rect,
                       .color = color});
}

void RecordingDC::DrawInvertedRect(const CRect& rect) {
    m_calls.push_back(
        {.kind = DrawCall::InvertRect, .pen = GetCurrentPen(), .brush = GetCurrentBrush(), .rect = rect});
}

CSize RecordingDC::MeasureText(std::string_view text, const CFont& font) {
    // Bytes of the form 10xxxxxx are UTF-8 continuation bytes and are not counted, so the count is
    // of code points: "é1" is three bytes but two characters.
    const auto characters = std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    });
    // Integer halving: with a font height of 20, "é1" measures 20 x 20; with a height of 15, each
    // character is 7 wide.
    return {static_cast<int>(characters) * (font.GetHeight() / 2), font.GetHeight()};
}

void RecordingDC::DrawTextAt(CPoint at, std::string_view text, const TextStyle& style) {
    m_calls.push_back({.kind = DrawCall::Text,
                       .points = {at},
                       .pen = GetCurrentPen(),
                       .brush = GetCurrentBrush(),
                       .text = std::string(text),
                       .textStyle = style});
}

// A text in a box is taken to be one line of the font's height.
int RecordingDC::DrawTextInRect(const CRect& rect, std::string_view text, UINT format,
                                const TextStyle& style) {
    // format is stored but not applied; the returned height does not depend on the rectangle or
    // the text.
    m_calls.push_back({.kind = DrawCall::BoxedText,
                       .pen = GetCurrentPen(),
                       .brush = GetCurrentBrush(),
                       .rect = rect,
                       .text = std::string(text),
                       .textStyle = style,
                       .format = format});
    return style.font.GetHeight();
}

// Filled in field by field: g++ 12 takes the braced form with the picture for a use of an uninitialised
// string.
void RecordingDC::DrawImage(const CRect& rect, const IconImage& icon) {
    DrawCall call{DrawCall::Image};
    call.pen = GetCurrentPen();
    call.brush = GetCurrentBrush();
    call.rect = rect;
    call.image = icon;
    m_calls.push_back(std::move(call));
}

} // namespace testsupport
