#pragma once

// The coloured square at the left of a row of the coloured-entry list and of the value lists: a row that is
// on (active, or selected) shows a larger square framed in the highlight colour, any other row a smaller one
// framed in the grey-text colour.

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

class CDC;

// For a row of height h: side h - 3 at (left + 1, top + 1) when on, side h - 5 at (left + 2, top + 2) when
// not; filled with color inside a one-pixel frame.
void DrawColorMark(CDC& dc, const CRect& row, COLORREF color, bool on);
// The colour of the row's text beside the mark.
COLORREF ColorMarkTextColor(bool on);
