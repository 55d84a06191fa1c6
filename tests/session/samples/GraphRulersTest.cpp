/*
 * Tests the graph's ruler, grid, fill and focus-frame routines by drawing into a RecordingDC and
 * checking the fills, strokes and texts it records, and checks the pure dividers RulerStep,
 * DivideTime and DivideValues against tables of worked cases. The fixture fixes the process time
 * zone and the global g_nScaleStyle for each test and restores both afterwards, so local date
 * labels and the grid pen are known in advance. Small helpers pick strokes by pen, collect texts
 * in draw order and read the time ruler's ticks by column. A shared check, ExpectLabelsInRoom,
 * holds labels inside their band and clear of one another, and lets a mark go unlabelled only near
 * a band end or a labelled mark.
 */
#include "session/samples/GraphRulers.h"
#include "session/settings/ProgramGlobals.h"

#include "tests/support/RecordingDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::DrawCall;
using testsupport::RecordingDC;
using testsupport::Stroke;

// Used for spans and scale numbers that are not a number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Distinct from each other and from the colours set on the surface, so a fill or a text colour
// shows which argument it came from.
constexpr COLORREF kBackground = RGB(1, 2, 3);
// Doubles as the colour of the solid axis and tick pen, which the tests rebuild as CPen(PS_SOLID,
// 1, kText) and match by value.
constexpr COLORREF kText = RGB(200, 100, 50);
// The pen the rulers are expected to draw the cursor line with; StrokesWith compares pens by
// value, so this separate object still matches.
const CPen kCrosshairPen{PS_DOT, 1, RGB(255, 0, 0)};

// The bands and plot of a client rectangle 1060 x 440: the plot is 1000 wide and both the plot and the value
// ruler are 400 high.
const CRect kClient{0, 0, 1060, 440};
// Derived through the routines under test, so these follow their band sizes: the geometry test
// implies {60, 0, 1060, 40} for the time band.
const CRect kTimeBand = TimeRulerRectOf(kClient);
// By the same rule this is {0, 40, 60, 440}, 400 high.
const CRect kValueBand = ValueRulerRectOf(kClient);
// By the same rule this is {60, 40, 1060, 440}, so one pixel of plot width covers a thousandth of
// the time span.
const CRect kPlot = PlotRectOf(kClient);

// 2024-03-15 09:00:00.250000 UTC: 12:00:00.250000 in the zone three hours east that the time tests use.
constexpr double kNoonAndAQuarter = 1'710'493'200'250'000.0;

// Pens are compared with operator==, so a pen built here with the same style, width and colour
// counts as the drawn one.
std::vector<Stroke> StrokesWith(const RecordingDC& dc, const CPen& pen) {
    std::vector<Stroke> found;
    for (const Stroke& stroke : dc.Strokes())
        if (stroke.pen == pen)
            found.push_back(stroke);
    // Strokes keep the order the routine drew them in, which the grid tests rely on.
    return found;
}

// Texts come back in draw order, so a test can compare a whole caption sequence.
std::vector<std::string> TextsOf(const RecordingDC& dc) {
    std::vector<std::string> texts;
    for (const DrawCall& call : dc.CallsOf(DrawCall::Text))
        texts.push_back(call.text);
    return texts;
}

// The ticks of the time ruler: column -> length of the solid vertical strokes hanging from the bottom edge.
std::map<int, int> TimeTicks(const RecordingDC& dc, const CRect& band) {
    std::map<int, int> ticks;
    // Only vertical strokes whose first point lies on the band's bottom edge count; the length is
    // bottom minus the other end's y, e.g. a stroke from 40 up to 30 reads as 10, and a later
    // stroke in the same column overwrites an earlier one.
    for (const Stroke& stroke : StrokesWith(dc, CPen(PS_SOLID, 1, kText)))
        if (stroke.points[0].x == stroke.points[1].x && stroke.points[0].y == band.bottom)
            ticks[stroke.points[0].x] = band.bottom - stroke.points[1].y;
    return ticks;
}

// A decimal number d x 10^e read from its text, so it is the double nearest the decimal.
double DecimalOf(int digit, int exponent) {
    // Parsing "3e-2" gives the double nearest 0.03, which a product such as 3 * 0.01 may miss by
    // rounding, so the expected values match the series exactly.
    return std::stod(std::to_string(digit) + "e" + std::to_string(exponent));
}

