#include "shell/OverviewStripGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OverviewStripGeometry, TheBandCoversTheVisibleRangesColumnsAndNeverNone) {
    struct Case {
        const char* what;
        std::int64_t samples;
        double first;
        double last;
        int width;
        StripBand band;
    };
    const Case cases[] = {
        {"the whole session inverts the whole strip", 1000, 0, 999, 500, {0, 500}},
        {"a range ending at the last sample reaches the right edge", 1000, 800, 999, 500, {400, 500}},
        {"a range ending one sample earlier stops a column short", 1000, 0, 998, 500, {0, 499}},
        {"a range in the middle", 1000, 400, 599, 500, {200, 299}},
        {"100 of a million samples still show one column", 1'000'000, 0, 99, 500, {0, 1}},
        {"a narrow range in the middle", 1'000'000, 500'000, 500'099, 500, {250, 251}},
        {"more columns than samples", 10, 2, 5, 1000, {200, 500}},
        {"no samples count as one", 0, 0, 0, 500, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StripBand band = VisibleRangeBand(c.samples, c.first, c.last, c.width);
        EXPECT_EQ(band.left, c.band.left);
        EXPECT_EQ(band.right, c.band.right);
    }
}

TEST(OverviewStripGeometry, AClickCentresTheRangeAndKeepsItsWidthInsideTheSession) {
    // A session of 1,000 samples showing 400 .. 599 on a strip 500 columns wide.
    struct Case {
        int x;
        StripRange range;
    };
    const Case cases[] = {
        {0, {0, 199}},     // the left edge: the session's start
        {499, {800, 999}}, // the right edge: the session's end
        {250, {400, 599}}, // the middle: where it was
        {60, {20, 219}},   {400, {700, 899}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x));
        const StripRange range = RangeCentredAt(c.x, 500, 1000, 200);
        EXPECT_DOUBLE_EQ(range.first, c.range.first);
        EXPECT_DOUBLE_EQ(range.last, c.range.last);
    }
    // A range as wide as the session stays the whole session wherever the click.
    for (const int x : {0, 250, 499}) {
        const StripRange range = RangeCentredAt(x, 500, 1000, 1000);
        EXPECT_DOUBLE_EQ(range.first, 0);
        EXPECT_DOUBLE_EQ(range.last, 999);
    }
}

} // namespace
