#include "shell/ToolWindowStack.h"

#include <gtest/gtest.h>

namespace {

// The active channel's window keeps its size; the two values windows may be made as low as 200 pixels.
const QList<ToolWindowExtent> kToolWindows = {
    {{300, 380}, 380},
    {{352, 340}, 200},
    {{352, 340}, 200},
};

// A main window 1026 x 745 at the screen's corner: its title bar, menu and tool bars above its graph, its
// status bar below.
const QList<QRect> kMainWindowBars = {{0, 0, 1026, 93}, {0, 718, 1026, 27}};

TEST(ToolWindowStack, TheWindowsGoDownTheRightEdgeNoneOverAnotherNorTheBarsAndOnTheScreen) {
    struct Case {
        const char* name;
        QRect area;
        QList<QRect> keepClear;
        QList<QRect> placed;
    };
    const Case cases[] = {
        {"tall enough for all three",
         {0, 0, 1920, 1200},
         {},
         {{1620, 0, 300, 380}, {1568, 380, 352, 340}, {1568, 720, 352, 340}}},
        // 1000 - 380 = 620 for the two values windows.
        {"the values windows share what is left",
         {0, 0, 1600, 1000},
         {},
         {{1300, 0, 300, 380}, {1248, 380, 352, 310}, {1248, 690, 352, 310}}},
        {"an odd pixel left",
         {0, 0, 1280, 1001},
         {},
         {{980, 0, 300, 380}, {928, 380, 352, 311}, {928, 691, 352, 310}}},
        {"a screen right of another, under a panel",
         {1600, 30, 1280, 994},
         {},
         {{2580, 30, 300, 380}, {2528, 410, 352, 307}, {2528, 717, 352, 307}}},
        // 380 + 200 + 200 is more than 700: the digital window starts a column of its own.
        {"too low for one column",
         {0, 0, 1024, 700},
         {},
         {{724, 0, 300, 380}, {672, 380, 352, 320}, {320, 0, 352, 340}}},
        {"too low even for one window",
         {0, 0, 1024, 300},
         {},
         {{724, 0, 300, 380}, {372, 0, 352, 300}, {20, 0, 352, 300}}},
        {"too narrow for the columns",
         {0, 0, 800, 300},
         {},
         {{500, 0, 300, 380}, {148, 0, 352, 300}, {0, 0, 352, 300}}},
        {"room beside the main window",
         {0, 0, 1600, 1000},
         kMainWindowBars,
         {{1300, 0, 300, 380}, {1248, 380, 352, 310}, {1248, 690, 352, 310}}},
        // Between the bars 625 pixels, under the main window 279.
        {"over the main window's graph and under it",
         {0, 0, 1280, 1024},
         kMainWindowBars,
         {{980, 93, 300, 380}, {928, 473, 352, 245}, {928, 745, 352, 279}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StackToolWindows(kToolWindows, c.area, c.keepClear), c.placed);
    }
}

// The values windows stacked beside a window the user has moved: they take the room it leaves in their
// column, or go to the next column left where it leaves too little, never over it.
TEST(ToolWindowStack, WindowsAreStackedClearOfAWindowTheUserMoved) {
    const QList<ToolWindowExtent> valuesWindows = {kToolWindows[1], kToolWindows[2]};
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        const char* name;
        QRect moved;
        QList<QRect> placed;
    };
    const Case cases[] = {
        // 300 pixels above it for one, 344 below it for the other.
        {"across the column", {930, 300, 300, 380}, {{928, 0, 352, 300}, {928, 680, 352, 340}}},
        // 100 pixels above it and 124 below it hold neither.
        {"down the column", {930, 100, 350, 800}, {{576, 0, 352, 340}, {576, 340, 352, 340}}},
        {"out of the column", {100, 100, 300, 380}, {{928, 0, 352, 340}, {928, 340, 352, 340}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StackToolWindows(valuesWindows, screen, {c.moved}), c.placed);
    }
}

} // namespace
