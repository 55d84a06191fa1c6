#include "session/samples/GraphRulers.h"

#include "platform/core/TextFormat.h"
#include "platform/core/TimeText.h"

#include "session/settings/ProgramGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// The ruler text: 12-pixel Times New Roman, centred on its reference point with its top there.
constexpr int kRulerFontHeight = 12;
constexpr const char* kRulerFontFace = "Times New Roman";
constexpr int kUpwardsEscapement = 900;
constexpr COLORREF kCrosshairColor = RGB(255, 0, 0);

// Major positions of a span number about twenty at most and minor ones ten times that; in a range far from
// time zero the rounding of the times can stretch those counts a little. The limit only keeps their
// conversions to int defined.
constexpr double kMarkIndexLimit = 4096;

// The largest count of microseconds (a major period, a labelled time) taken into a 64-bit integer, with room
// to spare.
constexpr double kMicrosecondLimit = 0x1p62;

// A pixel coordinate from a computed position, truncated toward zero. A far position (a time well outside
// the span, a zero line far off the plot) is brought within reach in double space first, so that it never
// overflows an integer and its line still leaves the area in the right direction.
int PixelAt(double position) {
    constexpr double kFar = 1 << 22;
    return static_cast<int>(std::clamp(position, -kFar, kFar));
}

int MarkIndex(double index) {
    return static_cast<int>(std::clamp(index, -kMarkIndexLimit, kMarkIndexLimit));
}

// The number of division lines on a side of the zero line holding the given number of divisions, capped at
// the area's height plus one: divisions of at least a pixel never reach the cap.
int DivisionLines(double divisions, double height) {
    return static_cast<int>(std::clamp(std::trunc(divisions) + 1, 0.0, height + 1));
}

// The decimal digit x 10^exponent as the double nearest to it: powers of ten up to 10^22 are exact, and a
// single correctly rounded multiplication or division by one rounds the decimal itself, so the members
// compare with a span exactly as the decimal numbers do.
double Decimal(int digit, int exponent) {
    double power = 1;
    for (int i = 0; i < std::abs(exponent); ++i)
        power *= 10;
    return exponent < 0 ? digit / power : digit * power;
}

// The three labels of a major position: its local date and time of day, which read the same in every locale,
// and the milliseconds and microseconds within its second.
struct TimeLabels {
    std::string date;
    std::string timeOfDay;
    std::string fraction;
};

TimeLabels LabelsOf(double time) {
    const auto micros =
        static_cast<std::int64_t>(std::clamp(std::trunc(time), -kMicrosecondLimit, kMicrosecondLimit));
    const std::int64_t seconds = micros / 1'000'000;
    const std::int64_t withinSecond = micros - seconds * 1'000'000;
    const auto millis = static_cast<int>(withinSecond / 1000);
    const auto remainingMicros = static_cast<int>(withinSecond - millis * 1000);

    TimeLabels labels;
    labels.fraction = FormatText("%d:%d", millis, remainingMicros);
    const auto when = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&when, &local)) {
        labels.date = FormatTime("%d/%m/%y", local);
        labels.timeOfDay = FormatTime("%X", local);
    }
    return labels;
}

std::string CaptionOf(std::string_view name, std::string_view unit, BOOL physical) {
    std::string caption(name);
    if (!physical)
        caption += ", %";
    else if (!unit.empty())
        caption.append(", ").append(unit);
    return caption;
}

// A one-pixel pen selected for the life of the object, and the previous one put back after.
class SelectedPen {
public:
    SelectedPen(CDC& dc, int style, COLORREF color)
        : m_dc(dc), m_pen(style, 1, color), m_previous(dc.SelectObject(&m_pen)) {}
    ~SelectedPen() { m_dc.SelectObject(m_previous); }
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;

private:
    CDC& m_dc;
    CPen m_pen;
    CPen* m_previous;
};

// The ruler font, text colour and alignment for the life of the object, and the previous ones put back
// after. The text background belongs to the caller.
class RulerTextState {
public:
    RulerTextState(CDC& dc, int escapement, COLORREF color) : m_dc(dc) {
        m_font.CreateFont(kRulerFontHeight, escapement, FW_NORMAL, kRulerFontFace);
        m_previousFont = dc.SelectObject(&m_font);
        m_previousColor = dc.SetTextColor(color);
        m_previousAlign = dc.SetTextAlign(TA_CENTER | TA_TOP);
    }
    ~RulerTextState() {
        m_dc.SetTextAlign(m_previousAlign);
        m_dc.SetTextColor(m_previousColor);
        m_dc.SelectObject(m_previousFont);
    }
    RulerTextState(const RulerTextState&) = delete;
    RulerTextState& operator=(const RulerTextState&) = delete;

private:
    CDC& m_dc;
    CFont m_font;
    CFont* m_previousFont = nullptr;
    COLORREF m_previousColor = 0;
    UINT m_previousAlign = 0;
};