// Each test runs in a fixed zone three hours east of UTC, so that local dates and times are known and differ
// from UTC ones, and restores the zone of the process after.
class GraphRulersTest : public ::testing::Test {
protected:
    // The value is copied into a string because setenv may overwrite the storage getenv returned.
    void SetUp() override {
        if (const char* zone = std::getenv("TZ"))
            m_savedZone = zone;
        // In POSIX TZ syntax the offset sign is reversed, so "-3" puts local time three hours
        // ahead of UTC.
        setenv("TZ", "XYZ-3", 1);
        // tzset makes the C library reread TZ; without it the new zone might not take effect for
        // local time conversion.
        tzset();
        // The grid tests expect the grid pen in the global scale style, so it is pinned to
        // PS_DASHDOT here, matching m_gridPen.
        m_savedScaleStyle = g_nScaleStyle;
        g_nScaleStyle = PS_DASHDOT;
    }
    // Restores in the reverse order of SetUp, and unsets TZ when it was unset before, so later
    // tests see the process's own zone.
    void TearDown() override {
        g_nScaleStyle = m_savedScaleStyle;
        if (m_savedZone)
            setenv("TZ", m_savedZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // The pen every grid stroke is expected to use: the scale style set in SetUp, width 1, the
    // text colour passed to the grid routines.
    const CPen m_gridPen{PS_DASHDOT, 1, kText};

private:
    // Empty when TZ was not set at SetUp.
    std::optional<std::string> m_savedZone;
    int m_savedScaleStyle = 0;
};

TEST(GraphRulersGeometryTest, ThePlotLeavesA60PixelBandAtTheLeftAndA40PixelBandAtTheTop) {
    // The client is offset from the origin so the bands are checked relative to its corner rather
    // than to zero.
    const CRect client{10, 20, 810, 620};
    EXPECT_EQ(PlotRectOf(client), (CRect{70, 60, 810, 620}));
    EXPECT_EQ(TimeRulerRectOf(client), (CRect{70, 20, 810, 60}));
    EXPECT_EQ(ValueRulerRectOf(client), (CRect{10, 60, 70, 620}));
    // The corner is the 60 x 40 piece left over where the two bands would meet.
    EXPECT_EQ(RulerCornerRectOf(client), (CRect{10, 20, 70, 60}));
}

TEST(GraphRulersStepTest, AnswersATenthOfTheFirstSeriesMemberNotBelowTheSpan) {
    // The series is 1, 2, ... 9 times each power of ten; e.g. 12345 reaches 20000 first, whose
    // tenth is 2000, and 0.015 reaches 0.02, giving 0.002. Spans up to 0.01, including zero and
    // negatives, floor at 0.001, and spans above 9e6, up to 1e300, cap at a million.
    const std::pair<double, double> cases[] = {
        {-5, 0.001},       {0, 0.001},     {0.001, 0.001},       {0.01, 0.001},
        {0.015, 0.002},    {0.05, 0.005},  {0.95, 0.1},          {1, 0.1},
        {7, 0.7},          {12'345, 2000}, {9'000'000, 900'000}, {9'000'001, 1'000'000},
        {1e300, 1'000'000}};
    for (const auto& [span, step] : cases) {
        SCOPED_TRACE(span);
        EXPECT_EQ(RulerStep(span), step);
    }
}

TEST(GraphRulersStepTest, EveryMemberOfTheSeriesComparesAsItsDecimalNumber) {
    // Exponents -2 to 6 cover the members from 0.01 to 9e6, the whole series between the floor and
    // the cap of the previous test.
    for (int exponent = -2; exponent <= 6; ++exponent) {
        for (int digit = 1; digit <= 9; ++digit) {
            const double member = DecimalOf(digit, exponent);
            SCOPED_TRACE(member);
            EXPECT_EQ(RulerStep(member), DecimalOf(digit, exponent - 1));
            // Just above a member the next one answers: the following digit, or 1 of the next power.
            const double next = digit < 9 ? DecimalOf(digit + 1, exponent - 1) : DecimalOf(1, exponent);
            // nextafter towards 1e308 gives the smallest double above the member; just above 0.09
            // the first member not below is 0.1, so the answer is 0.01.
            EXPECT_EQ(RulerStep(std::nextafter(member, 1e308)), next);
        }
    }
}

TEST(GraphRulersTimeDivisionTest, MajorPeriodIsATenthOfTheSpanInWholeMicroseconds) {
    // Times are in microseconds; major is the span over ten truncated to a whole count, minor a
    // tenth of the major.
    struct Case {
        double start, end;
        std::int64_t major;
        double minor, firstMajor;
        int majors;
    };
    // firstMajor is the first multiple of the major period strictly after start: 0 gives 100000
    // and 7 gives 8, while 250000 gives 300000. majors counts those multiples up to and including
    // end, e.g. 8 to 22 is 15.
    const Case cases[] = {
        {0, 1e6, 100'000, 10'000, 100'000, 10},
        {250'000, 1'250'000, 100'000, 10'000, 300'000, 10},
        {kNoonAndAQuarter, kNoonAndAQuarter + 1e6, 100'000, 10'000, kNoonAndAQuarter + 50'000, 10},
        {7, 22, 1, 0.1, 8, 15}, // S = 15 truncates to a period of 1
        {0, 55, 5, 0.5, 5, 11}, // under 100 microseconds the minor period keeps its fraction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end - c.start);
        const TimeDivision division = DivideTime(c.start, c.end);
        EXPECT_TRUE(division.HasMarks());
        EXPECT_EQ(division.span, c.end - c.start);
        EXPECT_EQ(division.majorPeriod, c.major);
        EXPECT_EQ(division.minorPeriod, c.minor);
        EXPECT_EQ(division.firstMajor, c.firstMajor);
        EXPECT_EQ(division.MajorCount(), c.majors);
    }
}

// Spans with nothing to mark: none, negative, under 10 microseconds, and too long for a count of
// microseconds or not a number.
const std::pair<double, double> kUnmarkedSpans[] = {{500, 500}, {500, 400},      {1000, 1009.9},
                                                    {0, 1e300}, {-1e308, 1e308}, {0, kNaN}};

TEST_F(GraphRulersTest, SpansWithoutAWholeMajorPeriodDrawOnlyTheBandAndItsAxis) {
    // Each unmarked span must still draw the band and its axis but no marks, labels or grid.
    for (const auto& [start, end] : kUnmarkedSpans) {
        SCOPED_TRACE(end - start);
        EXPECT_FALSE(DivideTime(start, end).HasMarks());
        EXPECT_EQ(DivideTime(start, end).MajorCount(), 0);

        RecordingDC ruler;
        // With no marks, the only stroke is the axis along the bottom edge, from 60 to 1060 at y
        // 40, so no cursor line is drawn either.
        DrawTimeRuler(&ruler, kTimeBand, 300, 20, kBackground, kText, start, end);
        ASSERT_EQ(ruler.CallsOf(DrawCall::FillRect).size(), 1u);
        EXPECT_EQ(ruler.CallsOf(DrawCall::FillRect)[0].rect, kTimeBand);
        EXPECT_EQ(ruler.CallsOf(DrawCall::FillRect)[0].color, kBackground);
        const std::vector<Stroke> strokes = ruler.Strokes();
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_EQ(strokes[0].points, (std::vector<CPoint>{{60, 40}, {1060, 40}}));
        EXPECT_EQ(strokes[0].pen, CPen(PS_SOLID, 1, kText));
        EXPECT_TRUE(ruler.CallsOf(DrawCall::Text).empty());

        RecordingDC grid;
        DrawTimeGrid(&grid, kPlot, kText, start, end);
        EXPECT_TRUE(grid.Strokes().empty());
    }
}

// Ten majors at .3 to 1.2 s past noon, three lines each: the local date at y 0, the time of day at
// y 10 and milliseconds:microseconds at y 20. At 1000 microseconds per pixel, .3 s is 50 pixels
// past the left edge 60, column 110.
TEST_F(GraphRulersTest, TimeRulerLabelsEachMajorPositionWithLocalDateTimeAndMillisecondsMicroseconds) {
    RecordingDC dc;
    // Set before drawing so the test can check that labels take the surface's background colour
    // and mode rather than the ruler's fill colour.
    dc.SetBkColor(RGB(9, 9, 9));
    dc.SetBkMode(TRANSPARENT);
    DrawTimeRuler(&dc, kTimeBand, 300, 20, kBackground, kText, kNoonAndAQuarter, kNoonAndAQuarter + 1e6);

    // Majors at .3 ... 1.2 s past noon, a tenth of the width apart from 50 pixels in; three lines each.
    const std::vector<DrawCall> texts = dc.CallsOf(DrawCall::Text);
    ASSERT_EQ(texts.size(), 30u);
    const std::pair<CPoint, std::string> expected[] = {
        {{110, 0}, "15/03/24"}, {{110, 10}, "12:00:00"}, {{110, 20}, "300:0"},     {{610, 10}, "12:00:00"},
        {{610, 20}, "800:0"},   {{1010, 0}, "15/03/24"}, {{1010, 10}, "12:00:01"}, {{1010, 20}, "200:0"}};
    for (const auto& [at, text] : expected) {
        SCOPED_TRACE(text);
        // Structured bindings are captured through init-captures, as lambdas cannot capture them
        // directly before C++20.
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&at = at, &text = text](const DrawCall& call) {
            return call.points[0] == at && call.text == text;
        }));
    }
    // Every label must use a 12-high Times New Roman font, the text colour, centred horizontally
    // on its top edge, with the surface's background settings.
    TextStyle style;
    style.font.CreateFont(12, 0, FW_NORMAL, "Times New Roman");
    style.textColor = kText;
    style.backgroundColor = RGB(9, 9, 9);
    style.backgroundMode = TRANSPARENT;
    style.align = TA_CENTER | TA_TOP;
    for (const DrawCall& text : texts)
        EXPECT_EQ(text.textStyle, style) << text.text;
}

// The minor period is 10 ms, which is 10 pixels, so ticks run from column 60 to 1060: 101 columns.
TEST_F(GraphRulersTest, TimeRulerTicksAre10AtMajorPositions7AtTheirMiddlesAnd5Elsewhere) {
    RecordingDC dc;
    DrawTimeRuler(&dc, kTimeBand, 300, 20, kBackground, kText, kNoonAndAQuarter, kNoonAndAQuarter + 1e6);

    // Every 10 ms from the left edge (.25 s, a period's middle) to the right edge (1.25 s) inclusive.
    const std::map<int, int> ticks = TimeTicks(dc, kTimeBand);
    ASSERT_EQ(ticks.size(), 101u);
    std::map<int, int> columnsOfLength;
    for (const auto& [x, length] : ticks) {
        EXPECT_EQ((x - 60) % 10, 0) << x;
        ++columnsOfLength[length];
    }
    // 10 majors at 110 to 1010, 11 period middles at 60, 160 ... 1060, and the other 80 columns,
    // 101 in all.
    EXPECT_EQ(columnsOfLength, (std::map<int, int>{{5, 80}, {7, 11}, {10, 10}}));
    EXPECT_EQ(ticks.at(60), 7);
    EXPECT_EQ(ticks.at(70), 5);
    EXPECT_EQ(ticks.at(110), 10);
    EXPECT_EQ(ticks.at(160), 7);
    EXPECT_EQ(ticks.at(1060), 7);

    const std::vector<Stroke> crosshair = StrokesWith(dc, kCrosshairPen);
    ASSERT_EQ(crosshair.size(), 1u);
    // The cursor line runs the band's full height at the cursor column 300.
    EXPECT_EQ(crosshair[0].points, (std::vector<CPoint>{{300, 0}, {300, 40}}));
}

TEST_F(GraphRulersTest, ASpanUnder100MicrosecondsGetsFractionalMinorTicksAndIsDrawn) {
    RecordingDC ruler;
    // Span 55: the major period is 5 and the minor 0.5, so 111 minor positions from 0 to 55 and 11
    // majors from 5 to 55.
    DrawTimeRuler(&ruler, kTimeBand, 300, 20, kBackground, kText, 0, 55);
    // Half-microsecond minor positions 0 ... 55, majors every 5 microseconds from 5; the last one lies on the
    // band's right edge, which would cut its labels.
    EXPECT_EQ(TimeTicks(ruler, kTimeBand).size(), 111u);
    std::vector<std::string> fractions;
    for (const DrawCall& call : ruler.CallsOf(DrawCall::Text))
        if (call.points[0].y == 20)
            fractions.push_back(call.text);
    // Ten fractions for the 11 majors, since the one at 55 on the right edge is left unlabelled.
    EXPECT_EQ(fractions, (std::vector<std::string>{"0:5", "0:10", "0:15", "0:20", "0:25", "0:30", "0:35",
                                                   "0:40", "0:45", "0:50"}));
    EXPECT_EQ(StrokesWith(ruler, kCrosshairPen).size(), 1u);

    RecordingDC grid;
    DrawTimeGrid(&grid, kPlot, kText, 0, 55);
    // The grid draws all 11 majors, including the one on the edge that the ruler leaves
    // unlabelled.
    EXPECT_EQ(grid.Strokes().size(), 11u);
}

TEST_F(GraphRulersTest, TimeGridDrawsAFullHeightLineAtEveryMajorPositionInTheGridPen) {
    RecordingDC dc;
    // The same span as the label test, so grid lines fall on the label columns, 100 pixels apart,
    // in increasing time order.
    DrawTimeGrid(&dc, kPlot, kText, kNoonAndAQuarter, kNoonAndAQuarter + 1e6);
    std::vector<int> columns;
    for (const Stroke& stroke : dc.Strokes()) {
        EXPECT_EQ(stroke.pen, m_gridPen);
        ASSERT_EQ(stroke.points.size(), 2u);
        EXPECT_EQ(stroke.points[0].y, kPlot.top);
        EXPECT_EQ(stroke.points[1].y, kPlot.bottom);
        EXPECT_EQ(stroke.points[0].x, stroke.points[1].x);
        columns.push_back(stroke.points[0].x);
    }
    EXPECT_EQ(columns, (std::vector<int>{110, 210, 310, 410, 510, 610, 710, 810, 910, 1010}));
}

TEST(GraphRulersValueDivisionTest, DividesTheScaleAboveAndBelowTheZeroLine) {
    // ky and kSeek are the scale's KY and KSeek; physical chooses the nominal or a fixed 100 for
    // percent; the rest are the expected division.
    struct Case {
        double ky, kSeek, nominal;
        BOOL physical;
        double zeroY, step, above, below, pixels;
        int linesAbove, linesBelow;
    };
    // The area is 400 high from y = 40.
    const Case cases[] = {
        {1, 0.5, 100, TRUE, 240, 20, 5, 5, 40, 6, 6},      // span 200 split evenly
        {1, 0, 100, TRUE, 40, 20, 0, 10, 40, 1, 11},       // zero line at the top
        {2, 0.25, 7, FALSE, 140, 10, 2.5, 7.5, 40, 3, 8},  // percent: span 100 whatever the nominal
        {-0.01, 0.5, 1, FALSE, 240, 2000, 5, 5, 40, 6, 6}, // the smallest KY that has a scale
        {1, 0.5, 0, TRUE, 240, 0.001, 0, 0, 0, 1, 1},      // no span at all: one division each side
        {0.01, 0.5, 1e300, TRUE, 240, 1e6, 1e296, 1e296, 2e-294, 401, 401}, // capped at the height + 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "KY " << c.ky << " KSeek " << c.kSeek << " nominal " << c.nominal);
        const ValueDivision division = DivideValues(kValueBand, c.ky, c.kSeek, c.nominal, c.physical);
        EXPECT_TRUE(division.valid);
        EXPECT_EQ(division.zeroY, c.zeroY);
        EXPECT_EQ(division.step, c.step);
        EXPECT_DOUBLE_EQ(division.divisionsAbove, c.above);
        EXPECT_DOUBLE_EQ(division.divisionsBelow, c.below);
        EXPECT_DOUBLE_EQ(division.pixelsPerDivision, c.pixels);
        EXPECT_EQ(division.linesAbove, c.linesAbove);
        EXPECT_EQ(division.linesBelow, c.linesBelow);
    }
}

TEST_F(GraphRulersTest, ValueGridDrawsTheZeroLineAndEveryDivisionInTheGridPen) {
    RecordingDC dc;
    // The first value case: zero line at 240, divisions 40 pixels apart.
    DrawValueGrid(&dc, kPlot, kText, 1, 0.5, 100, TRUE);
    std::vector<int> rows;
    for (const Stroke& stroke : dc.Strokes()) {
        EXPECT_EQ(stroke.pen, m_gridPen);
        EXPECT_EQ(stroke.points, (std::vector<CPoint>{{60, stroke.points[0].y}, {1060, stroke.points[0].y}}));
        rows.push_back(stroke.points[0].y);
    }
    // The zero line comes first, then the six lines upwards, then the six downwards; the outermost
    // at 0 and 480 lie beyond the plot because the count is floor plus one.
    EXPECT_EQ(rows, (std::vector<int>{240, 200, 160, 120, 80, 40, 0, 280, 320, 360, 400, 440, 480}));
}

TEST_F(GraphRulersTest, ValueRulerLabelsDivisionsWithTheirValuesAboveAndBelowTheZeroLine) {
    RecordingDC dc;
    // The second 300 places the cursor line at row 300, drawn across the band's width from 0 to
    // 60.
    DrawValueRuler(&dc, kValueBand, 30, 300, kBackground, kText, 1, 0.5, 100, "", "", TRUE);

    // The divisions on the band's ends and beyond it keep their ticks but not their labels, which the
    // corner and the window's edge would cut.
    std::vector<std::pair<CPoint, std::string>> labels;
    for (const DrawCall& call : dc.CallsOf(DrawCall::Text))
        labels.emplace_back(call.points[0], call.text);
    const std::vector<std::pair<CPoint, std::string>> expected = {
        {{50, 240}, "0"},      {{40, 200}, "20.00"},  {{40, 160}, "40.00"},
        {{40, 120}, "60.00"},  {{40, 80}, "80.00"},   {{40, 280}, "-20.00"},
        {{40, 320}, "-40.00"}, {{40, 360}, "-60.00"}, {{40, 400}, "-80.00"}};
    // The zero label sits at x 50, the others at x 40 with two decimals, positive above the zero
    // line and negative below, in the same order as the grid.
    EXPECT_EQ(labels, expected);
    // An escapement of 900 in tenths of a degree turns the labels to run vertically.
    EXPECT_EQ(dc.CallsOf(DrawCall::Text)[0].textStyle.font.GetEscapement(), 900);

    // The axis, the zero tick, and per division nine minor ticks (the middle one 5 long, the others 3) and a
    // 10-pixel tick.
    const std::vector<Stroke> solid = StrokesWith(dc, CPen(PS_SOLID, 1, kText));
    // The axis, the zero tick and 10 ticks for each of the 6 + 6 divisions.
    ASSERT_EQ(solid.size(), 1u + 1u + 12u * 10u);
    EXPECT_EQ(solid[0].points, (std::vector<CPoint>{{60, 40}, {60, 440}}));
    std::vector<std::vector<CPoint>> ticks;
    for (const Stroke& stroke : solid)
        ticks.push_back(stroke.points);
    const auto hasTick = [&](int from, int y) {
        return std::ranges::find(ticks, std::vector<CPoint>{{from, y}, {60, y}}) != ticks.end();
    };
    // The 10-pixel ticks start at x 50, including those at 0 and 480 that lie beyond the band.
    for (const int y : {240, 200, 0, 280, 480})
        EXPECT_TRUE(hasTick(50, y)) << y;
    // Minor ticks are 4 pixels apart: 236 and 204 are 3 long from 57, while 220, the middle of its
    // division, is 5 long from 55.
    for (const auto& [y, from] : {std::pair{236, 57}, {220, 55}, {204, 57}, {244, 57}, {260, 55}, {476, 57}})
        EXPECT_TRUE(hasTick(from, y)) << y;

    const std::vector<Stroke> crosshair = StrokesWith(dc, kCrosshairPen);
    ASSERT_EQ(crosshair.size(), 1u);
    EXPECT_EQ(crosshair[0].points, (std::vector<CPoint>{{0, 300}, {60, 300}}));
}

TEST_F(GraphRulersTest, ValueRulerWithTheZeroLineAtTheTopShowsOnlyNegativeValues) {
    RecordingDC dc;
    // kSeek 0 puts the zero line on the band's top edge at 40, so every division lies below it.
    DrawValueRuler(&dc, kValueBand, 30, 300, kBackground, kText, 1, 0, 100, "", "", TRUE);
    int negatives = 0;
    for (const DrawCall& call : dc.CallsOf(DrawCall::Text)) {
        // Labels outside the band are skipped so only those within it are counted.
        if (call.points[0].y < kValueBand.top || call.points[0].y >= kValueBand.bottom)
            continue;
        EXPECT_TRUE(call.text == "0" || call.text.starts_with('-')) << call.text;
        negatives += call.text.starts_with('-');
    }
    // -20 ... -80 each, then every other one of the longer -100 ... -180, which need more than a division.
    EXPECT_EQ(negatives, 6);
}

// A label's extent along its ruler by the recording surface's rule, half the font's height per character,
// centred on its reference point.
struct LabelExtent {
    int centre;
    int from;
    int to;
};

LabelExtent ExtentAlong(int centre, std::size_t characters) {
    // Six units is half the 12-high font per character; e.g. a 5-character label at 100 spans 85
    // to 115.
    const int half = static_cast<int>(characters) * 6 / 2;
    return {centre, centre - half, centre + half};
}

// The longest label either ruler writes in these tests is eight characters, 48 units long: a mark whose
// label is left out is either that near a band end or that near a labelled mark, with the labels' gap.
constexpr int kLongestHalfLabel = 24;
// An unlabelled mark passes when a labelled centre lies less than 60 away.
constexpr int kNearestLabelledMark = 60;

// Checks the labels, sorted along the ruler, against the band's ends and one another, and the marks left
// without a label against the room they had.
void ExpectLabelsInRoom(std::vector<LabelExtent> labels, const std::set<int>& marks, int bandStart,
                        int bandEnd) {
    // Sorted by start so each label is compared only with its neighbour; touching labels fail,
    // since the start must lie strictly past the previous end.
    std::ranges::sort(labels, {}, &LabelExtent::from);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_GE(labels[i].from, bandStart) << labels[i].centre;
        EXPECT_LE(labels[i].to, bandEnd) << labels[i].centre;
        if (i > 0) {
            EXPECT_GT(labels[i].from, labels[i - 1].to)
                << labels[i - 1].centre << " and " << labels[i].centre;
        }
    }
    // A mark passes if a label is centred on it, if it lies within 24 of a band end, or if it is
    // near a labelled mark; any other unlabelled mark fails.
    for (const int mark : marks) {
        const bool labelled =
            std::ranges::any_of(labels, [mark](const LabelExtent& l) { return l.centre == mark; });
        const bool nearEnd = mark - kLongestHalfLabel < bandStart || mark + kLongestHalfLabel > bandEnd;
        const bool nearLabel = std::ranges::any_of(labels, [mark](const LabelExtent& l) {
            return std::abs(l.centre - mark) < kNearestLabelledMark;
        });
        EXPECT_TRUE(labelled || nearEnd || nearLabel) << "a mark at " << mark << " without a label";
    }
}

