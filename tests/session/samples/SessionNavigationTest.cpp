/*
 * Checks how CSessionData moves its visible sample range and places channels vertically, each case
 * run on a session opened from a generated pair of files. Open writes each distinct pair once into
 * a temporary folder and opens a new MappedSessionPair on every call. The navigation test runs a
 * table of cases: it sets a range, confirms the range was taken exactly, applies one operation and
 * compares both ends. VerticalPlacementTest reads the channel settings tables back through
 * GetChannelSettings. This checks that wheel and drag changes reach the channel slots and leave
 * every other slot as it was.
 */
#include "session/samples/SessionData.h"

#include "tests/support/MappedSessionPair.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>

namespace {

using testsupport::MappedSessionPair;
using testsupport::SessionPairRecipe;
using testsupport::TempDir;
using testsupport::WriteSessionPair;

class SessionNavigationTest : public ::testing::Test {
protected:
    // A fresh session over a pair of sampleCount samples; pairs of the same length share their files.
    CSessionData& Open(std::int64_t sampleCount, int analogCount = 2, int digitalCount = 3) {
        // The name carries all three counts, so 1000 samples with 2 analog and 3 digital channels
        // gives pair-1000-2-3.gv, and pairs that differ only in channel counts never share a file.
        std::string name = "pair";
        // The braced list needs one element type, so both channel counts are widened to
        // std::int64_t to sit beside sampleCount.
        for (const std::int64_t part : {sampleCount, std::int64_t{analogCount}, std::int64_t{digitalCount}})
            name.append("-").append(std::to_string(part));
        name.append(".gv");
        const std::string path = m_dir.File(name);
        // insert reports true only for a name not yet seen in this test, so each file is written
        // once and later calls reuse it.
        if (m_written.insert(name).second) {
            SessionPairRecipe fixture;
            fixture.sampleCount = sampleCount;
            fixture.analogCount = analogCount;
            fixture.digitalCount = digitalCount;
            WriteSessionPair(path, fixture);
        }
        // Assigning a new pair destroys the one opened by the previous call; the returned
        // reference is taken from the new pair.
        m_pair = std::make_unique<MappedSessionPair>(path);
        return m_pair->Session();
    }

