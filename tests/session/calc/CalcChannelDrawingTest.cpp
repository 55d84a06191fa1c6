#include "session/calc/CalcChannel.h"

#include "session/document/TavikDoc.h"
#include "session/samples/SaturatingInt32.h"
#include "session/samples/SessionData.h"
#include "tests/support/EventLog.h"
#include "tests/support/MappedSessionPair.h"
#include "tests/support/RecordingDC.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::MappedSessionPair;
using testsupport::RecordingDC;
using testsupport::SessionPairRecipe;
using testsupport::TempDir;
using testsupport::WriteSessionPair;

constexpr std::int64_t kSamples = 2000;

// Analog channel 0 runs through many codes; channel 1 holds 40, so that on a plot 200 high with the zero
// line in the middle a copy of it lies 40 rows (in percent of a nominal of 100) above the zero line.
std::int32_t CodeAt(int channel, std::int64_t sample) {
    return channel == 0 ? static_cast<std::int32_t>(100 + (sample * 37) % 501) : 40;
}

void PlainSettings(AnalogSettingsBlock& analog, DigitalSettingsBlock&) {
    for (int i = 0; i < kAnalogSlots; ++i) {
        analog.KY[i] = 1;
        analog.KSeek[i] = 0.5;
        analog.Visible[i] = 1;
        analog.Nominal[i] = 100;
        analog.Gain[i] = 0.5;
        analog.Offset[i] = 0;
    }
}

SessionPairRecipe Recipe() {
    SessionPairRecipe recipe;
    recipe.analogCount = 2;
    recipe.digitalCount = 0;
    recipe.sampleCount = kSamples;
    recipe.code = CodeAt;
    recipe.settings = PlainSettings;
    return recipe;
}

// A copy of a channel, shown with rows as in PlainSettings: the common triple of nominal 100, gain 1.
void MakeCopy(CCalcChannel& channel, int source) {
    channel.SetType(kCalcCopy);
    channel.SetSource(source);
    channel.SetNominal(100);
    channel.SetGain(1);
    channel.SetOffset(0);
    channel.SetKY(1);
    channel.SetKSeek(0.5);
    channel.SetVisible(1);
    channel.SetLineWidth(3);
    channel.SetLineType(PS_DASH);
    channel.SetColor(RGB(10, 20, 30));
}

class CalcChannelDrawingTest : public testing::Test {
protected:
    CalcChannelDrawingTest() : pair(Written()) { channel.SetSession(&Session()); }
    std::string Written() {
        const std::string path = dir.File("s.gv");
        WriteSessionPair(path, Recipe());
        return path;
    }
    CSessionData& Session() { return pair.Session(); }
    // The rows of every vertex drawn inside the plot's columns 0 .. width - 1 (the line through every result
    // ends at the sample after the view, to the right of the plot).
    std::set<int> RowsDrawn(const RecordingDC& dc, int width) const {
        std::set<int> rows;
        for (const CPoint& point : dc.LineTargets())
            if (point.x < width)
                rows.insert(point.y);
        return rows;
    }

    TempDir dir;
    MappedSessionPair pair;
    CCalcChannel channel;
};

TEST_F(CalcChannelDrawingTest, TheCacheAnswersTheRangeOfItsBuildUntilItIsBuiltAgain) {
    MakeCopy(channel, 0);
    Session().SetViewRange(200, 499);
    ASSERT_TRUE(channel.BuildCache());
    Session().SetViewRange(1000, 1500);
    EXPECT_EQ(channel.GetCode(200), CodeAt(0, 200));
    EXPECT_EQ(channel.GetCode(499), CodeAt(0, 499));
    EXPECT_EQ(channel.GetCode(199), 0);
    EXPECT_EQ(channel.GetCode(500), 0);
    EXPECT_EQ(channel.GetCachedCode(250.9), CodeAt(0, 250));
    EXPECT_EQ(channel.GetLevel100(2), channel.GetCodeMinMax(200, 100));
    EXPECT_EQ(channel.GetLevel100(5), CodePair{});

    channel.SetOffset(3);
    channel.SetGain(2);
    EXPECT_EQ(channel.GetCachedValue(300), 3 + 2.0 * CodeAt(0, 300));
    EXPECT_EQ(channel.GetCachedPercent(300), (3 + 2.0 * CodeAt(0, 300)) * 100 / 100);

    ASSERT_TRUE(channel.BuildCache());
    EXPECT_EQ(channel.GetCode(499), 0);
    EXPECT_EQ(channel.GetCode(1500), CodeAt(0, 1500));
}

