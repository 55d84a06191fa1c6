#include "shell/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

constexpr int kTitleBar = 20;

// Two screens side by side, of different heights; the left one has a panel of 30 pixels along its top.
const QList<QRect> kTwoScreens = {QRect(0, 30, 1920, 1050), QRect(1920, 0, 1280, 1024)};

TEST(WindowPlacement, ATitleBarOffTheAvailableAreasMovesTheWindowOntoTheAreaItOverlapsMostOrTheNearest) {
    struct Case {
        const char* name;
        QRect saved;
        QRect placed;
    };
    const Case cases[] = {
        {"on the left screen", {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"across both screens", {1500, 100, 800, 600}, {1500, 100, 800, 600}},
        {"right screen, hanging below it", {2000, 900, 800, 600}, {2000, 900, 800, 600}},
        {"title bar under the panel", {100, 10, 800, 600}, {100, 30, 800, 600}},
        {"title bar above both screens", {1500, -50, 800, 600}, {1120, 30, 800, 600}},
        // Below the right screen, still on the left one for part of its width: the left one holds more.
        {"title bar across the right screen's lower edge", {1500, 1050, 800, 600}, {1120, 480, 800, 600}},
        {"title bar cut by the left screen's lower edge", {100, 1070, 800, 600}, {100, 480, 800, 600}},
        {"far right of both screens", {9000, 100, 800, 600}, {2400, 100, 800, 600}},
        {"far below the left screen", {200, 5000, 800, 600}, {200, 480, 800, 600}},
        {"taller and wider than the right screen", {5000, -400, 1600, 1500}, {1920, 0, 1280, 1024}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceTitleBarOnScreen(c.saved, kTitleBar, kTwoScreens), c.placed);
    }
}

// A window larger than the screen it comes up on would leave its bars below the screen or its title bar
// above it: it is made as large as the screen's available area along that side, and lies on it.
TEST(WindowPlacement, AWindowLargerThanItsScreenIsMadeToFitIt) {
    struct Case {
        const char* name;
        QRect saved;
        QRect placed;
    };
    const Case cases[] = {
        {"fits", {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"hangs below the left screen but fits it", {100, 900, 800, 600}, {100, 900, 800, 600}},
        {"taller than the left screen", {100, 100, 800, 1105}, {100, 30, 800, 1050}},
        {"wider and taller than the right screen", {2000, 10, 1538, 1105}, {1920, 0, 1280, 1024}},
        {"wider than the left screen, title bar across both", {50, 40, 2000, 700}, {0, 40, 1920, 700}},
        {"far right of both screens and taller", {9000, 100, 800, 2000}, {2400, 0, 800, 1024}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitOnScreen(c.saved, kTitleBar, kTwoScreens), c.placed);
    }
}

TEST(WindowPlacement, WithoutScreensTheRectangleStays) {
    EXPECT_EQ(PlaceTitleBarOnScreen({5000, 5000, 800, 600}, kTitleBar, {}), QRect(5000, 5000, 800, 600));
    EXPECT_EQ(FitOnScreen({5000, 5000, 3000, 2000}, kTitleBar, {}), QRect(5000, 5000, 3000, 2000));
}

} // namespace