TEST_F(GraphRulersTest, ValueLabelsStayWholeInTheBandAndClearOfOneAnotherAtEveryHeightAndScale) {
    // The client height adds the time ruler's height so the value band itself is exactly this
    // tall.
    for (const int height : {100, 245, 445, 700, 1000}) {
        const CRect band = ValueRulerRectOf({0, 0, 1024, kTimeRulerHeight + height});
        for (const BOOL physical : {TRUE, FALSE}) {
            for (const double ky : {0.2, 1.0, 1.7, 4.0, 25.0}) {
                for (const double kSeek : {0.0, 0.37, 0.5, 1.0}) {
                    SCOPED_TRACE(testing::Message() << "height " << height << " physical " << physical
                                                    << " KY " << ky << " KSeek " << kSeek);
                    RecordingDC dc;
                    // The nominal 1000 and the KY and KSeek values give labels of varied lengths
                    // and zero lines from the top to the bottom of the band.
                    DrawValueRuler(&dc, band, -1, -1, kBackground, kText, ky, kSeek, 1000, "", "", physical);
                    std::vector<LabelExtent> labels;
                    for (const DrawCall& call : dc.CallsOf(DrawCall::Text))
                        labels.push_back(ExtentAlong(call.points[0].y, call.text.size()));
                    // The zero line's tick and the division ticks are 10 long.
                    std::set<int> marks;
                    // Only horizontal strokes starting 10 pixels left of the band's right edge
                    // count, which picks out the zero tick and the division ticks.
                    for (const Stroke& stroke : StrokesWith(dc, CPen(PS_SOLID, 1, kText)))
                        if (stroke.points.size() == 2 && stroke.points[0].x == band.right - 10 &&
                            stroke.points[0].y == stroke.points[1].y)
                            marks.insert(stroke.points[0].y);
                    ExpectLabelsInRoom(labels, marks, band.top, band.bottom);
                }
            }
        }
    }
}