    TempDir m_dir;
    // Names of the files already written into m_dir during this test.
    std::set<std::string> m_written;
    std::unique_ptr<MappedSessionPair> m_pair;
};

// Ends of a visible range in samples; doubles, since wheel, zoom and pan operations leave
// fractional ends.
struct Range {
    double start;
    double end;
};

// One row of the table: a label for the trace, the sample count N of the pair, the range set
// first, the operation, and the range expected after it.
struct NavigationCase {
    const char* operation;
    std::int64_t sampleCount;
    Range from;
    // Member function pointers such as &S::GoHome convert to this std::function, as do the lambdas
    // built by the helpers below.
    std::function<void(CSessionData&)> apply;
    Range expected;
};

TEST_F(SessionNavigationTest, OperationsMoveTheVisibleRange) {
    using S = CSessionData;
    // The rows fit a shift of delta / 120 tenths of end − start: 120 on 0..999 moves by 99.9, and
    // −240 on 500..599 moves by −19.8 to 480.2..579.2; a shift past N − 1 keeps the width, so
    // 850..949 moved by 99 lands on 900..999.
    const auto wheelScroll = [](int delta) { return [delta](S& s) { s.ScrollByWheel(delta); }; };
    // The rows fit scaling the width by 1 + delta / 1200 about the centre, with each end clamped
    // on its own: 1200 on 400..599 doubles 199 to 398 around 499.5, giving 300.5..698.5, while on
    // 10..109 the start stops at 0 and the end stays at 158.5.
    const auto wheelZoom = [](int delta) { return [delta](S& s) { s.ZoomByWheel(delta); }; };
    // The rows fit x measured from the plot's left edge and scaled by (end − start + 1) / (right −
    // left): 250..750 of 1000 pixels over 400..599 gives 400 + 50 = 450 and 400 + 150 = 550. x1
    // and x2 may come in either order, and right ≤ left changes nothing.
    const auto zoomTo = [](int left, int right, int x1, int x2) {
        return [=](S& s) { s.ZoomToPixels(left, right, x1, x2); };
    };
    // The rows fit a move of (x2 − x1) / (right − left) times (end − start), against the drag: 200
    // pixels right on 400..599 moves back by 39.8 to 360.2..559.2, the same whatever left is. A
    // move past either end keeps the width, so 900..979 pulled left by 79 stops at 920..999.
    const auto pan = [](int left, int right, int x1, int x2) {
        return [=](S& s) { s.PanByPixels(left, right, x1, x2); };
    };

    // Page moves shift by end − start and are clamped so the width is kept: PageLeft on 500..599
    // gives 401..500, and PageRight on N 150 from 0..99 stops at 50..149. ZoomOut widens each end
    // by half of end − start + 1 and clamps each end alone: 400..599 gains 100 per side to
    // 300..699, and 950..998 gains 24.5 to 925.5 and 999.
    const NavigationCase cases[] = {
        {"GoHome", 1000, {400, 599}, &S::GoHome, {0, 199}},
        {"GoHome", 1000, {0, 999}, &S::GoHome, {0, 999}},

        {"PageLeft", 1000, {10, 109}, &S::PageLeft, {0, 99}},
        {"PageLeft", 1000, {500, 599}, &S::PageLeft, {401, 500}},
        {"PageLeft", 1000, {0, 99}, &S::PageLeft, {0, 99}},
        {"ScrollBack", 1000, {500, 599}, &S::ScrollBack, {401, 500}},
        {"ScrollBack", 1000, {10, 109}, &S::ScrollBack, {0, 99}},

        {"PageRight", 150, {0, 99}, &S::PageRight, {50, 149}},
        {"PageRight", 1000, {0, 99}, &S::PageRight, {99, 198}},
        {"PageRight", 1000, {850, 949}, &S::PageRight, {900, 999}},
        // N - 1 equal to e + d still moves by a whole page.
        {"PageRight", 199, {0, 99}, &S::PageRight, {99, 198}},
        {"PageRight", 1000, {0, 999}, &S::PageRight, {0, 999}},
        {"ScrollForward", 150, {0, 99}, &S::ScrollForward, {50, 149}},
        {"ScrollForward", 1000, {0, 99}, &S::ScrollForward, {99, 198}},

        {"GoEnd", 1000, {0, 99}, &S::GoEnd, {900, 999}},
        {"GoEnd", 1000, {0, 999}, &S::GoEnd, {0, 999}},
        {"GoEnd", 1000, {0, 998.5}, &S::GoEnd, {0.5, 999}},

        {"ZoomOut", 1000, {400, 599}, &S::ZoomOut, {300, 699}},
        {"ZoomOut", 1000, {0, 999}, &S::ZoomOut, {0, 999}},
        {"ZoomOut", 1000, {0, 99}, &S::ZoomOut, {0, 149}},
        {"ZoomOut", 1000, {950, 998}, &S::ZoomOut, {925.5, 999}},

        {"ScrollByWheel(120)", 10000, {0, 999}, wheelScroll(120), {99.9, 1098.9}},
        {"ScrollByWheel(-120)", 10000, {0, 999}, wheelScroll(-120), {0, 999}},
        {"ScrollByWheel(-240)", 1000, {500, 599}, wheelScroll(-240), {480.2, 579.2}},
        {"ScrollByWheel(1200)", 1000, {850, 949}, wheelScroll(1200), {900, 999}},
        {"ScrollByWheel(120)", 1000, {0, 999}, wheelScroll(120), {0, 999}},
        {"ScrollByWheel(0)", 1000, {500, 599}, wheelScroll(0), {500, 599}},

        {"ZoomByWheel(1200)", 1000, {400, 599}, wheelZoom(1200), {300.5, 698.5}},
        {"ZoomByWheel(-600)", 1000, {400, 599}, wheelZoom(-600), {449.75, 549.25}},
        // Zooming in to nothing is refused by the minimum width.
        {"ZoomByWheel(-1200)", 1000, {400, 599}, wheelZoom(-1200), {400, 599}},
        {"ZoomByWheel(2400)", 1000, {100, 899}, wheelZoom(2400), {0, 999}},
        {"ZoomByWheel(1200)", 1000, {10, 109}, wheelZoom(1200), {0, 158.5}},
        {"ZoomByWheel(1200)", 1000, {900, 979}, wheelZoom(1200), {860.5, 999}},

        {"ZoomToPixels", 1000, {0, 999}, zoomTo(60, 1060, 0, 500), {0, 500}},
        {"ZoomToPixels reversed", 1000, {0, 999}, zoomTo(60, 1060, 500, 0), {0, 500}},
        {"ZoomToPixels", 1000, {400, 599}, zoomTo(0, 1000, 250, 750), {450, 550}},
        {"ZoomToPixels past the plot", 1000, {0, 999}, zoomTo(0, 1000, 500, 2000), {500, 999}},
        {"ZoomToPixels too narrow", 1000, {0, 99}, zoomTo(0, 1000, 100, 105), {0, 99}},
        {"ZoomToPixels equal x", 1000, {400, 599}, zoomTo(0, 1000, 300, 300), {400, 599}},
        {"ZoomToPixels no width", 1000, {400, 599}, zoomTo(500, 500, 0, 300), {400, 599}},
        {"ZoomToPixels negative width", 1000, {400, 599}, zoomTo(500, 100, 0, 300), {400, 599}},

        {"PanByPixels right", 1000, {400, 599}, pan(0, 1000, 100, 300), {360.2, 559.2}},
        {"PanByPixels right", 1000, {400, 599}, pan(60, 1060, 100, 300), {360.2, 559.2}},
        {"PanByPixels right past 0", 1000, {100, 299}, pan(0, 1000, 0, 1000), {0, 199}},
        {"PanByPixels left", 1000, {400, 599}, pan(0, 1000, 300, 100), {439.8, 638.8}},
        {"PanByPixels left to the end", 1000, {800, 899}, pan(0, 1000, 1000, 0), {899, 998}},
        {"PanByPixels left past the end", 1000, {900, 979}, pan(0, 1000, 1000, 0), {920, 999}},
        {"PanByPixels equal x", 1000, {400, 599}, pan(0, 1000, 300, 300), {400, 599}},
        {"PanByPixels no width", 1000, {400, 599}, pan(500, 500, 0, 300), {400, 599}},
        {"PanByPixels negative width", 1000, {400, 599}, pan(500, 100, 300, 0), {400, 599}},

        // One or two samples: no range two samples wide exists, so every request is refused.
        {"GoEnd", 2, {0, 1}, &S::GoEnd, {0, 1}},
        {"ZoomOut", 2, {0, 1}, &S::ZoomOut, {0, 1}},
        {"PageRight", 2, {0, 1}, &S::PageRight, {0, 1}},
        {"PageLeft", 2, {0, 1}, &S::PageLeft, {0, 1}},
        {"ScrollByWheel(120)", 2, {0, 1}, wheelScroll(120), {0, 1}},
        {"ZoomByWheel(1200)", 2, {0, 1}, wheelZoom(1200), {0, 1}},
        {"ZoomToPixels", 2, {0, 1}, zoomTo(0, 100, 0, 100), {0, 1}},
        {"PanByPixels", 2, {0, 1}, pan(0, 100, 100, 0), {0, 1}},
        {"GoHome", 1, {0, 0}, &S::GoHome, {0, 0}},
        {"GoEnd", 1, {0, 0}, &S::GoEnd, {0, 0}},
        {"ZoomOut", 1, {0, 0}, &S::ZoomOut, {0, 0}},
        {"PageRight", 1, {0, 0}, &S::PageRight, {0, 0}},
        {"ScrollByWheel(-120)", 1, {0, 0}, wheelScroll(-120), {0, 0}},
        {"ZoomByWheel(1200)", 1, {0, 0}, wheelZoom(1200), {0, 0}},
        {"PanByPixels", 1, {0, 0}, pan(0, 100, 0, 100), {0, 0}},
    };
    // The SCOPED_TRACE message names the operation, the start range and N in any failure inside
    // this iteration.
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.operation << " on " << c.from.start << ".." << c.from.end
                                        << ", N " << c.sampleCount);
        // Each case opens its own session, so no navigation state carries over from the case
        // before.
        CSessionData& s = Open(c.sampleCount);
        // The ASSERTs stop the test if SetViewRange did not take the range exactly, since every
        // expected range is computed from it.
        s.SetViewRange(c.from.start, c.from.end);
        ASSERT_EQ(s.GetViewStart(), c.from.start);
        ASSERT_EQ(s.GetViewEnd(), c.from.end);
        c.apply(s);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, which arithmetic results such as
        // 99.9 or 480.2 need.
        EXPECT_DOUBLE_EQ(s.GetViewStart(), c.expected.start);
        EXPECT_DOUBLE_EQ(s.GetViewEnd(), c.expected.end);
    }
}

