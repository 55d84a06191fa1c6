#include "session/samples/SessionData.h"

#include "tests/support/MappedSessionPair.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::MappedSessionPair;
using testsupport::SessionPairRecipe;
using testsupport::TempDir;
using testsupport::WriteSessionPair;

// Clicks are measured from the plot's top-left corner, wherever the plot lies.
constexpr int kLeft = 300;
constexpr int kTop = 200;
constexpr int kHeight = 200;

// On a plot 200 high an analog code c lies c rows above the zero line, 100 rows below the plot's top when
// centred and 50 at KSeek; a set digital bit lies 100 rows above its zero line.
void PlainSettings(AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
    for (int i = 0; i < kAnalogSlots; ++i) {
        analog.KY[i] = 1;
        analog.KSeek[i] = 0.25;
        analog.Visible[i] = 1;
        analog.Nominal[i] = 100;
        analog.Gain[i] = 1;
    }
    for (int j = 0; j < kDigitalSlots; ++j) {
        digital.KY[j] = 1;
        digital.KSeek[j] = 0.25;
        digital.Visible[j] = 1;
        digital.Gain[j] = 1;
    }
}

// The maximum, then the minimum, as an .ext record of one analog channel holds them.
void PutPair(std::uint8_t* bytes, std::int32_t max, std::int32_t min) {
    for (int b = 0; b < 4; ++b) {
        bytes[b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(max) >> (8 * b));
        bytes[4 + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(min) >> (8 * b));
    }
}

struct Click {
    int x;
    int y;
};

bool Hits(const CSessionData& session, int number, double first, double last, int width, Click click,
          BOOL centred = TRUE, BOOL testInvisible = FALSE, BOOL physicalUnits = TRUE) {
    return session.HitTestChannel(click.x, click.y, kLeft, kTop, kLeft + width, kTop + kHeight, number, first,
                                  last, testInvisible, physicalUnits, centred) != FALSE;
}

class CurveHitTestTest : public ::testing::Test {
protected:
    CSessionData& Open(const SessionPairRecipe& recipe) {
        const std::string path = m_dir.File("hits" + std::to_string(m_pairs.size()) + ".gv");
        WriteSessionPair(path, recipe);
        m_pairs.push_back(std::make_unique<MappedSessionPair>(path));
        return m_pairs.back()->Session();
    }

    // 1001 samples. Channel 0 rises by 7 a sample; channel 1 holds 50 but for a spike of 90 at sample 500;
    // digital channel 32 alternates 0, 1.
    CSessionData& OpenRawFixture() {
        SessionPairRecipe recipe;
        recipe.analogCount = 2;
        recipe.digitalCount = 1;
        recipe.sampleCount = 1001;
        recipe.settings = PlainSettings;
        recipe.code = [](int channel, std::int64_t sample) {
            if (channel == 0)
                return static_cast<std::int32_t>(7 * sample);
            return sample == 500 ? 90 : 50;
        };
        recipe.bit = [](int, std::int64_t sample) { return sample % 2 == 1; };
        return Open(recipe);
    }

    TempDir m_dir;
    std::vector<std::unique_ptr<MappedSessionPair>> m_pairs;
};

// 40 px over samples 0 .. 10: sample i is drawn at column 4i, and a click in a column hits within the
// tolerance of the rows the segment through it paints there, from the column's left edge to its right edge.
// Channel 0 falls 7 rows a sample: at x = 10 (samples 2 .. 3, rows 86 .. 79) it paints rows 82.5 .. 80.75,
// so rows 81 .. 83; at x = 13 (samples 3 .. 4, rows 79 .. 72) rows 77.25 .. 75.5, so 76 .. 77. With the zero
// line at KSeek (50 rows down) the same curve lies 50 rows higher. Digital channel 32 climbs from row 100 to
// row 0 over columns 8 .. 12: at x = 10 it paints rows 50 .. 25, or 0 .. -25 at KSeek. The line through
// every sample is steep there, and a click on any of those rows is on it.
TEST_F(CurveHitTestTest, EverySampleFormHitsWithinTheToleranceOfTheSegmentAsPainted) {
    const CSessionData& session = OpenRawFixture();
    struct Case {
        int number;
        Click click;
        BOOL centred;
        bool hit;
    };
    const Case cases[] = {
        {0, {10, 70}, TRUE, true},   {0, {10, 69}, TRUE, false},   {0, {10, 94}, TRUE, true},
        {0, {10, 95}, TRUE, false},  {0, {13, 65}, TRUE, true},    {0, {13, 64}, TRUE, false},
        {0, {13, 88}, TRUE, true},   {0, {13, 89}, TRUE, false},   {0, {10, 20}, FALSE, true},
        {0, {10, 19}, FALSE, false}, {0, {10, 44}, FALSE, true},   {0, {10, 45}, FALSE, false},
        {32, {10, 22}, TRUE, true},  {32, {10, 21}, TRUE, false},  {32, {10, 53}, TRUE, true},
        {32, {10, 54}, TRUE, false}, {32, {10, -28}, FALSE, true}, {32, {10, -29}, FALSE, false},
        {32, {10, 3}, FALSE, true},  {32, {10, 4}, FALSE, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hits(session, c.number, 0, 10, 40, c.click, c.centred), c.hit)
            << "channel " << c.number << " at (" << c.click.x << ", " << c.click.y << ")"
            << (c.centred ? " centred" : " at KSeek");
    }
}

