#pragma once

// The drawing the flat controls (and the colour button's arrow cell) share: the two rings around an area
// painted in the button face colour, and border lines drawn as the desktop draws a polyline, every pixel from
// the first point up to, but not including, the last, whichever way a segment runs.

#include "platform/core/DeviceContext.h"

#include <initializer_list>

// The client area of a flat edit: the widget inset by the two rings of its border, so that the rings fall
// on the widget's own outer two pixels, over the frame Qt draws inside the widget.
CRect FlatEditClientRect(int width, int height);
// The area grown by one pixel and by two, in COLOR_BTNFACE.
void PaintFaceRingsAround(CDC& dc, const CRect& area);
// The area's own outermost ring and the ring inside it, in COLOR_BTNFACE.
void PaintFaceRingsInside(CDC& dc, const CRect& area);
// Lines through points (relative to origin) in that colour; each segment runs along one axis.
void DrawBorderLine(CDC& dc, CPoint origin, std::initializer_list<CPoint> points, COLORREF color);
