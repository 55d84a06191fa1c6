// The exported picture's value scale: a step of whole units, trunc(span / 10), found in double, labelled with
// whole numbers; no divisions under a span of 10, no scale at all for a span that is not finite.

#include "session/samples/GraphRulers.h"
#include "session/settings/ProgramGlobals.h"

#include "tests/support/RecordingDC.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using testsupport::DrawCall;
using testsupport::RecordingDC;
using testsupport::Stroke;

constexpr COLORREF kBackground = RGB(1, 2, 3);
constexpr COLORREF kInk = RGB(200, 100, 50);

// The picture's bands: the value ruler and the plot are 728 high from y = 40.
const CRect kPicture{0, 0, 1024, 768};
const CRect kValueBand = ValueRulerRectOf(kPicture);
const CRect kPlot = PlotRectOf(kPicture);

std::vector<std::string> RulerLabels(double ky, double nominal, BOOL physical) {
    RecordingDC dc;
    DrawValueRuler(&dc, kValueBand, -1, kBackground, kInk,
                   DividePictureValues(kValueBand, ky, 0.5, nominal, physical), "", "", physical);
    std::vector<std::string> labels;
    for (const DrawCall& call : dc.CallsOf(DrawCall::Text))
        labels.push_back(call.text);
    return labels;
}

std::vector<int> GridRows(double ky, double nominal, BOOL physical) {
    RecordingDC dc;
    DrawValueGrid(&dc, kPlot, kInk, DividePictureValues(kPlot, ky, 0.5, nominal, physical));
    std::vector<int> rows;
    for (const Stroke& stroke : dc.Strokes())
        rows.push_back(stroke.points[0].y);
    return rows;
}

TEST(PictureValueDivisionTest, TheStepIsATenthOfTheSpanInWholeUnits) {
    struct Case {
        double ky, nominal;
        BOOL physical;
        double step;
    };
    const Case cases[] = {
        {1, 10, TRUE, 2},        // span 20
        {3, 100, TRUE, 6},       // span 66.7: 6.67 truncated
        {-1, 10, TRUE, 2},       // the span's size whatever KY's sign
        {1, 7, FALSE, 20},       // percent: span 200 whatever the nominal
        {0.001, 10, TRUE, 2000}, // far below the screen's smallest KY, still a scale
        {1, 1e12, TRUE, 2e11},   // a step no int holds
        {4, 10, TRUE, 0},        // span 5: no divisions
        {1, 0, TRUE, 0},         // no span at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "KY " << c.ky << " nominal " << c.nominal);
        const ValueDivision division = DividePictureValues(kValueBand, c.ky, 0.5, c.nominal, c.physical);
        EXPECT_TRUE(division.valid);
        EXPECT_EQ(division.zeroY, 404);
        EXPECT_EQ(division.step, c.step);
        if (c.step == 0) {
            EXPECT_EQ(division.linesAbove, 0);
            EXPECT_EQ(division.linesBelow, 0);
        } else {
            const double span = c.physical ? 2 * c.nominal / std::abs(c.ky) : 200 / std::abs(c.ky);
            EXPECT_DOUBLE_EQ(division.pixelsPerDivision, 728 * c.step / span);
        }
    }
}

TEST(PictureValueDivisionTest, Nominal10AndKY1LabelEveryTwoUnitsAndKY4OnlyZero) {
    const std::vector<std::string> labels = RulerLabels(1, 10, TRUE);
    // Span 20 over 728 pixels, the zero line in the middle: five divisions up and five down, plus the one
    // that leaves the band on each side; those on the band's ends and beyond have no label.
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "2", "4", "6", "8", "-2", "-4", "-6", "-8"}));
    EXPECT_EQ(GridRows(1, 10, TRUE).size(), 13u);

    EXPECT_EQ(RulerLabels(4, 10, TRUE), (std::vector<std::string>{"0"}));
    EXPECT_EQ(GridRows(4, 10, TRUE), (std::vector<int>{404}));
}

TEST(PictureValueDivisionTest, StepsBeyondAnIntAreLabelledAsTheWholeNumbersTheyAre) {
    const std::vector<std::string> labels = RulerLabels(1, 1e12, TRUE);
    // Twelve digits are longer than a division: every other one is labelled.
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[1], "200000000000");
    EXPECT_EQ(labels[2], "600000000000");
}

TEST(PictureValueDivisionTest, KY0OrASpanThatIsNotFiniteHasNoScaleButTheRulerKeepsItsAxisAndCaption) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [ky, nominal] : {std::pair{0.0, 10.0}, {1e-310, 10.0}, {1.0, kNaN}, {1.0, 1e308 * 10}}) {
        SCOPED_TRACE(testing::Message() << "KY " << ky << " nominal " << nominal);
        EXPECT_FALSE(DividePictureValues(kValueBand, ky, 0.5, nominal, TRUE).valid);
        EXPECT_TRUE(GridRows(ky, nominal, TRUE).empty());

        RecordingDC dc;
        DrawValueRuler(&dc, kValueBand, -1, kBackground, kInk,
                       DividePictureValues(kValueBand, ky, 0.5, nominal, TRUE), "U", "kV", TRUE);
        ASSERT_EQ(dc.Strokes().size(), 1u);
        EXPECT_EQ(dc.Strokes()[0].points, (std::vector<CPoint>{{60, 40}, {60, 768}}));
        ASSERT_EQ(dc.CallsOf(DrawCall::Text).size(), 1u);
        EXPECT_EQ(dc.CallsOf(DrawCall::Text)[0].text, "U, kV");
    }
}

} // namespace