// The labels along a ruler, each centred on its mark: a label is drawn only where it lies whole within the
// band, which the other ruler's band and the window's edge would otherwise cut, and clear of the label drawn
// before it, so that close marks do not run their values into one another. Their marks are drawn all the
// same.
class LabelRow {
public:
    LabelRow(int bandStart, int bandEnd) : m_start(bandStart), m_end(bandEnd) {}

    // Whether a label of that length centred on the position has its room; if so, the room is taken.
    bool Take(int centre, int length) {
        // Half the length either way, rounded up: a text centred on a point may lie a pixel further to
        // either side, depending on the way it runs.
        const int half = (length + 1) / 2;
        const int from = centre - half;
        const int to = centre + half;
        const bool clear = !m_taken || from >= m_takenTo + kLabelGap || to <= m_takenFrom - kLabelGap;
        if (from < m_start || to > m_end || !clear)
            return false;
        m_taken = true;
        m_takenFrom = from;
        m_takenTo = to;
        return true;
    }

private:
    // The least room between two labels, a third of the ruler font's height, so that two values never read
    // as one.
    static constexpr int kLabelGap = kRulerFontHeight / 3;

    int m_start;
    int m_end;
    bool m_taken = false;
    int m_takenFrom = 0;
    int m_takenTo = 0;
};

void Line(CDC& dc, int fromX, int fromY, int toX, int toY) {
    dc.MoveTo(fromX, fromY);
    dc.LineTo(toX, toY);
}

// Ticks hanging up from the band's bottom edge at every minor position. Counted from the first major
// position, every tenth minor position is a major one and every fifth between them a period's middle.
void DrawTimeTicks(CDC& dc, const CRect& band, const TimeDivision& division) {
    const double minor = division.minorPeriod;
    const int first = MarkIndex(std::ceil((division.startTime - division.firstMajor) / minor));
    const int last = MarkIndex(std::floor((division.endTime - division.firstMajor) / minor));
    for (int index = first; index <= last; ++index) {
        const int x = division.XOf(division.firstMajor + index * minor, band);
        const int length = index % 10 == 0 ? 10 : (index % 5 == 0 ? 7 : 5);
        Line(dc, x, band.bottom, x, band.bottom - length);
    }
}

// The three labels of a major position stand together, as wide as the widest of them.
void DrawTimeLabels(CDC& dc, const CRect& band, const TimeDivision& division) {
    LabelRow row(band.left, band.right);
    for (int index = 0, count = division.MajorCount(); index < count; ++index) {
        const double time = division.MajorAt(index);
        const int x = division.XOf(time, band);
        const TimeLabels labels = LabelsOf(time);
        const int width = std::max({dc.GetTextExtent(labels.date).cx, dc.GetTextExtent(labels.timeOfDay).cx,
                                    dc.GetTextExtent(labels.fraction).cx});
        if (!row.Take(x, width))
            continue;
        dc.TextOut(x, band.bottom - 40, labels.date);
        dc.TextOut(x, band.bottom - 30, labels.timeOfDay);
        dc.TextOut(x, band.bottom - 20, labels.fraction);
    }
}

// The divisions on one side of the zero line, each with nine minor ticks (the middle one longer) between it
// and the one before; direction -1 goes up with positive values, +1 down with negative ones. The labels run
// on from the zero line's, along the row of the band's labels.
void DrawValueSide(CDC& dc, int right, const ValueDivision& division, int lines, int direction,
                   LabelRow row) {
    const double zeroY = division.zeroY;
    const double pixels = division.pixelsPerDivision;
    for (int i = 1; i <= lines; ++i) {
        for (int k = 1; k <= 9; ++k) {
            const int y = PixelAt(zeroY + direction * (i - 1) * pixels + direction * k * pixels / 10);
            Line(dc, right - (k == 5 ? 5 : 3), y, right, y);
        }
        const int y = PixelAt(zeroY + direction * i * pixels);
        Line(dc, right - 10, y, right, y);
        const double value = -direction * i * division.step;
        const std::string label = FormatText(division.wholeLabels ? "%.0f" : "%0.2f", value);
        // The text runs upwards: its length lies along the band.
        if (row.Take(y, dc.GetTextExtent(label).cx))
            dc.TextOut(right - 20, y, label);
    }
}