// --- Vertical placement ---

// Three analog and five digital channels over tables that fill every slot (analog KSeek 0.5, digital 0.9, KY
// 1): the slots 3..31 and 5..63 hold settings but name no channel, and must keep them.
class VerticalPlacementTest : public SessionNavigationTest {
protected:
    // Channel counts the pair is written with; slots at these indices and above name no channel.
    static constexpr int kAnalog = 3;
    static constexpr int kDigital = 5;

    // The same 1000-sample pair each time, so the file is written once per test.
    CSessionData& OpenSession() { return Open(1000, kAnalog, kDigital); }

    // Copies the analog and digital tables out of the session into a heap object; the EXPECT
    // records a failed read without stopping the test.
    static std::unique_ptr<ChannelSettingsBlocks> TablesOf(const CSessionData& s) {
        auto tables = std::make_unique<ChannelSettingsBlocks>();
        EXPECT_EQ(s.GetChannelSettings(tables.get()), TRUE);
        return tables;
    }

    // Every KSeek (or KY) of the tables: the channels hold `channel`, the other slots their defaults.
    static void ExpectSlots(const double (&analog)[kAnalogSlots], const double (&digital)[kDigitalSlots],
                            double analogChannels, double digitalChannels, double analogRest,
                            double digitalRest) {
        // Slots below the channel count must hold the channels' value and the rest their untouched
        // default, so a change that leaks into an unnamed slot fails with its index.
        for (int i = 0; i < kAnalogSlots; ++i)
            EXPECT_DOUBLE_EQ(analog[i], i < kAnalog ? analogChannels : analogRest) << "analog slot " << i;
        for (int j = 0; j < kDigitalSlots; ++j)
            EXPECT_DOUBLE_EQ(digital[j], j < kDigital ? digitalChannels : digitalRest)
                << "digital slot " << j;
    }
};

