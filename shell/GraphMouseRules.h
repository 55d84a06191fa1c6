#pragma once

// The rules of the mouse on the main graph that need no window: which cursor a mouse mode shows, whether a
// point lies in the plot, the sample under the cursor and the interval a measurement spans. The plot is the
// client less the value ruler's 60 pixels at the left and the time ruler's 40 pixels at the top.

#include <cstdint>

inline constexpr int kPlotLeftOffset = 60;
inline constexpr int kPlotTopOffset = 40;

// The cursor resource of a mouse mode with the keys held: 701, the arrow, for a mode that is none of the
// seven.
int CursorIdOf(int mouseMode, bool shift, bool ctrl);

// Whether the client point lies in the plot: strictly right of the value ruler, strictly below the time
// ruler, and inside the client, since a point outside the window is never the plot's.
bool IsInsidePlot(int x, int y, int clientWidth, int clientHeight);

// The sample under client x of a plot plotWidth pixels wide showing viewWidth samples from viewStart; 0 for a
// plot without width.
std::int64_t CursorSampleAt(int x, int plotWidth, double viewStart, double viewWidth);

// The microseconds between client x pressX and x on a plot plotWidth pixels wide showing the view's times,
// the same either way; 0 for a plot without width. Computed in 64 bits: a long view spans more than 2^31 µs.
std::int64_t MeasuredInterval(int pressX, int x, int plotWidth, double viewStartTime, double viewEndTime);
