/*
 * Plain arithmetic for the graph's mouse: the cursor choice, the plot hit test, and the conversion
 * of pixels to samples and to time.
 */
#include "shell/GraphMouseRules.h"

#include <algorithm>
#include <cstdlib>

int CursorIdOf(int mouseMode, bool shift, bool ctrl) {
    switch (mouseMode) {
    case 6:
        return 726;
    case 7:
        return 727;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        // Each of the first five modes has five cursors in a row: a spare one, then none, Shift, Ctrl, both.
        return 701 + (mouseMode - 1) * 5 + 1 + (shift ? 1 : 0) + (ctrl ? 2 : 0);
    default:
        return 701;
    }
}

bool IsInsidePlot(int x, int y, int clientWidth, int clientHeight) {
    return x > kPlotLeftOffset && y > kPlotTopOffset && x < clientWidth && y < clientHeight;
}

std::int64_t CursorSampleAt(int x, int plotWidth, double viewStart, double viewWidth) {
    if (plotWidth <= 0)
        return 0;
    // The result is truncated toward zero. Example: x 160, plot width 400, and a view of 2000
    // samples from 1000 give 1000 + 2000 * 100 / 400 = 1500.
    return static_cast<std::int64_t>(viewStart + viewWidth * (x - kPlotLeftOffset) / plotWidth);
}

std::int64_t MeasuredInterval(int pressX, int x, int plotWidth, double viewStartTime, double viewEndTime) {
    if (plotWidth <= 0)
        return 0;
    const int span = std::abs(x - pressX);
    // Example: 50 pixels on a 500-pixel plot with a view spanning 1000000 µs give 100000.
    return static_cast<std::int64_t>(span * (viewEndTime - viewStartTime) / plotWidth);
}