void DrawValueDivisions(CDC& dc, const CRect& band, const ValueDivision& division) {
    const int zeroY = PixelAt(division.zeroY);
    Line(dc, band.right - 10, zeroY, band.right, zeroY);
    LabelRow row(band.top, band.bottom);
    const std::string zero = FormatText("%d", 0);
    if (row.Take(zeroY, dc.GetTextExtent(zero).cx))
        dc.TextOut(band.right - 10, zeroY, zero);
    DrawValueSide(dc, band.right, division, division.linesAbove, -1, row);
    DrawValueSide(dc, band.right, division, division.linesBelow, +1, row);
}

void DrawHorizontalLine(CDC& dc, const CRect& plot, double y) {
    const int row = PixelAt(y);
    Line(dc, plot.left, row, plot.right, row);
}

} // namespace

CRect PlotRectOf(const CRect& client) {
    return {client.left + kValueRulerWidth, client.top + kTimeRulerHeight, client.right, client.bottom};
}

CRect TimeRulerRectOf(const CRect& client) {
    return {client.left + kValueRulerWidth, client.top, client.right, client.top + kTimeRulerHeight};
}

CRect ValueRulerRectOf(const CRect& client) {
    return {client.left, client.top + kTimeRulerHeight, client.left + kValueRulerWidth, client.bottom};
}

CRect RulerCornerRectOf(const CRect& client) {
    return {client.left, client.top, client.left + kValueRulerWidth, client.top + kTimeRulerHeight};
}

double RulerStep(double span) {
    for (int exponent = -2; exponent <= 6; ++exponent)
        for (int digit = 1; digit <= 9; ++digit)
            if (Decimal(digit, exponent) >= span)
                return Decimal(digit, exponent - 1);
    return 1'000'000;
}

int TimeDivision::MajorCount() const {
    if (!HasMarks())
        return 0;
    const double count = std::floor((endTime - firstMajor) / static_cast<double>(majorPeriod)) + 1;
    return static_cast<int>(std::clamp(count, 0.0, kMarkIndexLimit));
}

int TimeDivision::XOf(double time, const CRect& rect) const {
    return PixelAt(rect.left + rect.Width() * (time - startTime) / span);
}

TimeDivision DivideTime(double startTime, double endTime) {
    TimeDivision division{.startTime = startTime, .endTime = endTime, .span = endTime - startTime};
    // Under 10 microseconds the major period truncates to 0; a span a count of microseconds cannot hold (or
    // one that is not a number) has no period either, and so no marks.
    const double period = std::trunc(division.span / 10);
    if (!(period >= 1 && period <= kMicrosecondLimit))
        return division;
    division.majorPeriod = static_cast<std::int64_t>(period);
    division.minorPeriod = period / 10;
    division.firstMajor = (std::trunc(startTime / period) + 1) * period;
    return division;
}

ValueDivision DivideValues(const CRect& area, double ky, double kSeek, double nominal, BOOL physical) {
    ValueDivision division;
    if (!(std::abs(ky) >= 0.01))
        return division;
    const double height = area.Height();
    const double span = std::abs(physical ? 2 * nominal / ky : 200 / ky);
    const double zeroOffset = height * kSeek;
    const double spanAbove = span * zeroOffset / height;
    const double spanBelow = span * (height - zeroOffset) / height;
    division.zeroY = area.top + zeroOffset;
    division.step = RulerStep(span);
    division.divisionsAbove = spanAbove / division.step;
    division.divisionsBelow = spanBelow / division.step;
    const double divisions = division.divisionsAbove + division.divisionsBelow;
    division.pixelsPerDivision = divisions == 0 ? 0 : height / divisions;
    // A nominal value or KSeek that is not a number, or a span too large for a double, has no scale to mark.
    division.valid = std::isfinite(division.zeroY) && std::isfinite(division.divisionsAbove) &&
                     std::isfinite(division.divisionsBelow) && std::isfinite(division.pixelsPerDivision);
    if (division.valid) {
        division.linesAbove = DivisionLines(division.divisionsAbove, height);
        division.linesBelow = DivisionLines(division.divisionsBelow, height);
    }
    return division;
}

ValueDivision DividePictureValues(const CRect& area, double ky, double kSeek, double nominal, BOOL physical) {
    ValueDivision division;
    division.wholeLabels = true;
    if (ky == 0)
        return division;
    const double height = area.Height();
    const double span = std::abs(physical ? 2 * nominal / ky : 200 / ky);
    const double zeroOffset = height * kSeek;
    division.zeroY = area.top + zeroOffset;
    division.valid = std::isfinite(span) && std::isfinite(division.zeroY);
    division.step = std::trunc(span / 10);
    if (!division.valid || division.step == 0)
        return division;
    division.divisionsAbove = span * zeroOffset / height / division.step;
    division.divisionsBelow = span * (height - zeroOffset) / height / division.step;
    division.pixelsPerDivision = height * division.step / span;
    division.valid = std::isfinite(division.divisionsAbove) && std::isfinite(division.divisionsBelow) &&
                     std::isfinite(division.pixelsPerDivision);
    if (division.valid) {
        division.linesAbove = DivisionLines(division.divisionsAbove, height);
        division.linesBelow = DivisionLines(division.divisionsBelow, height);
    }
    return division;
}

