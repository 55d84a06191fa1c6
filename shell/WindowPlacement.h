#pragma once

// Where a window saved at some rectangle is shown, so that its title bar can always be reached: a rectangle
// left on a screen that is gone, or with its title bar above the top of the screen, would leave a window the
// user cannot move or close with the mouse.

#include <QList>
#include <QRect>

// frame: the window's outer rectangle, its title bar a strip of titleBarHeight along its top edge;
// availableAreas: the parts of the screens windows may take. The rectangle is kept when its title bar lies
// wholly on those areas; otherwise it is moved onto the area it overlaps most (the one nearest to it when it
// overlaps none), keeping its size where that fits and shrunk to the area where it does not.
QRect PlaceTitleBarOnScreen(const QRect& frame, int titleBarHeight, const QList<QRect>& availableAreas);

// Where a window saved at some rectangle is shown, so that it fits the screen it comes up on: the rectangle
// is made no larger than the available area it overlaps most (the nearest when it overlaps none), and moved
// onto that area along each side it was made smaller on; then its title bar is placed on a screen as above. A
// window larger than its screen would leave its bars below the screen, or its title bar above it.
QRect FitOnScreen(const QRect& frame, int titleBarHeight, const QList<QRect>& availableAreas);

// The parts of the desktop's screens that windows may take, each screen's less its panels.
QList<QRect> AvailableScreenAreas();
