/*
 * Packs bar groups into rows once the single row overflows, and counts the rows from the last
 * group's vertical offset.
 */
#include "shell/BarGroupRows.h"

QList<QPoint> BarGroupOffsets(const QList<BarGroupExtent>& groups, int width, int rowHeight) {
    QList<QPoint> offsets;
    if (groups.isEmpty())
        return offsets;
    if (groups.back().end <= width) {
        offsets.fill(QPoint(), groups.size());
        return offsets;
    }
    const int rowStart = groups.front().left;
    int x = rowStart;
    int row = 0;
    for (qsizetype index = 0; index < groups.size(); ++index) {
        const BarGroupExtent& group = groups[index];
        if (index > 0)
            x += group.left - groups[index - 1].end;
        // A group that already starts a row never wraps, so a group wider than the bar keeps a row
        // of its own. Example: groups [0,100] and [110,200] at width 150: the second lands at x
        // 110, overflows, and gets offset (-110, rowHeight).
        if (x > rowStart && x + (group.end - group.left) > width) {
            x = rowStart;
            ++row;
        }
        offsets.append(QPoint(x - group.left, row * rowHeight));
        x += group.end - group.left;
    }
    return offsets;
}

int BarGroupRows(const QList<BarGroupExtent>& groups, int width) {
    const QList<QPoint> offsets = BarGroupOffsets(groups, width, 1);
    return offsets.isEmpty() ? 1 : offsets.back().y() + 1;
}