TEST_F(GraphRulersTest, TimeLabelsStayWholeInTheBandAndClearOfOneAnotherAtEveryWidthAndSpan) {
    for (const int width : {300, 700, 964, 1540}) {
        const CRect band = TimeRulerRectOf({0, 0, kValueRulerWidth + width, 400});
        // Spans from 55 microseconds to a day, each from noon and from a start off any round
        // value.
        for (const double span : {55.0, 1e3, 1e6, 3.7e7, 8.64e10}) {
            for (const double start : {kNoonAndAQuarter, kNoonAndAQuarter + 123'457}) {
                SCOPED_TRACE(testing::Message()
                             << "width " << width << " span " << span << " from " << start);
                RecordingDC dc;
                DrawTimeRuler(&dc, band, -1, -1, kBackground, kText, start, start + span);
                // The date, the time of day and the fraction of each labelled mark stand together.
                std::map<int, std::size_t> widest;
                std::map<int, int> lines;
                for (const DrawCall& call : dc.CallsOf(DrawCall::Text)) {
                    // The three lines of a label share a column; the longest sets the label's
                    // extent.
                    widest[call.points[0].x] = std::max(widest[call.points[0].x], call.text.size());
                    ++lines[call.points[0].x];
                }
                std::vector<LabelExtent> labels;
                for (const auto& [x, characters] : widest) {
                    EXPECT_EQ(lines[x], 3) << x;
                    labels.push_back(ExtentAlong(x, characters));
                }
                std::set<int> marks;
                // Only 10-long ticks count as marks, those at major positions.
                for (const auto& [x, length] : TimeTicks(dc, band))
                    if (length == 10)
                        marks.insert(x);
                ExpectLabelsInRoom(labels, marks, band.left, band.right);
            }
        }
    }
}

TEST_F(GraphRulersTest, ATimeLabelThatTheValueRulerWouldCutIsLeftOutAndItsTickStays) {
    // The first major position 10 pixels into the band: its labels, 48 wide, would reach 14 pixels into the
    // value ruler's band.
    RecordingDC dc;
    // From .29 s past noon the first major at .3 s lies 10 pixels in, at column 70; a 48-wide
    // label would start at 46, 14 pixels left of the band at 60.
    DrawTimeRuler(&dc, kTimeBand, -1, -1, kBackground, kText, kNoonAndAQuarter + 40'000,
                  kNoonAndAQuarter + 1'040'000);
    EXPECT_EQ(TimeTicks(dc, kTimeBand).at(70), 10);
    std::set<int> labelled;
    for (const DrawCall& call : dc.CallsOf(DrawCall::Text))
        labelled.insert(call.points[0].x);
    // Only that first label is left out: the others at 170 to 970 fit.
    EXPECT_EQ(labelled, (std::set<int>{170, 270, 370, 470, 570, 670, 770, 870, 970}));
}

TEST_F(GraphRulersTest, KYBelowAHundredthGivesNoScaleButKeepsTheCaption) {
    // KY is taken by magnitude, so -0.0099 fails like 0.0099.
    for (const double ky : {0.0, 0.0099, -0.0099}) {
        SCOPED_TRACE(ky);
        EXPECT_FALSE(DivideValues(kValueBand, ky, 0.5, 100, TRUE).valid);

        RecordingDC ruler;
        DrawValueRuler(&ruler, kValueBand, 30, 300, kBackground, kText, ky, 0.5, 100, "U", "kV", TRUE);
        ASSERT_EQ(ruler.Strokes().size(), 1u);
        EXPECT_EQ(ruler.Strokes()[0].points, (std::vector<CPoint>{{60, 40}, {60, 440}}));
        // Only the axis and the caption, name and unit joined by a comma.
        EXPECT_EQ(TextsOf(ruler), (std::vector<std::string>{"U, kV"}));

        RecordingDC grid;
        DrawValueGrid(&grid, kPlot, kText, ky, 0.5, 100, TRUE);
        // The grid records no call at all, not even a pen selection.
        EXPECT_TRUE(grid.Calls().empty());
    }
}

TEST_F(GraphRulersTest, CaptionNamesTheChannelWithItsUnitOrPercent) {
    struct Case {
        BOOL physical;
        const char* name;
        const char* unit;
        std::vector<std::string> texts;
    };
    // The physical cases join name and unit with a comma, or give the name alone when the unit is
    // empty; percent always shows %; an empty name gives no caption; the non-ASCII case must pass
    // through unchanged.
    const Case cases[] = {
        {TRUE, "Ток фазы A", "кА", {"Ток фазы A, кА"}},
        {TRUE, "U", "", {"U"}},
        {FALSE, "U", "kV", {"U, %"}},
        {FALSE, "U", "", {"U, %"}},
        {TRUE, "", "kV", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " / " << c.unit << " / " << c.physical);
        RecordingDC dc;
        // KY 0 leaves no scale, so the only text is the caption.
        DrawValueRuler(&dc, kValueBand, 30, 300, kBackground, kText, 0, 0.5, 100, c.name, c.unit, c.physical);
        EXPECT_EQ(TextsOf(dc), c.texts);
        for (const DrawCall& call : dc.CallsOf(DrawCall::Text)) {
            // The caption is drawn at (20, 340) and turned to run vertically, like the labels.
            EXPECT_EQ(call.points[0], (CPoint{20, 340}));
            EXPECT_EQ(call.textStyle.font.GetEscapement(), 900);
            EXPECT_EQ(call.textStyle.textColor, kText);
        }
    }
}

TEST_F(GraphRulersTest, HugeScalesAndFarPositionsStayBoundedByTheArea) {
    // A span of 2e302 in steps of a million, and zero lines far off the plot either way.
    for (const auto& [kSeek, nominal] : {std::pair{0.5, 1e300}, {1e12, 100.0}, {-1e12, 100.0}}) {
        SCOPED_TRACE(testing::Message() << "KSeek " << kSeek << " nominal " << nominal);
        RecordingDC grid;
        // KY 0.01 with nominal 1e300 gives a span of 2e302, whose line counts cap at 401 a side;
        // KSeek of 1e12 puts the zero line far beyond the plot.
        DrawValueGrid(&grid, kPlot, kText, 0.01, kSeek, nominal, TRUE);
        // At least the zero line and one side's 401 lines, at most both sides' capped counts.
        EXPECT_GE(grid.Strokes().size(), 1u + 401u);
        EXPECT_LE(grid.Strokes().size(), 1u + 2u * 401u);

        RecordingDC ruler;
        DrawValueRuler(&ruler, kValueBand, 30, 300, kBackground, kText, 0.01, kSeek, nominal, "U", "kV",
                       TRUE);
        // The caption, at most one label per line on each side, and the zero label.
        EXPECT_LE(ruler.CallsOf(DrawCall::Text).size(), 1u + 2u * 401u + 1u);
    }
    // A scale with a number that is not one or does not fit a double: the band and the caption only.
    for (const auto& [kSeek, nominal] : {std::pair{kNaN, 100.0}, {0.5, kNaN}, {0.5, 1e308}, {1e12, 1e300}}) {
        SCOPED_TRACE(testing::Message() << "KSeek " << kSeek << " nominal " << nominal);
        RecordingDC ruler;
        DrawValueRuler(&ruler, kValueBand, 30, 300, kBackground, kText, 0.01, kSeek, nominal, "U", "", TRUE);
        // A NaN KSeek or nominal, or a span that overflows a double, leaves the caption and the
        // axis only.
        EXPECT_EQ(TextsOf(ruler), (std::vector<std::string>{"U"}));
        EXPECT_EQ(ruler.Strokes().size(), 1u);
    }
    // A time range beyond any session, where the times are only whole multiples of 2048 microseconds: still
    // ten periods, each labelled but the last, on the band's right edge.
    RecordingDC far;
    DrawTimeRuler(&far, kTimeBand, 300, 20, kBackground, kText, 0x1p63, 0x1p63 + 0x1p20);
    // Nine labelled majors of three lines each: 27 texts.
    EXPECT_EQ(far.CallsOf(DrawCall::Text).size(), 27u);
    // Minor positions stay within the band's 101 ten-pixel columns even where times are that
    // coarse.
    EXPECT_LE(TimeTicks(far, kTimeBand).size(), 101u);
}

TEST_F(GraphRulersTest, EveryRoutinePutsBackThePenAndFontAndLeavesTheTextBackground) {
    // Each routine is drawn onto a surface already holding its own pen, font and text settings,
    // which must come back unchanged.
    const std::pair<const char*, std::function<void(CDC*)>> routines[] = {
        {"time grid", [](CDC* dc) { DrawTimeGrid(dc, kPlot, kText, 0, 1e6); }},
        {"value grid", [](CDC* dc) { DrawValueGrid(dc, kPlot, kText, 1, 0.5, 100, TRUE); }},
        {"time ruler", [](CDC* dc) { DrawTimeRuler(dc, kTimeBand, 300, 20, kBackground, kText, 0, 1e6); }},
        {"value ruler",
         [](CDC* dc) {
             DrawValueRuler(dc, kValueBand, 30, 300, kBackground, kText, 1, 0.5, 100, "U", "kV", TRUE);
         }},
    };
    for (const auto& [name, draw] : routines) {
        SCOPED_TRACE(name);
        RecordingDC dc;
        CPen pen(PS_SOLID, 3, RGB(7, 7, 7));
        CFont font;
        font.CreateFont(20, 0, FW_BOLD, "Arial");
        dc.SelectObject(&pen);
        dc.SelectObject(&font);
        dc.SetTextColor(RGB(4, 5, 6));
        dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
        dc.SetBkColor(RGB(9, 9, 9));
        dc.SetBkMode(TRANSPARENT);
        // Taken after the surface is set up, compared whole after the routine draws.
        const TextStyle before = dc.GetTextStyle();

        draw(&dc);

        EXPECT_FALSE(dc.Calls().empty());
        // Addresses are compared, so the very objects selected before must be selected back, not
        // equal copies.
        EXPECT_EQ(&dc.GetCurrentPen(), &pen);
        EXPECT_EQ(&dc.GetCurrentFont(), &font);
        EXPECT_EQ(dc.GetTextStyle(), before);
        // Labels must keep the surface's background colour and mode, not set them from the ruler's
        // fill colour.
        for (const DrawCall& text : dc.CallsOf(DrawCall::Text)) {
            EXPECT_EQ(text.textStyle.backgroundColor, RGB(9, 9, 9));
            EXPECT_EQ(text.textStyle.backgroundMode, TRANSPARENT);
        }
    }
}

TEST(GraphRulersEmptyTest, NothingIsDrawnWithoutASurfaceOrIntoAnEmptyRectangle) {
    const std::pair<const char*, std::function<void(CDC*, const CRect&)>> routines[] = {
        {"time grid", [](CDC* dc, const CRect& r) { DrawTimeGrid(dc, r, kText, 0, 1e6); }},
        {"value grid", [](CDC* dc, const CRect& r) { DrawValueGrid(dc, r, kText, 1, 0.5, 100, TRUE); }},
        {"time ruler",
         [](CDC* dc, const CRect& r) { DrawTimeRuler(dc, r, 5, 5, kBackground, kText, 0, 1e6); }},
        {"value ruler",
         [](CDC* dc, const CRect& r) {
             DrawValueRuler(dc, r, 5, 5, kBackground, kText, 1, 0.5, 100, "U", "kV", TRUE);
         }},
        {"fill", [](CDC* dc, const CRect& r) { FillRectWithColor(dc, r, kBackground); }},
        {"focus frame", [](CDC* dc, const CRect& r) { DrawFocusFrame(dc, r, kBackground); }},
    };
    for (const auto& [name, draw] : routines) {
        SCOPED_TRACE(name);
        // A null surface passes as long as the call returns without failing.
        draw(nullptr, kClient);
        // Zero width, zero height, and an inverted rectangle; none may record any call.
        for (const CRect& empty : {CRect{10, 10, 10, 50}, CRect{10, 10, 50, 10}, CRect{50, 50, 10, 10}}) {
            RecordingDC dc;
            draw(&dc, empty);
            EXPECT_TRUE(dc.Calls().empty());
        }
    }
}

TEST(GraphRulersFocusFrameTest, CoversTheTwoOutermostRingsOfPixelsInTheColour) {
    constexpr COLORREF kFocus = RGB(255, 255, 200);
    // A 20 x 10 rectangle, so the ring has two pixels on each side and a 16 x 6 hole.
    const CRect rect{10, 20, 30, 30};
    RecordingDC dc;
    DrawFocusFrame(&dc, rect, kFocus);

    std::set<std::pair<int, int>> covered;
    // Fills may overlap, since the covered pixels are gathered into a set.
    for (const DrawCall& fill : dc.CallsOf(DrawCall::FillRect)) {
        EXPECT_EQ(fill.color, kFocus);
        for (int x = fill.rect.left; x < fill.rect.right; ++x)
            for (int y = fill.rect.top; y < fill.rect.bottom; ++y)
                covered.insert({x, y});
    }
    std::set<std::pair<int, int>> ring;
    for (int x = rect.left; x < rect.right; ++x)
        for (int y = rect.top; y < rect.bottom; ++y)
            if (std::min({x - rect.left, rect.right - 1 - x, y - rect.top, rect.bottom - 1 - y}) <= 1)
                ring.insert({x, y});
    // Equality demands every ring pixel be filled and no pixel inside the ring.
    EXPECT_EQ(covered, ring);
}

TEST(GraphRulersFillTest, FillsTheRectangleWithTheColour) {
    RecordingDC dc;
    FillRectWithColor(&dc, RulerCornerRectOf(kClient), kBackground);
    const std::vector<DrawCall> fills = dc.CallsOf(DrawCall::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    // The corner of kClient is its top-left 60 x 40.
    EXPECT_EQ(fills[0].rect, (CRect{0, 0, 60, 40}));
    EXPECT_EQ(fills[0].color, kBackground);
}

} // namespace