void DrawTimeGrid(CDC* dc, const CRect& plot, COLORREF color, double startTime, double endTime) {
    if (!dc || plot.IsRectEmpty())
        return;
    const TimeDivision division = DivideTime(startTime, endTime);
    const SelectedPen pen(*dc, g_nScaleStyle, color);
    for (int index = 0, count = division.MajorCount(); index < count; ++index) {
        const int x = division.XOf(division.MajorAt(index), plot);
        Line(*dc, x, plot.top, x, plot.bottom);
    }
}

void DrawValueGrid(CDC* dc, const CRect& plot, COLORREF color, double ky, double kSeek, double nominal,
                   BOOL physical) {
    if (!dc || plot.IsRectEmpty())
        return;
    DrawValueGrid(dc, plot, color, DivideValues(plot, ky, kSeek, nominal, physical));
}

void DrawValueGrid(CDC* dc, const CRect& plot, COLORREF color, const ValueDivision& division) {
    if (!dc || plot.IsRectEmpty() || !division.valid)
        return;
    const SelectedPen pen(*dc, g_nScaleStyle, color);
    DrawHorizontalLine(*dc, plot, division.zeroY);
    for (int i = 1; i <= division.linesAbove; ++i)
        DrawHorizontalLine(*dc, plot, division.zeroY - i * division.pixelsPerDivision);
    for (int i = 1; i <= division.linesBelow; ++i)
        DrawHorizontalLine(*dc, plot, division.zeroY + i * division.pixelsPerDivision);
}

void DrawTimeRuler(CDC* dc, const CRect& band, int cursorX, int /*cursorY*/, COLORREF background,
                   COLORREF text, double startTime, double endTime) {
    if (!dc || band.IsRectEmpty())
        return;
    dc->FillSolidRect(band, background);
    const RulerTextState textState(*dc, 0, text);
    const TimeDivision division = DivideTime(startTime, endTime);
    {
        const SelectedPen pen(*dc, PS_SOLID, text);
        Line(*dc, band.left, band.bottom, band.right, band.bottom);
        if (!division.HasMarks())
            return;
        DrawTimeTicks(*dc, band, division);
        DrawTimeLabels(*dc, band, division);
    }
    const SelectedPen crosshair(*dc, PS_DOT, kCrosshairColor);
    Line(*dc, cursorX, band.top, cursorX, band.bottom);
}

void DrawValueRuler(CDC* dc, const CRect& band, int /*cursorX*/, int cursorY, COLORREF background,
                    COLORREF text, double ky, double kSeek, double nominal, std::string_view name,
                    std::string_view unit, BOOL physical) {
    DrawValueRuler(dc, band, cursorY, background, text, DivideValues(band, ky, kSeek, nominal, physical),
                   name, unit, physical);
}

void DrawValueRuler(CDC* dc, const CRect& band, int cursorY, COLORREF background, COLORREF text,
                    const ValueDivision& division, std::string_view name, std::string_view unit,
                    BOOL physical) {
    if (!dc || band.IsRectEmpty())
        return;
    dc->FillSolidRect(band, background);
    const RulerTextState textState(*dc, kUpwardsEscapement, text);
    {
        const SelectedPen pen(*dc, PS_SOLID, text);
        Line(*dc, band.right, band.top, band.right, band.bottom);
        if (division.valid)
            DrawValueDivisions(*dc, band, division);
    }
    if (division.valid) {
        const SelectedPen crosshair(*dc, PS_DOT, kCrosshairColor);
        Line(*dc, band.left, cursorY, band.right, cursorY);
    }
    if (!name.empty())
        dc->TextOut(band.right - 40, band.bottom - 100, CaptionOf(name, unit, physical));
}

void FillRectWithColor(CDC* dc, const CRect& rect, COLORREF color) {
    if (!dc || rect.IsRectEmpty())
        return;
    dc->FillSolidRect(rect, color);
}

void DrawFocusFrame(CDC* dc, const CRect& rect, COLORREF color) {
    if (!dc || rect.IsRectEmpty())
        return;
    dc->Draw3dRect(rect, color, color);
    dc->Draw3dRect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, color, color);
}