// Where the line runs flat it paints one row, and the tolerance reaches 11 rows either side of it: channel 1
// holds 50 over samples 0 .. 10, on row 50 when centred.
TEST_F(CurveHitTestTest, AFlatLineIsHitUpToElevenRowsAway) {
    const CSessionData& session = OpenRawFixture();
    EXPECT_TRUE(Hits(session, 1, 0, 10, 40, {10, 39}));
    EXPECT_FALSE(Hits(session, 1, 0, 10, 40, {10, 38}));
    EXPECT_TRUE(Hits(session, 1, 0, 10, 40, {10, 61}));
    EXPECT_FALSE(Hits(session, 1, 0, 10, 40, {10, 62}));
}

// 100 px over samples 0 .. 1000: column x lies at sample 10x and folds the samples within 50.05 of it.
// Channel 1 lies on row 50 but for the spike at sample 500 up on row 10.
TEST_F(CurveHitTestTest, RawColumnsHitTheBandOfTheirWindow) {
    const CSessionData& session = OpenRawFixture();
    struct Case {
        const char* name;
        Click click;
        bool hit;
    };
    const Case cases[] = {
        {"window reaches the spike from the left", {45, 30}, true},
        {"window ends just before the spike", {44, 30}, false},
        {"window reaches the spike from the right", {55, 30}, true},
        {"window starts just after the spike", {56, 30}, false},
        {"12 px above the band", {50, -2}, false},
        {"11 px above the band", {50, -1}, true},
        {"11 px below the band", {50, 61}, true},
        {"12 px below the band", {50, 62}, false},
        // A window folding samples outside the recording would take in code 0, row 100.
        {"window clamped at the first sample", {0, 90}, false},
        {"window clamped at the last sample", {100, 90}, false},
        {"curve at the first sample", {0, 50}, true},
        {"curve at the last sample", {100, 50}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hits(session, 1, 0, 1000, 100, c.click), c.hit) << c.name;
}

// A negative gain, nominal or KY puts the maximum's row below the minimum's; the band lies between them
// all the same: rows 150 .. 190 around the spike.
TEST_F(CurveHitTestTest, RawColumnBandHoldsWhicheverWayTheScaleTurns) {
    CSessionData& session = OpenRawFixture();
    struct Case {
        const char* name;
        double gain;
        double nominal;
        double ky;
        BOOL physicalUnits;
    };
    const Case cases[] = {
        {"negative gain", -1, 100, 1, TRUE},
        {"negative nominal", 1, -100, 1, TRUE},
        {"negative nominal in percent", 1, -100, 1, FALSE},
        {"negative KY", 1, 100, -1, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.SetChannelGain(1, c.gain);
        session.SetChannelNominal(1, c.nominal);
        session.SetChannelKY(1, c.ky);
        EXPECT_TRUE(Hits(session, 1, 0, 1000, 100, {50, 170}, TRUE, FALSE, c.physicalUnits));
        EXPECT_FALSE(Hits(session, 1, 0, 1000, 100, {20, 170}, TRUE, FALSE, c.physicalUnits));
        EXPECT_FALSE(Hits(session, 1, 0, 1000, 100, {50, 30}, TRUE, FALSE, c.physicalUnits));
    }
}

// 1,000,000 samples whose .ext records lie on 50 but for record 5000 (entry 500 of level 1000, entry 50 of
// level 10000) at 90. Each plot puts 25 items either side of the click in its window.
TEST_F(CurveHitTestTest, LevelColumnsHitTheBandOfTheirWindow) {
    SessionPairRecipe recipe;
    recipe.analogCount = 1;
    recipe.digitalCount = 0;
    recipe.sampleCount = 1'000'000;
    recipe.settings = PlainSettings;
    recipe.sparseSamples = true;
    recipe.extRecord = [](std::int64_t record, std::uint8_t* bytes) {
        const std::int32_t code = record == 5000 ? 90 : 50;
        PutPair(bytes, code, code);
    };
    const CSessionData& session = Open(recipe);

    struct Plot {
        const char* form;
        double first;
        double last;
        int width;
        int reachesSpikeFromLeft;  // the first column whose window takes in the spike; one before does not
        int reachesSpikeFromRight; // the last one; one after does not
    };
    const Plot plots[] = {
        {"level 100", 0, 999'999, 2000, 995, 1005},    // record 5x, spike at 5000
        {"level 1000", 100'000, 999'999, 180, 75, 85}, // entry 5x + 100, spike at 500
        {"level 10000", 0, 999'999, 20, 5, 15},        // entry 5x, spike at 50
    };
    for (const Plot& p : plots) {
        SCOPED_TRACE(p.form);
        const auto hits = [&](int x, int y) { return Hits(session, 0, p.first, p.last, p.width, {x, y}); };
        EXPECT_TRUE(hits(p.reachesSpikeFromLeft, 30));
        EXPECT_FALSE(hits(p.reachesSpikeFromLeft - 1, 30));
        EXPECT_TRUE(hits(p.reachesSpikeFromRight, 30));
        EXPECT_FALSE(hits(p.reachesSpikeFromRight + 1, 30));
        // At both ends the window reaches past the items that exist, which must not add a (0, 0) on row 100.
        for (const int x : {0, p.width}) {
            EXPECT_TRUE(hits(x, 50)) << "x " << x;
            EXPECT_FALSE(hits(x, 90)) << "x " << x;
        }
    }
}

TEST_F(CurveHitTestTest, InvisibleChannelIsHitOnlyWhenAsked) {
    CSessionData& session = OpenRawFixture();
    for (const int number : {0, 32}) {
        SCOPED_TRACE(testing::Message() << "channel " << number);
        const Click onCurve = number == 0 ? Click{10, 83} : Click{10, 50};
        session.SetChannelVisible(number, 0);
        EXPECT_FALSE(Hits(session, number, 0, 10, 40, onCurve));
        EXPECT_TRUE(Hits(session, number, 0, 10, 40, onCurve, TRUE, TRUE));
    }
}

// Scales that are not numbers or put rows millions of pixels away, and clicks far outside the plot: no
// crash, and an answer that agrees with the curve as drawn (rows brought to +/- 2^22).
TEST_F(CurveHitTestTest, NonFiniteScalesAndFarClicksAreAnsweredSafely) {
    CSessionData& session = OpenRawFixture();
    struct Case {
        const char* name;
        double ky;
        int number;
        double last;
        int width;
        Click click;
        bool hit;
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"KY not a number, every sample", kNaN, 0, 10, 40, {10, 83}, false},
        {"KY not a number, columns", kNaN, 1, 1000, 100, {50, 50}, false},
        {"huge KY, columns: far above", 1e300, 1, 1000, 100, {50, -(1 << 22)}, true},
        {"huge KY, columns: not on the plot", 1e300, 1, 1000, 100, {50, 50}, false},
        // The line through every sample ends where it is drawn; beyond it nothing is hit, not even the zero
        // line that the samples past the recording would read.
        {"click far right, every sample", 1, 0, 10, 40, {INT_MAX, 100}, false},
        {"click far left, every sample", 1, 0, 10, 40, {INT_MIN, 100}, false},
        {"click on the line's last segment", 1, 0, 10, 40, {43, 30}, true},
        {"click far right, columns", 1, 1, 1000, 100, {INT_MAX, 50}, false},
        {"click far left, columns", 1, 1, 1000, 100, {INT_MIN, 50}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.SetChannelKY(c.number, c.ky);
        EXPECT_EQ(Hits(session, c.number, 0, c.last, c.width, c.click), c.hit);
    }
}

TEST_F(CurveHitTestTest, NothingIsHitWithoutAChannelOrASession) {
    const CSessionData& session = OpenRawFixture();
    for (const int number : {-1, 2, 31, 33, 96})
        EXPECT_FALSE(Hits(session, number, 0, 10, 40, {10, 100}, TRUE, TRUE)) << "channel " << number;
    const CSessionData empty(0, nullptr, 0, nullptr, 0);
    EXPECT_FALSE(Hits(empty, 0, 0, 10, 40, {10, 100}, TRUE, TRUE));
}

} // namespace