TEST_F(CalcChannelDrawingTest, WithoutASessionThereIsNoCacheAndTheValuesAreThoseOfZero) {
    MakeCopy(channel, 0);
    channel.SetOffset(7);
    ASSERT_TRUE(channel.BuildCache());
    channel.SetSession(nullptr);
    EXPECT_FALSE(channel.BuildCache());
    EXPECT_EQ(channel.GetCode(0), 0);
    EXPECT_EQ(channel.GetCachedValue(0), 7);
    EXPECT_EQ(channel.GetLevel100MinMax(0, 5), CodePair{});
}

// A view ending part way into sample 900 shows sample 900 in its last column; the cache must hold it, or
// that column dives to the zero line.
TEST_F(CalcChannelDrawingTest, TheLastSampleOfAFractionalViewIsCachedAndDrawn) {
    MakeCopy(channel, 1);
    Session().SetViewRange(0.5, 900.0);
    ASSERT_TRUE(channel.BuildCache());
    EXPECT_EQ(channel.GetCode(900), 40);
    for (const int width : {100, 1000}) {
        RecordingDC dc;
        channel.Draw(&dc, 0, 0, width, 200, 0.5, 900.0, FALSE, FALSE, FALSE, FALSE, TRUE);
        EXPECT_EQ(RowsDrawn(dc, width), std::set<int>{60}) << width;
    }
}

// Types 4 to 12 give results in their own unit; their physical rows follow their own nominal, as their
// percent does, not the common nominal kept for the source-code types.
TEST_F(CalcChannelDrawingTest, ResultsInTheirOwnUnitAreScaledByTheirOwnNominal) {
    channel.SetType(kCalcArithmetic);
    channel.SetSource(0);
    channel.SetArithmeticK(0);
    channel.SetArithmeticB(2500);
    channel.SetArithmeticGain(1);
    channel.SetArithmeticOffset(0);
    channel.SetArithmeticNominal(5000);
    channel.SetNominal(10);
    channel.SetKY(1);
    channel.SetKSeek(0.5);
    channel.SetVisible(1);
    Session().SetViewRange(0, 99);
    ASSERT_TRUE(channel.BuildCache());
    ASSERT_EQ(channel.GetCode(50), 2500);
    for (const BOOL physicalUnits : {TRUE, FALSE}) {
        RecordingDC dc;
        channel.Draw(&dc, 0, 0, 200, 200, 0, 99, FALSE, FALSE, FALSE, physicalUnits, TRUE);
        // 2,500 of a nominal of 5,000 lies half of the half height above the zero line.
        EXPECT_EQ(RowsDrawn(dc, 200), std::set<int>{50}) << physicalUnits;
    }
}

TEST_F(CalcChannelDrawingTest, EveryFormOfTheCurveFollowsTheCachedResults) {
    MakeCopy(channel, 0);
    Session().SetViewRange(0, kSamples - 1);
    ASSERT_TRUE(channel.BuildCache());
    // Widths that choose every result, per-column folds of results, and level 100.
    for (const int width : {4000, 500, 10}) {
        RecordingDC dc;
        channel.Draw(&dc, 0, 0, width, 200, 0, kSamples - 1, FALSE, FALSE, FALSE, FALSE, TRUE);
        const std::set<int> rows = RowsDrawn(dc, width);
        ASSERT_FALSE(rows.empty()) << width;
        // Codes 100 .. 600 in percent of 100: rows 100 - 100 .. 100 - 600.
        EXPECT_EQ(*rows.rbegin(), 0) << width;
        EXPECT_EQ(*rows.begin(), -500) << width;
    }
}

