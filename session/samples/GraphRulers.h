#pragma once

// The rulers and the grid round the main graph's plot: a time ruler in a band above it, a value ruler for the
// active channel in a band at its left, and the grid lines of both scales over it. The screen view, the
// printed page and the picture export all draw them through these routines, so they read the same on each.

#include "platform/core/DeviceContext.h"

#include <cstdint>
#include <string_view>

inline constexpr int kValueRulerWidth = 60;
inline constexpr int kTimeRulerHeight = 40;

// The parts of a graph's client rectangle: the plot, the time ruler above it, the value ruler at its left and
// the corner where the two bands meet.
CRect PlotRectOf(const CRect& client);
CRect TimeRulerRectOf(const CRect& client);
CRect ValueRulerRectOf(const CRect& client);
CRect RulerCornerRectOf(const CRect& client);

// The division of a value scale of the given span: a tenth of the first member of 0.01, 0.02 ... 0.09, 0.1,
// 0.2 ... 9,000,000 that is not smaller than the span; 0.001 for a span at or below 0.01 and 1,000,000 for a
// span above 9,000,000.
double RulerStep(double span);

// The marks of a time scale (all times in microseconds): a major mark at every whole multiple of the major
// period, a tenth of the span truncated to whole microseconds, and a minor mark at every tenth of it.
struct TimeDivision {
    double startTime = 0;
    double endTime = 0;
    double span = 0;              // endTime - startTime
    std::int64_t majorPeriod = 0; // 0 when the span holds fewer than 10 microseconds
    double minorPeriod = 0;       // majorPeriod / 10, a fraction of a microsecond below 10 microseconds
    double firstMajor = 0;        // the first multiple of the major period after startTime

    // Whether there is anything to mark: a positive span of at least one whole major period.
    bool HasMarks() const { return span > 0 && majorPeriod >= 1; }
    // How many major positions lie from the first one up to endTime (0 without marks).
    int MajorCount() const;
    double MajorAt(int index) const { return firstMajor + index * static_cast<double>(majorPeriod); }
    // The column of a time in a rectangle spanning startTime to endTime.
    int XOf(double time, const CRect& rect) const;
};

TimeDivision DivideTime(double startTime, double endTime);

// The divisions of a channel's value scale over an area of the plot's height: the zero line, the step
// between labelled divisions, how many divisions lie above and below the zero line and how many pixels one
// takes. The numbers of division lines on each side are capped at the area's height plus one, which leaves
// every division of at least one pixel in place and keeps a scale of a huge span from drawing millions.
struct ValueDivision {
    bool valid = false;           // KY is at least 0.01 in magnitude and the scale's numbers are finite
    double zeroY = 0;             // y0
    double step = 0;              // s
    double divisionsAbove = 0;    // nA
    double divisionsBelow = 0;    // nB
    double pixelsPerDivision = 0; // D
    int linesAbove = 0;           // division lines drawn above the zero line: trunc(nA) + 1, capped
    int linesBelow = 0;           // and below it
    bool wholeLabels = false;     // labels of whole numbers, "%.0f", rather than "%0.2f"
};

// The division over an area (the plot or the value ruler's band) for a channel's KY, KSeek and nominal value,
// in physical units or in percent of the nominal value.
ValueDivision DivideValues(const CRect& area, double ky, double kSeek, double nominal, BOOL physical);

// The exported picture's division: the zero line and the spans above and below it as DivideValues finds them,
// for any KY but 0, with a step of whole units, trunc(span / 10), labelled as whole numbers. A span under 10
// has a step of 0 and no divisions: the zero line alone. A span that is not a finite number has no scale.
ValueDivision DividePictureValues(const CRect& area, double ky, double kSeek, double nominal, BOOL physical);

// All the drawing routines do nothing for a null device context or an empty rectangle, put back the pen and
// font they select, and leave the text background colour and mode to the caller.

// Vertical lines at the major positions of the time scale, in the grid pen style of the settings.
void DrawTimeGrid(CDC* dc, const CRect& plot, COLORREF color, double startTime, double endTime);
// Horizontal lines at the zero line and the divisions of the value scale, in the grid pen style.
void DrawValueGrid(CDC* dc, const CRect& plot, COLORREF color, double ky, double kSeek, double nominal,
                   BOOL physical);
// The same by a division of the plot made already.
void DrawValueGrid(CDC* dc, const CRect& plot, COLORREF color, const ValueDivision& division);
// The time band: its axis, the ticks, the date, time of day and milliseconds:microseconds of each major
// position, and a mark at the crosshair column.
void DrawTimeRuler(CDC* dc, const CRect& band, int cursorX, int cursorY, COLORREF background, COLORREF text,
                   double startTime, double endTime);
// The value band: its axis, the divisions with their values, a mark at the crosshair row and the channel's
// caption.
void DrawValueRuler(CDC* dc, const CRect& band, int cursorX, int cursorY, COLORREF background, COLORREF text,
                    double ky, double kSeek, double nominal, std::string_view name, std::string_view unit,
                    BOOL physical);
// The same by a division of the band made already.
void DrawValueRuler(CDC* dc, const CRect& band, int cursorY, COLORREF background, COLORREF text,
                    const ValueDivision& division, std::string_view name, std::string_view unit,
                    BOOL physical);
void FillRectWithColor(CDC* dc, const CRect& rect, COLORREF color);
// Two nested one-pixel frames, the second one pixel inside the first.
void DrawFocusFrame(CDC* dc, const CRect& rect, COLORREF color);