TEST_F(VerticalPlacementTest, WheelShiftsAndScalesEveryChannelUnclamped) {
    CSessionData& s = OpenSession();
    // 600 / 1200 adds 0.5: analog goes from 0.5 to 1.0 and digital from 0.9 to 1.4, while unnamed
    // slots keep 0.5 and 0.9.
    s.ShiftChannelsByWheel(600);
    auto tables = TablesOf(s);
    ExpectSlots(tables->Analog.KSeek, tables->Digital.KSeek, 1.0, 1.4, 0.5, 0.9);

    // −240000 / 1200 is −200, taking 1.0 to −199 and 1.4 to −198.6: the shift is not clamped.
    s.ShiftChannelsByWheel(-240000);
    tables = TablesOf(s);
    ExpectSlots(tables->Analog.KSeek, tables->Digital.KSeek, -199.0, -198.6, 0.5, 0.9);

    // Scaling moves KY by delta / 1200 as well: −120 takes 1 to 0.9, then 360000 adds 300 to reach
    // 300.9.
    s.ScaleChannelsByWheel(-120);
    tables = TablesOf(s);
    ExpectSlots(tables->Analog.KY, tables->Digital.KY, 0.9, 0.9, 1, 1);

    s.ScaleChannelsByWheel(1200 * 300);
    tables = TablesOf(s);
    ExpectSlots(tables->Analog.KY, tables->Digital.KY, 300.9, 300.9, 1, 1);
}

