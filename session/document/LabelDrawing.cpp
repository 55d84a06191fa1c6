// How a label draws itself: its line across the plot, its flag on the plot's bottom edge, and the value boxes
// of the channels bound to it.

#include "session/document/Label.h"

#include "platform/core/DeviceContext.h"
#include "platform/core/SystemColors.h"
#include "platform/core/TextFormat.h"
#include "session/samples/SampleIndex.h"
#include "session/samples/SessionData.h"

#include <algorithm>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kValueFontHeight = 15;
constexpr char kValueFontFace[] = "Times New Roman";

// A label far outside the range, drawn anyway, or a box dragged far away still lands on a pixel the
// surface can take; such a pixel is off the plot either way.
int ToPixel(double coordinate) {
    constexpr double kFarOff = 1e9;
    return static_cast<int>(std::clamp(coordinate, -kFarOff, kFarOff));
}

CFont ValueFont() {
    CFont font;
    font.CreateFont(kValueFontHeight, 0, FW_NORMAL, kValueFontFace);
    return font;
}

// Selects a pen for the life of the scope, then puts the previous one back.
class PenScope {
public:
    PenScope(CDC& dc, COLORREF color)
        : m_dc(dc), m_pen(PS_SOLID, 1, color), m_previous(dc.SelectObject(&m_pen)) {}
    ~PenScope() { m_dc.SelectObject(m_previous); }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;
    void Change(COLORREF color) {
        m_dc.SelectObject(m_previous);
        m_pen.CreatePen(PS_SOLID, 1, color);
        m_dc.SelectObject(&m_pen);
    }

private:
    CDC& m_dc;
    CPen m_pen;
    CPen* m_previous;
};

// Selects the value boxes' font, alignment and a text colour for the life of the scope.
class ValueTextScope {
public:
    explicit ValueTextScope(CDC& dc)
        : m_dc(dc), m_font(ValueFont()), m_previousFont(dc.SelectObject(&m_font)),
          m_previousAlign(dc.SetTextAlign(TA_BOTTOM | TA_CENTER)), m_previousColor(dc.SetTextColor(kBlack)) {}
    ~ValueTextScope() {
        m_dc.SetTextColor(m_previousColor);
        m_dc.SetTextAlign(m_previousAlign);
        m_dc.SelectObject(m_previousFont);
    }
    ValueTextScope(const ValueTextScope&) = delete;
    ValueTextScope& operator=(const ValueTextScope&) = delete;

private:
    CDC& m_dc;
    CFont m_font;
    CFont* m_previousFont;
    UINT m_previousAlign;
    COLORREF m_previousColor;
};

} // namespace

std::optional<int> CLabel::PlotX(int left, int right, double first, double last, BOOL drawAnyway) const {
    const double width = static_cast<double>(right) - left;
    const double span = last - first;
    if (!m_session || !(width > 0) || !(span > 0))
        return std::nullopt;
    const double slack = span / 10;
    if (!drawAnyway && !(first - slack <= m_position && m_position <= last + slack))
        return std::nullopt;
    return ToPixel(left + (m_position - first) * width / span);
}

void CLabel::DrawLine(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                      BOOL drawAnyway, CurveInk ink) const {
    const std::optional<int> x = PlotX(left, right, first, last, drawAnyway);
    if (!dc || !x)
        return;
    const PenScope pen(*dc, ink.ColorOf(m_color));
    dc->MoveTo(*x, bottom);
    dc->LineTo(*x, top);
}

