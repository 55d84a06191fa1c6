#include "shell/ToolWindowStack.h"

#include <algorithm>

namespace {

// A stretch of a column's height: its top and the line below its bottom.
struct Stretch {
    int top = 0;
    int end = 0;
};

int LeastHeight(const ToolWindowExtent& window) {
    return std::min(window.leastHeight, window.size.height());
}

// The stretches of area's height that a column from left up to right leaves free of what is kept clear.
QList<Stretch> FreeStretches(const QRect& area, int left, int right, const QList<QRect>& keepClear) {
    QList<Stretch> free = {{area.top(), area.top() + area.height()}};
    for (const QRect& kept : keepClear) {
        if (kept.isEmpty() || kept.left() >= right || kept.left() + kept.width() <= left)
            continue;
        QList<Stretch> remaining;
        for (const Stretch& stretch : free) {
            if (kept.top() > stretch.top)
                remaining.append({stretch.top, std::min(stretch.end, kept.top())});
            if (kept.top() + kept.height() < stretch.end)
                remaining.append({std::max(stretch.top, kept.top() + kept.height()), stretch.end});
        }
        free = remaining;
    }
    return free;
}

// Whether a stretch is high enough for the window at its least height.
bool Holds(const QList<Stretch>& stretches, const ToolWindowExtent& window) {
    return std::any_of(stretches.begin(), stretches.end(), [&](const Stretch& stretch) {
        return stretch.end - stretch.top >= LeastHeight(window);
    });
}

// The right edge of the column for the windows from first on: the one at right, or where what is kept clear
// leaves none of its stretches high enough for the first of them, the next one to its left, whole on the
// area, that has one; the one at right where none has.
int ColumnRight(const QList<ToolWindowExtent>& windows, qsizetype first, int widest, const QRect& area,
                int right, const QList<QRect>& keepClear) {
    const auto holds = [&](int columnRight) {
        return Holds(FreeStretches(area, std::max(area.left(), columnRight - widest), columnRight, keepClear),
                     windows[first]);
    };
    for (int columnRight = right; columnRight - widest >= area.left(); columnRight -= widest)
        if (holds(columnRight))
            return columnRight;
    return right;
}

// How many windows from first on fit one under another in height at their least heights.
qsizetype FittingCount(const QList<ToolWindowExtent>& windows, qsizetype first, int height) {
    qsizetype end = first;
    int taken = 0;
    while (end < windows.size() && taken + LeastHeight(windows[end]) <= height) {
        taken += LeastHeight(windows[end]);
        ++end;
    }
    return end - first;
}

// The heights of the windows of a stretch: each its least height, then equal shares of the height left to
// those that want more, none more than its own height.
QList<int> StretchHeights(const QList<ToolWindowExtent>& windows, int height) {
    QList<int> heights;
    int left = height;
    for (const ToolWindowExtent& window : windows) {
        heights.append(LeastHeight(window));
        left -= heights.back();
    }
    while (left > 0) {
        qsizetype wanting = 0;
        for (qsizetype index = 0; index < windows.size(); ++index)
            wanting += heights[index] < windows[index].size.height() ? 1 : 0;
        if (wanting == 0)
            break;
        const int share = std::max<int>(1, static_cast<int>(left / wanting));
        for (qsizetype index = 0; index < windows.size() && left > 0; ++index) {
            const int more = std::min({share, windows[index].size.height() - heights[index], left});
            heights[index] += more;
            left -= more;
        }
    }
    return heights;
}

} // namespace

QList<QRect> StackToolWindows(const QList<ToolWindowExtent>& windows, const QRect& area,
                              const QList<QRect>& keepClear) {
    QList<QRect> placed;
    int right = area.left() + area.width();
    while (placed.size() < windows.size()) {
        const qsizetype first = placed.size();
        int widest = 0;
        for (qsizetype index = first; index < windows.size(); ++index)
            widest = std::max(widest, windows[index].size.width());
        right = ColumnRight(windows, first, widest, area, right, keepClear);
        int columnLeft = right;
        const auto place = [&](qsizetype index, int top, int height) {
            const int left = std::max(area.left(), right - windows[index].size.width());
            placed.append(QRect(left, top, windows[index].size.width(), height));
            columnLeft = std::min(columnLeft, left);
        };
        for (const Stretch& stretch :
             FreeStretches(area, std::max(area.left(), right - widest), right, keepClear)) {
            const qsizetype count = FittingCount(windows, placed.size(), stretch.end - stretch.top);
            const QList<int> heights =
                StretchHeights(windows.mid(placed.size(), count), stretch.end - stretch.top);
            int top = stretch.top;
            for (const int height : heights) {
                place(placed.size(), top, height);
                top += height;
            }
        }
        // No stretch holds the next window: it goes at the column's top, over what it must.
        if (placed.size() == first)
            place(first, area.top(), LeastHeight(windows[first]));
        right = columnLeft;
    }
    return placed;
}
