#pragma once

// A bar's controls in groups that stay together (the status bar's text with its progress, the mouse modes,
// the measured interval, the navigation buttons). On a window too narrow for the bar's one row, a group that
// does not fit beside the ones before it starts a row below, keeping the layout of its controls, so that no
// control is cut or out of reach while the window is as wide as the widest group.

#include <QList>
#include <QPoint>

// A group's extent along the bar's one row: its left edge and the line right of its right edge.
struct BarGroupExtent {
    int left = 0;
    int end = 0;
};

// How far each group moves from its place in the one row, across and down, on a bar of that width with rows
// rowHeight apart: nowhere while the one row fits. Each row starts where the one row does, and a group keeps
// its gap to the group before it in its row.
QList<QPoint> BarGroupOffsets(const QList<BarGroupExtent>& groups, int width, int rowHeight);

// How many rows the groups take on a bar of that width.
int BarGroupRows(const QList<BarGroupExtent>& groups, int width);
