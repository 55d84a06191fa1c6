#include "shell/BarGroupRows.h"

#include <gtest/gtest.h>

namespace {

// Four groups in one row from 2 to 562, with gaps of 4 between them, as the status bar lays them out.
const QList<BarGroupExtent> kGroups = {{2, 200}, {204, 320}, {324, 790}, {794, 984}};
constexpr int kRowHeight = 25;

TEST(BarGroupRows, GroupsThatDoNotFitBesideTheOnesBeforeStartARowBelow) {
    struct Case {
        int width;
        QList<QPoint> offsets;
        int rows;
    };
    const Case cases[] = {
        {1200, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 1},
        {984, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 1},
        // The navigation buttons go to a row of their own, starting where the one row starts.
        {983, {{0, 0}, {0, 0}, {0, 0}, {-792, kRowHeight}}, 2},
        {800, {{0, 0}, {0, 0}, {0, 0}, {-792, kRowHeight}}, 2},
        // The measured interval under the first two groups, the navigation buttons beside it.
        {700, {{0, 0}, {0, 0}, {-322, kRowHeight}, {-322, kRowHeight}}, 2},
        // Each group a row of its own but the first two; a group wider than the bar keeps its row.
        {400, {{0, 0}, {0, 0}, {-322, kRowHeight}, {-792, 2 * kRowHeight}}, 3},
        {100, {{0, 0}, {-202, kRowHeight}, {-322, 2 * kRowHeight}, {-792, 3 * kRowHeight}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(BarGroupOffsets(kGroups, c.width, kRowHeight), c.offsets);
        EXPECT_EQ(BarGroupRows(kGroups, c.width), c.rows);
    }
}

TEST(BarGroupRows, NoGroupsTakeOneRow) {
    EXPECT_TRUE(BarGroupOffsets({}, 100, kRowHeight).isEmpty());
    EXPECT_EQ(BarGroupRows({}, 100), 1);
}

} // namespace
