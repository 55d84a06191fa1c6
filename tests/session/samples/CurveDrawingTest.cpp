#include "session/samples/CurveRenderer.h"
#include "session/samples/SessionData.h"

#include "tests/session/ChannelBlockFixture.h"
#include "tests/support/MappedSessionPair.h"
#include "tests/support/RecordingDC.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::DrawCall;
using testsupport::MappedSessionPair;
using testsupport::RecordingDC;
using testsupport::SessionPairRecipe;
using testsupport::TempDir;
using testsupport::WriteSessionPair;

constexpr int kFar = 1 << 22;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Settings under which rows are easy to read: on a plot 200 high the zero line lies 100 below the top and an
// analog code c lies c rows above it; a set digital bit lies at the plot's top.
void PlainSettings(AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
    for (int i = 0; i < kAnalogSlots; ++i) {
        analog.LineWidth[i] = 1;
        analog.Color[i] = static_cast<std::int32_t>(RGB(static_cast<BYTE>(i), 100, 200));
        analog.KY[i] = 1;
        analog.KSeek[i] = 0.5;
        analog.Visible[i] = 1;
        analog.Nominal[i] = 100;
        analog.Gain[i] = 1;
    }
    for (int j = 0; j < kDigitalSlots; ++j) {
        digital.LineWidth[j] = 1;
        digital.Color[j] = static_cast<std::int32_t>(RGB(200, static_cast<BYTE>(j), 100));
        digital.KY[j] = 1;
        digital.KSeek[j] = 0.5;
        digital.Visible[j] = 1;
        digital.Gain[j] = 1;
    }
}

SessionPairRecipe PlainRecipe(int analogCount, int digitalCount, std::int64_t sampleCount) {
    SessionPairRecipe recipe;
    recipe.analogCount = analogCount;
    recipe.digitalCount = digitalCount;
    recipe.sampleCount = sampleCount;
    recipe.settings = PlainSettings;
    return recipe;
}

// An .ext record of a session with one analog channel and no digital ones: its maximum, then its minimum.
void PutPair(std::uint8_t* bytes, std::int32_t max, std::int32_t min) {
    for (int b = 0; b < 4; ++b) {
        bytes[b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(max) >> (8 * b));
        bytes[4 + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(min) >> (8 * b));
    }
}

// The arguments every curve call takes after the range, with the plain choices as defaults.
struct Flags {
    BOOL drawInvisible = FALSE;
    BOOL ownPenStyle = FALSE;
    BOOL monochrome = FALSE;
    BOOL physicalUnits = TRUE;
    BOOL centred = TRUE;
};

void Draw(const CSessionData& session, CDC* dc, int number, const CRect& plot, double first, double last,
          const Flags& flags = {}) {
    session.DrawChannel(dc, plot.left, plot.top, plot.right, plot.bottom, number, first, last,
                        flags.drawInvisible, flags.ownPenStyle, flags.monochrome, flags.physicalUnits,
                        flags.centred);
}

// What a surface was asked to draw, comparable as a whole.
struct Drawn {
    DrawCall::Kind kind;
    std::vector<CPoint> points;
    CPen pen;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

std::vector<Drawn> DrawnOn(const RecordingDC& dc) {
    std::vector<Drawn> drawn;
    for (const DrawCall& call : dc.Calls())
        drawn.push_back({call.kind, call.points, call.pen});
    return drawn;
}

// The drawing calls as MoveTo/LineTo targets, for exact comparison with the vertices the rules give.
struct Vertex {
    bool move;
    CPoint at;
    friend bool operator==(const Vertex&, const Vertex&) = default;
};

std::vector<Vertex> VerticesOn(const RecordingDC& dc) {
    std::vector<Vertex> vertices;
    for (const DrawCall& call : dc.Calls())
        vertices.push_back({call.kind == DrawCall::MoveTo, call.points.back()});
    return vertices;
}

// A column of a column-form curve: two LineTo calls at its x, one to each extreme, read back as codes
// (code = zero row - row under the plain settings).
struct Column {
    int x;
    std::int32_t min;
    std::int32_t max;
};

std::vector<Column> ColumnsOn(const RecordingDC& dc, int zeroRow) {
    const std::vector<CPoint> targets = dc.LineTargets();
    EXPECT_EQ(targets.size() % 2, 0u);
    std::vector<Column> columns;
    for (std::size_t i = 0; i + 1 < targets.size(); i += 2) {
        EXPECT_EQ(targets[i].x, targets[i + 1].x) << "column " << columns.size();
        const std::int32_t a = zeroRow - targets[i].y;
        const std::int32_t b = zeroRow - targets[i + 1].y;
        columns.push_back({targets[i].x, std::min(a, b), std::max(a, b)});
    }
    return columns;
}

// The channels of both blocks over a plot and a range, drawn all at once and then one by one (hidden ones
// too): the curves must be the same, one for each of the slots with samples.
void ExpectAllChannelsDrawWhatEachDraws(const CAnalogChannelData& analog, int analogSlots,
                                        const CDigitalChannelData& digital, int digitalSlots,
                                        const CRect& plot, double first, double last) {
    RecordingDC all;
    analog.DrawAllChannels(&all, plot.left, plot.top, plot.right, plot.bottom, first, last, TRUE, FALSE,
                           FALSE, TRUE, FALSE);
    digital.DrawAllChannels(&all, plot.left, plot.top, plot.right, plot.bottom, first, last, TRUE, FALSE,
                            FALSE, FALSE);
    RecordingDC each;
    for (int slot = 0; slot < analogSlots; ++slot)
        analog.DrawChannel(&each, plot.left, plot.top, plot.right, plot.bottom, slot, first, last, TRUE,
                           FALSE, FALSE, TRUE, FALSE);
    for (int slot = 0; slot < digitalSlots; ++slot)
        digital.DrawChannel(&each, plot.left, plot.top, plot.right, plot.bottom, slot, first, last, TRUE,
                            FALSE, FALSE, FALSE);
    EXPECT_EQ(all.Strokes().size(), static_cast<std::size_t>(analogSlots + digitalSlots));
    EXPECT_EQ(DrawnOn(all), DrawnOn(each));
}

class CurveDrawingTest : public ::testing::Test {
protected:
    CSessionData& Open(const SessionPairRecipe& recipe) {
        const std::string path = m_dir.File("curves" + std::to_string(m_pairs.size()) + ".gv");
        WriteSessionPair(path, recipe);
        m_pairs.push_back(std::make_unique<MappedSessionPair>(path));
        return m_pairs.back()->Session();
    }