TEST_F(VerticalPlacementTest, DragMovesByTheFractionOfThePlotHeight) {
    // With the extreme ints, y2 − y1 and bottom − top overflow int, so these rows show that the
    // fraction is computed without int overflow.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* label;
        int top;
        int bottom;
        int y1;
        int y2;
        double before;
        double after;
    };
    // The rows fit KSeek plus (y2 − y1) / (bottom − top), clamped to −100..100. A 253-pixel plot
    // dragged 253 adds 1, and on a 1-pixel plot 250 becomes 100. An inverted plot flips the sign,
    // so 100 / −200 gives 0.5 − 0.5 = 0. A zero height changes nothing, and a start of 150 moved
    // by −1 still ends at 100.
    const Case cases[] = {
        {"the plot's height adds 1", 37, 290, 3, 256, 0.5, 1.5},
        {"up by a quarter", 100, 300, 50, 0, 0.5, 0.25},
        {"no move", 0, 100, 20, 20, 0.5, 0.5},
        {"inverted plot", 200, 0, 0, 100, 0.5, 0},
        {"250 becomes 100", 0, 1, 0, 250, 0, 100},
        {"-250 becomes -100", 0, 1, 250, 0, 0, -100},
        {"just past 100", 0, 100, 0, 100, 99.5, 100},
        {"from beyond 100 back inside", 0, 100, 100, 0, 150, 100},
        {"zero height", 50, 50, 0, 10, 0.5, 0.5},
        {"zero height, no move", 50, 50, 10, 10, 0.5, 0.5},
        {"whole int range", kMin, kMax, kMin, kMax, 0.5, 1.5},
        {"whole int range on a 1-pixel plot", 0, 1, kMin, kMax, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CSessionData& s = OpenSession();
        // Channel 1 is analog and 34 digital: numbers from 32 reach the digital table, as
        // GetChannelKSeek(32) reading the digital default 0.9 shows.
        for (const int number : {1, 34}) {
            s.SetChannelKSeek(number, c.before);
            s.DragChannelKSeek(number, c.top, c.bottom, c.y1, c.y2);
            EXPECT_EQ(s.GetChannelKSeek(number), c.after) << "channel " << number;
        }
        // The same drag again, this time through the active channel, set to 33.
        s.SetActiveChannel(33);
        s.SetActiveChannelKSeek(c.before);
        s.DragActiveChannelKSeek(c.top, c.bottom, c.y1, c.y2);
        EXPECT_EQ(s.GetChannelKSeek(33), c.after);
        // The other channels keep their places.
        EXPECT_EQ(s.GetChannelKSeek(0), 0.5);
        EXPECT_EQ(s.GetChannelKSeek(32), 0.9);
    }
}

TEST_F(VerticalPlacementTest, DragTouchesOnlyChannels) {
    CSessionData& s = OpenSession();
    // A copy of both tables before any change, compared byte for byte with memcmp below.
    const auto before = TablesOf(s);
    // Numbers below 0, between the analog channels and 32, past the digital ones and past both
    // tables name no channel, so these drags must change nothing.
    for (const int number : {-1, 3, 31, 37, 63, 95, 96})
        s.DragChannelKSeek(number, 0, 100, 0, 50);
    s.SetActiveChannel(37); // names no channel: the active one stays 0
    // A zero plot height moves nothing, even across all channels.
    s.DragAllChannelsKSeek(50, 50, 0, 10);
    EXPECT_EQ(std::memcmp(before.get(), TablesOf(s).get(), sizeof *before), 0);

    // The active channel is still 0, so only it moves, by 50 / 100.
    s.DragActiveChannelKSeek(0, 100, 0, 50);
    EXPECT_EQ(s.GetChannelKSeek(0), 1.0);
    EXPECT_EQ(s.GetChannelKSeek(1), 0.5);

    // 99.9 + 0.5 would pass 100, so the clamp shows on channel 2 while channel 0 goes from 1.0 to
    // 1.5.
    s.SetChannelKSeek(2, 99.9);
    s.DragAllChannelsKSeek(0, 100, 0, 50);
    auto tables = TablesOf(s);
    EXPECT_EQ(tables->Analog.KSeek[0], 1.5);
    EXPECT_EQ(tables->Analog.KSeek[2], 100);
    // The two channels with their own values are reset so that the rest, all moved by 0.5, can be
    // checked in one call.
    tables->Analog.KSeek[0] = 1.0;
    tables->Analog.KSeek[2] = 1.0;
    ExpectSlots(tables->Analog.KSeek, tables->Digital.KSeek, 1.0, 1.4, 0.5, 0.9);
}

} // namespace
