/*
 * Checks the plain rules behind the graph's mouse handling: the cursor id picked for each mouse
 * mode and Shift/Ctrl state, whether a client point lies in the plot, which sample is under the
 * cursor, and how long a dragged interval is. Each test feeds a table of inputs to one free
 * function and compares the results, with no window or shared state involved.
 */
#include "shell/GraphMouseRules.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(GraphMouseRulesTest, EachModeAndKeyStateHasItsCursor) {
    struct Case {
        int mode;
        int none, shift, ctrl, both;
    };
    // Modes 1 to 5 give a different id for each of the four key states. Modes 6 and 7 ignore the
    // keys. Modes 0, 8 and -1 all fall back to 701.
    const Case cases[] = {
        {1, 702, 703, 704, 705}, {2, 707, 708, 709, 710},  {3, 712, 713, 714, 715}, {4, 717, 718, 719, 720},
        {5, 722, 723, 724, 725}, {6, 726, 726, 726, 726},  {7, 727, 727, 727, 727}, {0, 701, 701, 701, 701},
        {8, 701, 701, 701, 701}, {-1, 701, 701, 701, 701},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(CursorIdOf(c.mode, false, false), c.none);
        EXPECT_EQ(CursorIdOf(c.mode, true, false), c.shift);
        EXPECT_EQ(CursorIdOf(c.mode, false, true), c.ctrl);
        EXPECT_EQ(CursorIdOf(c.mode, true, true), c.both);
    }
}

TEST(GraphMouseRulesTest, ThePlotBeginsStrictlyPastTheRulersAndEndsWithTheClient) {
    struct Case {
        int x, y;
        bool inside;
    };
    // In an 800 x 600 client, x = 60 or y = 40 is still outside and 61, 41 is inside. x = 800 or y
    // = 600 lies past the client.
    const Case cases[] = {
        {60, 100, false},  {100, 40, false},  {61, 41, true},   {799, 599, true},
        {800, 300, false}, {300, 600, false}, {-5, 300, false}, {300, -5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInsidePlot(c.x, c.y, 800, 600), c.inside) << c.x << ", " << c.y;
}

TEST(GraphMouseRulesTest, TheCursorSampleCountsFromThePlotsLeftEdge) {
    // A plot 1,000 pixels wide showing 2,000 samples from sample 500.
    EXPECT_EQ(CursorSampleAt(60, 1000, 500, 2000), 500);
    // 2000 samples over 1000 pixels is two per pixel. x = 61 is one pixel into the plot, giving
    // 500 + 2 = 502. x = 560 is 500 pixels in, giving 500 + 1000 = 1500.
    EXPECT_EQ(CursorSampleAt(61, 1000, 500, 2000), 502);
    EXPECT_EQ(CursorSampleAt(560, 1000, 500, 2000), 1500);
    // Past 2^31 samples the index is still exact.
    EXPECT_EQ(CursorSampleAt(1060, 1000, 3e9, 1e9), 4'000'000'000);
    // A plot width of zero gives sample 0.
    EXPECT_EQ(CursorSampleAt(100, 0, 500, 2000), 0);
}

TEST(GraphMouseRulesTest, AMeasurementIsTheSameEitherWayAndHoldsLongIntervals) {
    struct Case {
        int press, x, plotWidth;
        double start, end;
        std::int64_t interval;
    };
    const double twoHours = 2.0 * 3600 * 1'000'000;
    // A drag of 200 pixels over a 1000-pixel plot spanning 1e6 gives 200,000. Dragging 500 pixels
    // over 7.2e9 gives 3.6e9, beyond the 32-bit range, in either direction. A zero plot width
    // gives 0.
    const Case cases[] = {
        {100, 300, 1000, 5e6, 6e6, 200'000},
        {300, 100, 1000, 5e6, 6e6, 200'000},
        {100, 600, 1000, 0, twoHours, 3'600'000'000},
        {600, 100, 1000, 0, twoHours, 3'600'000'000},
        {100, 300, 0, 0, 1e6, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeasuredInterval(c.press, c.x, c.plotWidth, c.start, c.end), c.interval)
            << c.press << " to " << c.x;
}

} // namespace