    TempDir m_dir;
    std::vector<std::unique_ptr<MappedSessionPair>> m_pairs;
};

// A curve source whose data names what was read: every sample reads code -1 and every fold of a column
// form answers the form's own number, so the rows drawn (row = code) tell which data the curve came from.
struct FormNamingSource {
    void Read(std::int64_t, std::int64_t count, std::int32_t* codes) const { std::fill_n(codes, count, -1); }
    CodePair Fold(CurveForm form, std::int64_t, std::int64_t, std::int64_t) const {
        const auto name = static_cast<std::int32_t>(form);
        return {name, name};
    }
    std::int64_t Available(CurveForm) const { return std::numeric_limits<std::int64_t>::max(); }
};

TEST(CurveFormTest, PlotWidthAgainstSampleCountChoosesTheData) {
    struct Case {
        double width;
        double first;
        double last;
        CurveForm expected;
    };
    const Case cases[] = {
        {1000, 0, 999, CurveForm::Samples}, // w = n
        {1000, 0, 1000, CurveForm::SampleMinMax},
        {1000, 0.5, 999.75, CurveForm::SampleMinMax}, // n = 1000.25 (whole samples would count 1000)
        {100, 0.5, 9999.25, CurveForm::SampleMinMax}, // n / 100 = 99.9975
        {1000, 0, 99'998, CurveForm::SampleMinMax},   // n / 100 = 999.99
        {1000, 0, 99'999, CurveForm::Level100},       // n / 100 = w
        {1000, 0, 100'000, CurveForm::Level100},      // 100,001 samples
        {1000, 0, 999'998, CurveForm::Level100},      // n / 1000 = 999.999
        {1000, 0, 999'999, CurveForm::Level1000},     // n / 1000 = w
        {1000, 0, 9'999'998, CurveForm::Level1000},   // n / 10000 = 999.9999
        {1000, 0, 9'999'999, CurveForm::Level10000},  // n / 10000 = w
        {500, 0, 4'999'999, CurveForm::Level10000},
        {100, 2500, 12'499, CurveForm::Level100},
    };
    const auto row = [](std::int32_t code) -> std::optional<int> { return code; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px over " << c.first << " .. " << c.last);
        RecordingDC dc;
        const CurvePlot plot{7, 0, 7 + static_cast<int>(c.width), 100, c.first, c.last};
        DrawCurve(dc, plot, FormNamingSource{}, row);
        const std::vector<CPoint> targets = dc.LineTargets();
        ASSERT_FALSE(targets.empty());
        const int expectedRow = c.expected == CurveForm::Samples ? -1 : static_cast<int>(c.expected);
        EXPECT_TRUE(
            std::all_of(targets.begin(), targets.end(), [&](const CPoint& p) { return p.y == expectedRow; }))
            << "first row " << targets.front().y;
    }
}

// Raw codes 10; .ext records (20, 20) but for record 112 (30) and record 105 (40). Drawn from sample 11500,
// level 100 starts at record 115, level 1000 at entry 11 (records 110..119) and level 10000 at entry 1
// (records 100..199), so the codes drawn name the data each form read.
TEST_F(CurveDrawingTest, EachFormDrawsItsOwnData) {
    SessionPairRecipe recipe = PlainRecipe(1, 0, 211'500);
    recipe.code = [](int, std::int64_t) { return 10; };
    recipe.extRecord = [](std::int64_t record, std::uint8_t* bytes) {
        const std::int32_t code = record == 112 ? 30 : record == 105 ? 40 : 20;
        PutPair(bytes, code, code);
    };
    const CSessionData& session = Open(recipe);

    struct Case {
        const char* form;
        double last;
        std::set<std::int32_t> codes;
        std::size_t lineCount;
    };
    const Case cases[] = {
        {"every sample", 11'515, {10}, 17}, // samples 11500 .. 11516
        {"raw min/max", 12'499, {10}, 40},     {"level 100", 21'499, {20}, 40},
        {"level 1000", 111'499, {20, 30}, 40}, {"level 10000", 211'499, {20, 40}, 40},
    };
    const CRect plot{0, 0, 20, 200};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        RecordingDC dc;
        Draw(session, &dc, 0, plot, 11'500, c.last);
        std::set<std::int32_t> codes;
        for (const CPoint& p : dc.LineTargets())
            codes.insert(100 - p.y);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(dc.LineTargets().size(), c.lineCount);
    }
}

TEST_F(CurveDrawingTest, RowsFollowTheChannelsScaleAndZeroLine) {
    SessionPairRecipe recipe = PlainRecipe(1, 1, 8);
    recipe.code = [](int, std::int64_t sample) {
        constexpr std::int32_t kCodes[] = {50, 99, 20, 211, 0, 0, 0, 0};
        return kCodes[sample];
    };
    recipe.bit = [](int, std::int64_t sample) { return sample % 2 == 1; };
    CSessionData& session = Open(recipe);

    struct Case {
        const char* name;
        int number;
        std::int64_t sample; // codes 50, 99, 20, 211; bits 0, 1
        double ky, kSeek, gain, nominal, offset;
        BOOL physicalUnits, centred;
        int top, height;
        int expectedRow;
    };
    const Case cases[] = {
        // 240 - 50 % x 2 x 400 / 200
        {"percent, zero line at KSeek", 0, 0, 2, 0.5, 1, 100, 0, FALSE, FALSE, 40, 400, 40},
        // 110 - (0.5 x 99 + 1) x 200 / 200 = 59.5
        {"physical units with gain and offset", 0, 1, 1, 0.5, 0.5, 100, 1, TRUE, TRUE, 10, 200, 59},
        {"KSeek places the zero line", 0, 2, 1, 0.25, 1, 100, 0, TRUE, FALSE, 0, 200, 30},
        {"centred ignores KSeek", 0, 2, 1, 0.25, 1, 100, 0, TRUE, TRUE, 0, 200, 80},
        {"nominal scales physical units", 0, 2, 1, 0.5, 1, 25, 0, TRUE, TRUE, 0, 200, 20},
        {"nominal scales percent", 0, 2, 1, 0.5, 1, 25, 0, FALSE, TRUE, 0, 200, 20},
        {"negative KY turns the curve over", 0, 2, -1, 0.5, 1, 100, 0, TRUE, TRUE, 0, 200, 120},
        // 50.5 - 20 x 101 / 200 = 40.4
        {"odd height", 0, 2, 1, 0.5, 1, 100, 0, TRUE, TRUE, 0, 101, 40},
        // 100 - 0.5 x 211 = -5.5, truncated toward zero
        {"above the plot truncates toward zero", 0, 3, 1, 0.5, 0.5, 100, 0, TRUE, TRUE, 0, 200, -5},
        {"nominal 0 in physical units lies on the zero line", 0, 1, 1, 0.5, 1, 0, 0, TRUE, TRUE, 10, 200,
         110},
        {"nominal 0 in percent lies on the zero line", 0, 1, 1, 0.5, 1, 0, 0, FALSE, TRUE, 10, 200, 110},
        {"digital set bit at the plot top", 32, 1, 1, 0.5, 1, 0, 0, TRUE, FALSE, 30, 200, 30},
        {"digital clear bit at mid-height", 32, 0, 1, 0.5, 1, 0, 0, TRUE, FALSE, 30, 200, 130},
        // 180 - 1 x 200 x 0.1 x 0.5
        {"digital gain and KSeek", 32, 1, 1, 0.9, 0.1, 0, 0, TRUE, FALSE, 0, 200, 170},
        {"digital centred ignores KSeek", 32, 1, 2, 0.9, 1, 0, 0, TRUE, TRUE, 0, 200, -100},
        // 50.5 - 101 x 0.3 x 0.5 = 35.35
        {"digital odd height", 32, 1, 1, 0.5, 0.3, 0, 0, FALSE, FALSE, 0, 101, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.SetChannelKY(c.number, c.ky);
        session.SetChannelKSeek(c.number, c.kSeek);
        session.SetChannelGain(c.number, c.gain);
        session.SetChannelNominal(c.number, c.nominal);
        session.SetChannelOffset(c.number, c.offset);
        RecordingDC dc;
        // Two pixels over two samples: the curve starts at the case's sample.
        Draw(session, &dc, c.number, {0, c.top, 2, c.top + c.height}, static_cast<double>(c.sample),
             static_cast<double>(c.sample + 1), {.physicalUnits = c.physicalUnits, .centred = c.centred});
        ASSERT_FALSE(dc.Calls().empty());
        EXPECT_EQ(dc.Calls().front().kind, DrawCall::MoveTo);
        EXPECT_EQ(dc.Calls().front().points[0].y, c.expectedRow);
    }
}

// 10 px over 0.5 .. 4.5: 2.5 px per sample, samples 0 .. 5 where sample 5 lies past the recording's end.
TEST_F(CurveDrawingTest, EverySampleFormDrawsThroughEachSample) {
    SessionPairRecipe recipe = PlainRecipe(1, 0, 5);
    recipe.code = [](int, std::int64_t sample) {
        return static_cast<std::int32_t>(sample == 0 ? 15 : 10 * sample);
    };
    const CSessionData& session = Open(recipe);

    RecordingDC dc;
    Draw(session, &dc, 0, {0, 0, 10, 200}, 0.5, 4.5);

    // x = trunc(2.5 x (i - 0.5)): -1.25 truncates toward zero to -1.
    const std::vector<Vertex> expected = {
        {true, {-1, 85}}, {false, {-1, 85}}, {false, {1, 90}},   {false, {3, 80}},
        {false, {6, 70}}, {false, {8, 60}},  {false, {11, 100}},
    };
    EXPECT_EQ(VerticesOn(dc), expected);
}

// 4 px over 12 samples: columns of 3 samples, each starting at the extreme nearer the previous column's end.
TEST_F(CurveDrawingTest, ColumnsStartAtTheExtremeNearerThePreviousEnd) {
    SessionPairRecipe recipe = PlainRecipe(1, 0, 12);
    recipe.code = [](int, std::int64_t sample) {
        constexpr std::int32_t kCodes[] = {0, 10, 5, /**/ 4, 2, 9, /**/ 7, 3, 6, /**/ 4, 10, 8};
        return kCodes[sample];
    };
    const CSessionData& session = Open(recipe);

    RecordingDC dc;
    Draw(session, &dc, 0, {20, 0, 24, 200}, 0, 11);

    const std::vector<Vertex> expected = {
        {true, {20, 100}}, {false, {20, 100}}, {false, {20, 90}}, // starts at its minimum 0
        {false, {21, 91}}, {false, {21, 98}},                     // after 10, max 9 is nearer than min 2
        {false, {22, 97}}, {false, {22, 93}},                     // after 2, min 3 is nearer than max 7
        {false, {23, 90}}, {false, {23, 96}}, // after 7, min 4 and max 10 are equally near: max first
    };
    EXPECT_EQ(VerticesOn(dc), expected);
}

// 1000 px over a ramp of 1550 samples (code = index): 1.55 samples per column, so the columns must take
// one or two samples each, end to end.
TEST_F(CurveDrawingTest, ColumnsLoseNoSampleBetweenThem) {
    SessionPairRecipe recipe = PlainRecipe(1, 0, 1550);
    recipe.code = [](int, std::int64_t sample) { return static_cast<std::int32_t>(sample); };
    const CSessionData& session = Open(recipe);

    RecordingDC dc;
    Draw(session, &dc, 0, {0, 0, 1000, 200}, 0, 1549);
    const std::vector<Column> columns = ColumnsOn(dc, 100);

    ASSERT_EQ(columns.size(), 1000u);
    std::int32_t next = 0;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "column " << k);
        EXPECT_EQ(columns[k].x, static_cast<int>(k));
        EXPECT_EQ(columns[k].min, next);
        EXPECT_GE(columns[k].max - columns[k].min, 0);
        EXPECT_LE(columns[k].max - columns[k].min, 1);
        next = columns[k].max + 1;
    }
    EXPECT_EQ(next, 1550);
}

// 7 px over 17 samples (2.43 samples per column): channel c holds a one-sample spike at sample c, and the
// spike must rise in the column covering that sample.
TEST_F(CurveDrawingTest, OneSampleSpikeShowsInTheColumnHoldingIt) {
    constexpr int kSamples = 17;
    SessionPairRecipe recipe = PlainRecipe(kSamples, 0, kSamples);
    recipe.code = [](int channel, std::int64_t sample) { return sample == channel ? 50 : 0; };
    const CSessionData& session = Open(recipe);

    // Column k covers samples trunc(k x 17 / 7) .. trunc((k + 1) x 17 / 7) - 1.
    constexpr int kColumnStarts[] = {0, 2, 4, 7, 9, 12, 14};
    for (int spike = 0; spike < kSamples; ++spike) {
        SCOPED_TRACE(testing::Message() << "spike at sample " << spike);
        RecordingDC dc;
        Draw(session, &dc, spike, {0, 0, 7, 200}, 0, kSamples - 1);
        const std::vector<Column> columns = ColumnsOn(dc, 100);
        ASSERT_EQ(columns.size(), 7u);
        const auto column = std::upper_bound(std::begin(kColumnStarts), std::end(kColumnStarts), spike) -
                            std::begin(kColumnStarts) - 1;
        for (std::size_t k = 0; k < columns.size(); ++k)
            EXPECT_EQ(columns[k].max, static_cast<std::ptrdiff_t>(k) == column ? 50 : 0) << "column " << k;
    }
}

// .ext record r holds (1000 + r, 1000 + r), so a column's extremes name the records, level-1000 entries or
// level-10000 entries it folded. 400,000 samples: 4000 records, 400 and 40 entries.
TEST_F(CurveDrawingTest, LevelColumnsFoldWholeEntriesUpToTheLastThatExists) {
    SessionPairRecipe recipe = PlainRecipe(1, 0, 400'000);
    recipe.sparseSamples = true;
    recipe.extRecord = [](std::int64_t record, std::uint8_t* bytes) {
        PutPair(bytes, static_cast<std::int32_t>(1000 + record), static_cast<std::int32_t>(1000 + record));
    };
    const CSessionData& session = Open(recipe);

    using Items = std::vector<std::pair<std::int64_t, std::int64_t>>;
    // p = first / L = 2.5 and s = 3.6 items per column: column k takes trunc(2.5 + 3.6k) .. trunc(2.5
    // + 3.6(k+1)) - 1.
    const Items uneven = {{2, 5},   {6, 8},   {9, 12},  {13, 15}, {16, 19},
                          {20, 23}, {24, 26}, {27, 30}, {31, 33}, {34, 37}};
    struct Case {
        const char* form;
        std::int64_t samplesPerItem;
        double first;
        double last;
        int width;
        Items items;
    };
    const Case cases[] = {
        {"level 100", 100, 250, 3849, 10, uneven},
        {"level 1000", 1000, 2500, 38'499, 10, uneven},
        {"level 10000", 10000, 25'000, 384'999, 10, uneven},
        // Entries 35 .. 42 in columns of 2, of which only 35 .. 39 exist.
        {"level 10000 past the recording",
         10000,
         350'000,
         429'999,
         4,
         {{35, 36}, {37, 38}, {39, 39}, {39, 39}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        RecordingDC dc;
        Draw(session, &dc, 0, {0, 0, c.width, 200}, c.first, c.last);
        Items items;
        for (const Column& column : ColumnsOn(dc, 100)) {
            // Item i folds records i x L / 100 .. (i + 1) x L / 100 - 1.
            const std::int64_t recordsPerItem = c.samplesPerItem / 100;
            items.emplace_back((column.min - 1000) / recordsPerItem,
                               (column.max - 1000 - (recordsPerItem - 1)) / recordsPerItem);
        }
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(CurveDrawingTest, PenFollowsTheChannelStyleAndIsPutBack) {
    SessionPairRecipe recipe = PlainRecipe(1, 1, 20);
    const COLORREF kColor = RGB(200, 100, 50);
    const COLORREF kBlack = RGB(0, 0, 0);
    CSessionData& session = Open(recipe);

    struct Case {
        const char* name;
        BOOL ownPenStyle;
        BOOL monochrome;
        int lineType;
        int lineWidth;
        CPen expected;
    };
    const Case cases[] = {
        {"thin solid line in the channel colour", FALSE, FALSE, PS_DOT, 3, CPen(PS_SOLID, 1, kColor)},
        {"monochrome thin line is black", FALSE, TRUE, PS_DOT, 3, CPen(PS_SOLID, 1, kBlack)},
        {"own style: geometric with flat ends", TRUE, FALSE, PS_DOT, 3,
         CPen(PS_GEOMETRIC | PS_DOT | PS_ENDCAP_FLAT, 3, kColor)},
        {"own style in monochrome", TRUE, TRUE, PS_DASH, 2,
         CPen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 2, kBlack)},
        {"line type 5 is the null pen", TRUE, FALSE, 5, 4,
         CPen(PS_GEOMETRIC | PS_NULL | PS_ENDCAP_FLAT, 4, kColor)},
    };
    for (const int number : {0, 32}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "channel " << number << ": " << c.name);
            session.SetChannelColor(number, kColor);
            session.SetChannelLineType(number, c.lineType);
            session.SetChannelLineWidth(number, c.lineWidth);
            RecordingDC dc;
            CPen mine(PS_DASHDOT, 1, RGB(1, 2, 3));
            dc.SelectObject(&mine);
            for (const auto& [first, last] : {std::pair{0.0, 19.0}, std::pair{0.0, 9.0}}) // columns, samples
                Draw(session, &dc, number, {0, 0, 10, 200}, first, last,
                     {.ownPenStyle = c.ownPenStyle, .monochrome = c.monochrome});
            ASSERT_FALSE(dc.Calls().empty());
            for (const DrawCall& call : dc.Calls())
                EXPECT_EQ(call.pen, c.expected);
            EXPECT_EQ(&dc.GetCurrentPen(), &mine);
        }
    }
}

TEST_F(CurveDrawingTest, InvisibleChannelIsDrawnOnlyWhenAsked) {
    CSessionData& session = Open(PlainRecipe(1, 1, 20));
    session.SetChannelVisible(0, 0);
    session.SetChannelVisible(32, 0);
    const CRect plot{0, 0, 10, 200};
    for (const int number : {0, 32}) {
        SCOPED_TRACE(testing::Message() << "channel " << number);
        RecordingDC hidden;
        Draw(session, &hidden, number, plot, 0, 19);
        EXPECT_TRUE(hidden.Calls().empty());
        RecordingDC shown;
        Draw(session, &shown, number, plot, 0, 19, {.drawInvisible = TRUE});
        EXPECT_FALSE(shown.Calls().empty());
    }
    session.SetChannelVisible(32, 1);
    RecordingDC all;
    session.DrawAllChannels(&all, 0, 0, 10, 200, FALSE, FALSE, FALSE, TRUE, TRUE);
    RecordingDC digitalOnly;
    Draw(session, &digitalOnly, 32, plot, 0, 19);
    EXPECT_EQ(DrawnOn(all), DrawnOn(digitalOnly));
}

// Scales that are not numbers, infinite, or large enough to put rows millions of pixels away: vertices
// without a pixel are left out, far ones are brought to +/- 2^22, and nothing else reaches the surface.
TEST_F(CurveDrawingTest, NonFiniteAndFarPositionsStayBounded) {
    SessionPairRecipe recipe = PlainRecipe(1, 0, 1000);
    recipe.code = [](int, std::int64_t sample) { return static_cast<std::int32_t>(sample % 3 - 1) * 10; };
    CSessionData& session = Open(recipe);

    struct Case {
        const char* name;
        std::function<void(CSessionData&)> adjust;
        double first;
        double last;
        std::optional<bool> drawn; // none: whatever is drawn, as long as it is bounded
        std::set<int> rows;        // when not empty: the only rows allowed
    };
    const auto set = [](double ky, double nominal, double gain) {
        return [=](CSessionData& s) {
            s.SetChannelKY(0, ky);
            s.SetChannelNominal(0, nominal);
            s.SetChannelGain(0, gain);
        };
    };
    const auto plain = set(1, 100, 1);
    const Case cases[] = {
        {"KY not a number, samples", set(kNaN, 100, 1), 0, 9, false, {}},
        {"KY not a number, columns", set(kNaN, 100, 1), 0, 999, false, {}},
        {"infinite KY, samples", set(kInf, 100, 1), 0, 9, false, {}},
        {"tiny nominal and huge KY, samples", set(1e300, 1e-300, 1), 0, 9, false, {}},
        {"tiny nominal and huge KY, columns", set(1e300, 1e-300, 1), 0, 999, false, {}},
        {"huge KY, samples", set(1e300, 100, 1), 0, 9, true, {-kFar, 100, kFar}},
        {"huge KY, columns", set(1e300, 100, 1), 0, 999, true, {-kFar, 100, kFar}},
        {"huge gain, columns", set(1, 100, 1e300), 0, 999, true, {-kFar, 100, kFar}},
        {"range narrower than any pixel", plain, 0, 1e-300, true, {}},
        {"range far beyond the recording", plain, -1e300, 1e300, std::nullopt, {}},
        {"range not a number", plain, kNaN, 9, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.adjust(session);
        RecordingDC dc;
        Draw(session, &dc, 0, {0, 0, 20, 200}, c.first, c.last);
        if (c.drawn) {
            EXPECT_EQ(!dc.Calls().empty(), *c.drawn);
        }
        for (const DrawCall& call : dc.Calls()) {
            for (const CPoint& p : call.points) {
                EXPECT_LE(std::abs(p.x), kFar);
                EXPECT_LE(std::abs(p.y), kFar);
                if (!c.rows.empty()) {
                    EXPECT_TRUE(c.rows.contains(p.y)) << "row " << p.y;
                }
            }
        }
    }
}

TEST_F(CurveDrawingTest, SessionDrawsAnalogChannelsThenDigitalOnes) {
    // The default tables give every channel its own colour, so the calls show whose curve they draw.
    SessionPairRecipe recipe;
    recipe.analogCount = 2;
    recipe.digitalCount = 3;
    recipe.sampleCount = 1000;
    CSessionData& session = Open(recipe);
    session.SetViewRange(100, 299);
    const CRect plot{10, 20, 110, 220};

    const auto channelByChannel = [&](double first, double last) {
        RecordingDC dc;
        for (const int number : {0, 1, 32, 33, 34})
            Draw(session, &dc, number, plot, first, last);
        EXPECT_EQ(dc.Strokes().size(), 5u);
        return DrawnOn(dc);
    };
    RecordingDC all;
    session.DrawAllChannels(&all, plot.left, plot.top, plot.right, plot.bottom, FALSE, FALSE, FALSE, TRUE,
                            TRUE);
    EXPECT_EQ(DrawnOn(all), channelByChannel(100, 299));

    RecordingDC whole;
    session.DrawWholeSession(&whole, plot.left, plot.top, plot.right, plot.bottom, FALSE, FALSE, FALSE, TRUE,
                             TRUE);
    EXPECT_EQ(DrawnOn(whole), channelByChannel(0, 999));

    session.SetActiveChannel(33);
    RecordingDC active;
    session.DrawActiveChannel(&active, plot.left, plot.top, plot.right, plot.bottom, 5, 50, FALSE, FALSE,
                              FALSE, TRUE, TRUE);
    RecordingDC channel33;
    Draw(session, &channel33, 33, plot, 5, 50);
    EXPECT_FALSE(active.Calls().empty());
    EXPECT_EQ(DrawnOn(active), DrawnOn(channel33));
}

// Drawing all channels folds the columns of the record-reading forms for every channel in one pass; the
// curves must be exactly those drawn channel by channel, also where the .ext ends early and a channel is
// hidden.
TEST_F(CurveDrawingTest, AllChannelsAtOnceDrawWhatEachChannelDraws) {
    SessionPairRecipe recipe;
    recipe.analogCount = 3;
    recipe.digitalCount = 12;
    recipe.sampleCount = 50'000;
    recipe.extRecordCount = 430;
    CSessionData& session = Open(recipe);
    session.SetChannelVisible(1, 0);
    session.SetChannelVisible(41, 0);
    const CRect plot{10, 20, 110, 220};
    struct Range {
        double first, last;
    };
    // Raw columns (n / 100 < w < n) and .ext columns (n / 1000 < w <= n / 100), whole and partial.
    for (const Range range :
         {Range{100, 2099}, Range{0, 49'999}, Range{1'234.5, 30'000}, Range{40'000, 49'999}}) {
        session.SetViewRange(range.first, range.last);
        RecordingDC all;
        session.DrawAllChannels(&all, plot.left, plot.top, plot.right, plot.bottom, FALSE, FALSE, FALSE, TRUE,
                                TRUE);
        RecordingDC each;
        for (const int number : {0, 1, 2, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43})
            Draw(session, &each, number, plot, session.GetViewStart(), session.GetViewEnd());
        EXPECT_FALSE(all.Calls().empty());
        EXPECT_EQ(DrawnOn(all), DrawnOn(each)) << range.first << " .. " << range.last;
    }
}

// The level-1000 and level-10000 columns of all channels are folded slot by slot straight from the levels;
// they must be the columns each channel's own fold gives: at the session's start and end, part way into
// entries, with columns past the last entry of the level, where the .ext ends early (its missing records
// fold as (0, 0)), and for a session too short to fill one column per pixel. Every channel's pairs differ
// from record to record, so a column that takes one entry too many or too few shows.
TEST_F(CurveDrawingTest, AllChannelsAtOnceFoldTheLevelsAsEachChannelDoes) {
    using AnalogBlock = blocktest::MappedBlock<CAnalogChannelData>;
    using DigitalBlock = blocktest::MappedBlock<CDigitalChannelData>;
    constexpr int kAnalog = 3;
    constexpr int kDigital = 12;
    struct Session {
        const char* name;
        std::int64_t samples;
        std::int64_t extRecords;
    };
    struct Range {
        double first, last;
        int width;
    };
    const std::vector<Range> ranges = {
        {0, 199'999, 20},         // level 10000, the whole session
        {0, 60'000, 5},           // level 10000 from the start
        {12'345.5, 40'000, 20},   // level 1000 part way into entries
        {170'000, 199'999, 20},   // level 1000 to the end
        {180'000, 215'000, 20},   // level 1000 with columns past the level's end
        {150'000.7, 260'000, 10}, // level 10000 with columns past the level's end
        {-5'000, 20'000, 20},     // level 1000 from before the session
    };
    for (const Session session : {Session{"whole .ext", 200'000, 2000}, Session{"short .ext", 200'000, 1234},
                                  Session{"short session", 23'456, 234}}) {
        SCOPED_TRACE(session.name);
        SessionPairRecipe recipe = PlainRecipe(kAnalog, kDigital, session.samples);
        recipe.sparseSamples = true;
        recipe.extRecordCount = session.extRecords;
        recipe.extRecord = [](std::int64_t record, std::uint8_t* bytes) {
            for (int i = 0; i < kAnalog; ++i) {
                const auto code = static_cast<std::int32_t>((record * 7919 + i * 104'729) % 2001) - 1000;
                PutPair(bytes + 8 * i, code + static_cast<std::int32_t>(record % 13), code);
            }
            for (int j = 0; j < kDigital; ++j) {
                const bool high = (record * 31 + j * 17) % 11 < 5;
                const bool low = high && (record + j) % 3 == 0;
                bytes[8 * kAnalog + 2 * j] = high ? 1 : 0;
                bytes[8 * kAnalog + 2 * j + 1] = low ? 1 : 0;
            }
        };
        const std::string path =
            m_dir.File(std::string("levels-") + std::to_string(session.extRecords) + ".gv");
        WriteSessionPair(path, recipe);
        AnalogBlock analog(path, kGv3x);
        DigitalBlock digital(path, kGv3x);
        for (const Range range : ranges) {
            SCOPED_TRACE(testing::Message() << range.first << " .. " << range.last << " on " << range.width);
            const CRect plot{5, 10, 5 + range.width, 210};
            const CurveForm form = ChooseCurveForm(range.width, range.first, range.last);
            ASSERT_TRUE(form == CurveForm::Level1000 || form == CurveForm::Level10000);
            ExpectAllChannelsDrawWhatEachDraws(analog.Block(), kAnalog, digital.Block(), kDigital, plot,
                                               range.first, range.last);
        }
    }
}

// A column of a long session at full zoom-out covers tens of level-10000 entries, and drawing all channels
// folds its whole tens from the coarser level: the columns must still be those each channel's own fold gives,
// with columns that start and end part way into a ten, cover exactly whole tens, reach before the session or
// past its level's end, and where the .ext ends early. The first analog channel rises and the second falls
// from record to record, so a column that takes one entry too many or too few at either end shows; the third
// and the digital channels have rare extremes scattered anywhere, which a ten left out of the middle loses.
TEST_F(CurveDrawingTest, AllChannelsAtOnceFoldColumnsOfManyEntriesAsEachChannelDoes) {
    using AnalogBlock = blocktest::MappedBlock<CAnalogChannelData>;
    using DigitalBlock = blocktest::MappedBlock<CDigitalChannelData>;
    constexpr int kAnalog = 3;
    constexpr int kDigital = 4;
    constexpr std::int64_t kSamples = 2'000'000; // 200 entries of level 10000, 20 whole tens
    struct Range {
        double first, last;
        int width;
    };
    const Range ranges[] = {
        {0, 1'999'999, 7},           // the whole session, 28.6 entries per column
        {123'456.7, 1'876'543.2, 9}, // part way into tens at both ends
        {0, 1'999'999, 1},           // one column of every whole ten
        {0, 1'999'999, 10},          // columns of exactly two tens each
        {-250'000, 1'500'000, 5},    // from before the session
        {1'000'000, 2'600'000, 4},   // columns past the level's end
    };
    const auto scattered = [](std::int64_t record, int channel) {
        return (static_cast<std::uint64_t>(record) * 2'654'435'761u +
                static_cast<std::uint64_t>(channel) * 40'503u) %
               1'000'003u;
    };
    for (const std::int64_t extRecords : {kSamples / 100, std::int64_t{12'345}}) {
        SCOPED_TRACE(testing::Message() << extRecords << " records");
        SessionPairRecipe recipe = PlainRecipe(kAnalog, kDigital, kSamples);
        recipe.sparseSamples = true;
        recipe.extRecordCount = extRecords;
        recipe.extRecord = [&](std::int64_t record, std::uint8_t* bytes) {
            const auto step = static_cast<std::int32_t>(record);
            const auto rare = static_cast<std::int32_t>(scattered(record, 2)) - 500'000;
            PutPair(bytes, step, step - 50);
            PutPair(bytes + 8, -step, -step - 50);
            PutPair(bytes + 16, rare, rare - static_cast<std::int32_t>(record % 7));
            for (int j = 0; j < kDigital; ++j) {
                // Even channels are high but for rare dips, odd ones low but for rare rises.
                const bool rareRecord = scattered(record, 3 + j) % 1'500 == 0;
                const bool high = (j % 2 == 0) != rareRecord;
                bytes[8 * kAnalog + 2 * j] = high ? 1 : 0;
                bytes[8 * kAnalog + 2 * j + 1] = high ? 1 : 0;
            }
        };
        const std::string path = m_dir.File("tens-" + std::to_string(extRecords) + ".gv");
        WriteSessionPair(path, recipe);
        AnalogBlock analog(path, kGv3x);
        DigitalBlock digital(path, kGv3x);
        for (const Range range : ranges) {
            SCOPED_TRACE(testing::Message() << range.first << " .. " << range.last << " on " << range.width);
            ASSERT_EQ(ChooseCurveForm(range.width, range.first, range.last), CurveForm::Level10000);
            const CRect plot{5, 10, 5 + range.width, 210};
            ExpectAllChannelsDrawWhatEachDraws(analog.Block(), kAnalog, digital.Block(), kDigital, plot,
                                               range.first, range.last);
        }
    }
}

// A session may record channels of one kind only: the other block has no slot to fold.
TEST_F(CurveDrawingTest, AllChannelsOfASessionWithOneKindOfChannelOnly) {
    struct Kinds {
        int analog, digital;
        std::vector<int> numbers;
    };
    for (const Kinds& kinds : {Kinds{2, 0, {0, 1}}, Kinds{0, 3, {32, 33, 34}}}) {
        SessionPairRecipe recipe;
        recipe.analogCount = kinds.analog;
        recipe.digitalCount = kinds.digital;
        recipe.sampleCount = 50'000;
        CSessionData& session = Open(recipe);
        const CRect plot{10, 20, 110, 220};
        // Raw columns, then .ext columns.
        for (const double last : {2'099.0, 49'999.0}) {
            session.SetViewRange(100, last);
            RecordingDC all;
            session.DrawAllChannels(&all, plot.left, plot.top, plot.right, plot.bottom, FALSE, FALSE, FALSE,
                                    TRUE, TRUE);
            RecordingDC each;
            for (const int number : kinds.numbers)
                Draw(session, &each, number, plot, session.GetViewStart(), session.GetViewEnd());
            EXPECT_EQ(all.Strokes().size(), kinds.numbers.size());
            EXPECT_EQ(DrawnOn(all), DrawnOn(each)) << kinds.analog << " analog, up to " << last;
        }
    }
}

TEST_F(CurveDrawingTest, NothingIsDrawnWithoutAChannelASurfaceOrASession) {
    SessionPairRecipe recipe;
    recipe.analogCount = 2;
    recipe.digitalCount = 3;
    const CSessionData& session = Open(recipe);
    const CRect plot{0, 0, 50, 100};
    for (const int number : {-1, 2, 31, 35, 63, 96}) {
        RecordingDC dc;
        Draw(session, &dc, number, plot, 0, 999);
        EXPECT_TRUE(dc.Calls().empty()) << "channel " << number;
    }
    // No surface: nothing to draw on, and no crash.
    Draw(session, nullptr, 0, plot, 0, 999);
    session.DrawAllChannels(nullptr, 0, 0, 50, 100, TRUE, FALSE, FALSE, TRUE, TRUE);
    session.DrawWholeSession(nullptr, 0, 0, 50, 100, TRUE, FALSE, FALSE, TRUE, TRUE);

    const CSessionData empty(0, nullptr, 0, nullptr, 0);
    RecordingDC dc;
    Draw(empty, &dc, 0, plot, 0, 999, {.drawInvisible = TRUE});
    empty.DrawActiveChannel(&dc, 0, 0, 50, 100, 0, 999, TRUE, FALSE, FALSE, TRUE, TRUE);
    empty.DrawAllChannels(&dc, 0, 0, 50, 100, TRUE, FALSE, FALSE, TRUE, TRUE);
    empty.DrawWholeSession(&dc, 0, 0, 50, 100, TRUE, FALSE, FALSE, TRUE, TRUE);
    EXPECT_TRUE(dc.Calls().empty());
}

} // namespace