TEST_F(CalcChannelDrawingTest, TheCurveIsDrawnWithTheChannelsPenAndOnlyWhenShownOrAsked) {
    MakeCopy(channel, 1);
    Session().SetViewRange(0, 99);
    ASSERT_TRUE(channel.BuildCache());
    struct Case {
        BOOL ownPenStyle;
        BOOL monochrome;
        int style;
        int width;
        COLORREF color;
    };
    for (const Case& c : {Case{FALSE, FALSE, PS_SOLID, 1, RGB(10, 20, 30)},
                          Case{TRUE, FALSE, PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 3, RGB(10, 20, 30)},
                          Case{TRUE, TRUE, PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 3, RGB(0, 0, 0)}}) {
        RecordingDC dc;
        channel.Draw(&dc, 0, 0, 200, 200, 0, 99, FALSE, c.ownPenStyle, c.monochrome, FALSE, TRUE);
        const std::vector<testsupport::Stroke> strokes = dc.Strokes();
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_EQ(strokes[0].pen.GetStyle(), c.style);
        EXPECT_EQ(strokes[0].pen.GetWidth(), c.width);
        EXPECT_EQ(strokes[0].pen.GetColor(), c.color);
    }

    channel.SetVisible(0);
    RecordingDC hidden;
    channel.Draw(&hidden, 0, 0, 200, 200, 0, 99, FALSE, FALSE, FALSE, FALSE, TRUE);
    EXPECT_TRUE(hidden.Calls().empty());
    channel.Draw(&hidden, 0, 0, 200, 200, 0, 99, TRUE, FALSE, FALSE, FALSE, TRUE);
    EXPECT_FALSE(hidden.Calls().empty());
    channel.Draw(nullptr, 0, 0, 200, 200, 0, 99, TRUE, FALSE, FALSE, FALSE, TRUE);
}

// The energy sum and ring of a power channel start again from 0 with every build, so a rebuild over the same
// range answers the same results.
TEST_F(CalcChannelDrawingTest, RebuildingAnActivePowerChannelGivesTheSameResults) {
    channel.SetType(kCalcActivePower);
    channel.SetAPowerVoltageChannel(0);
    channel.SetAPowerCurrentChannel(1);
    channel.SetAPowerBaseFrequency(50);
    channel.SetAPowerGain(1);
    Session().SetViewRange(200, 699);
    ASSERT_TRUE(channel.BuildCache());
    std::vector<double> first;
    for (std::int64_t i = 200; i < 700; ++i)
        first.push_back(channel.GetCode(i));
    ASSERT_NE(first.back(), 0);
    ASSERT_TRUE(channel.BuildCache());
    for (std::int64_t i = 200; i < 700; ++i)
        EXPECT_EQ(channel.GetCode(i), first[static_cast<std::size_t>(i - 200)]) << i;
}

TEST(CalcChannelDocumentTest, TheDocumentForwardsTheValuesOfAChannelInTheTableOnly) {
    TempDir dir;
    testsupport::EventLog log;
    CTavikDoc doc;
    const std::string path = dir.File("s.gv");
    WriteSessionPair(path, Recipe());
    EXPECT_FALSE(doc.BuildCalcChannelCache(0));
    doc.OpenSession(path);
    ASSERT_TRUE(doc.HasSession());
    doc.GetSession()->SetViewRange(100, 399);
    doc.SetCalcChannelType(2, kCalcCopy);
    doc.SetCalcChannelSource(2, 0);

    ASSERT_TRUE(doc.BuildCalcChannelCache(2));
    EXPECT_EQ(doc.GetCalcChannelCachedCode(2, 120.5), CodeAt(0, 120));
    EXPECT_EQ(doc.GetCalcChannelCachedValue(2, 120), doc.CalcChannel(2).CodeToValue(CodeAt(0, 120)));
    EXPECT_EQ(doc.GetCalcChannelCachedPercent(2, 120), doc.CalcChannel(2).CodeToPercent(CodeAt(0, 120)));
    EXPECT_EQ(doc.GetCalcChannelValue(2, 1500, 0), CodeAt(0, 1500));
    EXPECT_EQ(doc.GetCalcChannelNextValue(2, 1500, 0), CodeAt(0, 1500));
    RecordingDC drawn;
    doc.DrawCalcChannel(2, &drawn, 0, 0, 100, 100, 100, 399, TRUE, FALSE, FALSE, FALSE, TRUE);
    EXPECT_FALSE(drawn.Calls().empty());

    for (const int outside : {-1, 100}) {
        EXPECT_FALSE(doc.BuildCalcChannelCache(outside));
        EXPECT_EQ(doc.GetCalcChannelCachedCode(outside, 120), 0);
        EXPECT_EQ(doc.GetCalcChannelValue(outside, 120, 0), 0);
        EXPECT_EQ(doc.GetCalcChannelNextValue(outside, 120, 0), 0);
        RecordingDC none;
        doc.DrawCalcChannel(outside, &none, 0, 0, 100, 100, 100, 399, TRUE, FALSE, FALSE, FALSE, TRUE);
        EXPECT_TRUE(none.Calls().empty());
    }

    doc.FreeCalcChannelCache(2);
    EXPECT_EQ(doc.GetCalcChannelCachedCode(2, 120), 0);
}

} // namespace