// A small raised triangle standing on the plot's bottom edge, in the desktop's button colours.
void CLabel::DrawFlag(CDC* dc, int left, int /*top*/, int right, int bottom, double first, double last,
                      BOOL drawAnyway, CurveInk ink) {
    if (!dc)
        return;
    const std::optional<int> plotX = PlotX(left, right, first, last, drawAnyway);
    if (!plotX) {
        // Nothing of the flag shows: the place where an earlier paint drew it is no longer the label's.
        m_flagRect = CRect{};
        return;
    }
    const int x = *plotX;
    const auto colorOf = [ink](COLORREF color) { return ink.ColorOf(color); };
    const COLORREF face = colorOf(GetSysColor(COLOR_BTNFACE));
    const COLORREF shadow = colorOf(GetSysColor(COLOR_BTNSHADOW));
    const COLORREF light = colorOf(kWhite);

    PenScope pen(*dc, face);
    CBrush brush(face);
    CBrush* previousBrush = dc->SelectObject(&brush);
    const CPoint triangle[] = {{x - 9, bottom}, {x + 9, bottom}, {x, bottom - 12}};
    dc->Polygon(triangle, 3);
    dc->SelectObject(previousBrush);

    pen.Change(light);
    dc->MoveTo(x - 8, bottom);
    dc->LineTo(x, bottom - 10);
    pen.Change(shadow);
    dc->LineTo(x + 8, bottom);
    pen.Change(light);
    dc->MoveTo(x - 7, bottom);
    dc->LineTo(x, bottom - 9);
    dc->LineTo(x + 7, bottom);
    pen.Change(kBlack);
    dc->MoveTo(x - 9, bottom - 1);
    dc->LineTo(x + 9, bottom - 1);
    pen.Change(shadow);
    dc->MoveTo(x - 8, bottom - 2);
    dc->LineTo(x + 8, bottom - 2);

    m_flagRect = CRect{x - 8, bottom - 10, x + 8, bottom};
}

int CLabel::CodeAtLabel(int channel) {
    const std::int64_t sample = SampleIndexOf(m_position);
    if (m_codesSession != m_session || m_codesSample != sample) {
        m_codesSession = m_session;
        m_codesSample = sample;
        m_codeRead.fill(false);
    }
    if (!m_codeRead[channel]) {
        m_codes[channel] = m_session->GetChannelCode(channel, m_position);
        m_codeRead[channel] = true;
    }
    return m_codes[channel];
}

void CLabel::DrawValueText(CDC& dc, int x, int channel, CurveInk ink) {
    dc.SetTextColor(ink.ColorOf(m_session->GetChannelColor(channel)));
    const double value = m_session->GetChannelValueOfCode(channel, m_position, CodeAtLabel(channel));
    const std::string text = FormatCText("%s: %0.4f", m_session->GetChannelName(channel).c_str(), value);
    const double y = m_valueY[channel];
    dc.TextOut(x, ToPixel(y), text);
    const CSize extent = dc.GetTextExtent(text);
    const int half = extent.cx / 2;
    m_valueRect[channel] = CRect{x - half, ToPixel(y - extent.cy), x + half, ToPixel(y)};
}

void CLabel::DrawValueBox(CDC* dc, int left, int /*top*/, int right, int /*bottom*/, int channel,
                          double first, double last, BOOL drawAnyway, CurveInk ink) {
    if (!dc || !IsChannel(channel))
        return;
    const std::optional<int> x = PlotX(left, right, first, last, drawAnyway);
    if (!x || !m_channel[channel]) {
        m_valueRect[channel] = CRect{};
        return;
    }
    const ValueTextScope textScope(*dc);
    DrawValueText(*dc, *x, channel, ink);
}

void CLabel::DrawValueBoxes(CDC* dc, int left, int /*top*/, int right, int /*bottom*/, double first,
                            double last, BOOL drawAnyway, CurveInk ink) {
    if (!dc)
        return;
    const std::optional<int> x = PlotX(left, right, first, last, drawAnyway);
    if (!x) {
        m_valueRect.fill(CRect{});
        return;
    }
    const ValueTextScope textScope(*dc);
    for (int channel = 0; channel < kLabelChannels; ++channel) {
        if (m_channel[channel])
            DrawValueText(*dc, *x, channel, ink);
        else
            m_valueRect[channel] = CRect{};
    }
}

// Drawn edge by edge round the box: top, right, bottom, left.
void CLabel::DrawValueFrame(CDC* dc, int left, int /*top*/, int right, int /*bottom*/, int channel,
                            double first, double last, BOOL drawAnyway, CurveInk ink) const {
    if (!dc || !GetChannel(channel) || !PlotX(left, right, first, last, drawAnyway))
        return;
    const CRect box = m_valueRect[channel];
    const PenScope pen(*dc, ink.ColorOf(m_session->GetChannelColor(channel)));
    dc->MoveTo(box.left, box.top);
    dc->LineTo(box.right, box.top);
    dc->LineTo(box.right, box.bottom);
    dc->LineTo(box.left, box.bottom);
    dc->LineTo(box.left, box.top);
}
