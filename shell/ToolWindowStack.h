#pragma once

// Where the tool windows go when the settings file holds no place for them: down the right edge of the
// screen, one under another in their order, none over another and none over the parts of the screen to keep
// clear (the main window's bars, the windows the user has put elsewhere). Windows that may be made lower
// share the height of the stretch they are in, each down to its least height; a window that does not fit in
// the stretches left starts a new column left of the ones before, further left where what is kept clear
// leaves no room in it. Only a screen too small for a column of one window each lets a window run off its
// bottom or over what is kept clear, or columns past its left edge cover one another.

#include <QList>
#include <QRect>
#include <QSize>

// A window's outer size, its frame included, and the least outer height it may be given.
struct ToolWindowExtent {
    QSize size;
    int leastHeight = 0;
};

// The outer rectangle of each window on area, the screen's part that windows may take, in their order;
// keepClear: the parts of the screen the windows leave uncovered while there is room elsewhere.
QList<QRect> StackToolWindows(const QList<ToolWindowExtent>& windows, const QRect& area,
                              const QList<QRect>& keepClear);
