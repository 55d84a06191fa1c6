#pragma once

// Draws one channel's curve and tests a point against it, whatever the curve is drawn from: the raw samples
// or a level of minimum/maximum pairs. The blocks say where their items come from and how an item's code
// becomes a row; the geometry lives here once.

#include "platform/core/DeviceContext.h"
#include "session/samples/CurveGeometry.h"
#include "session/samples/CurveInk.h"
#include "session/samples/MinMaxPair.h"
#include "session/samples/SampleIndex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

// A curve's place: the plot rectangle and the range of samples it spans.
struct CurvePlot {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    double first = 0;
    double last = 0;

    double Width() const { return static_cast<double>(right) - left; }
    double Height() const { return static_cast<double>(bottom) - top; }
    bool IsDrawable() const {
        return Width() > 0 && std::isfinite(first) && std::isfinite(last) && last >= first;
    }
};

// Lines through computed vertices; a vertex without a pixel (not a number) is skipped, and the first vertex
// that has one starts the line.
class CurvePath {
public:
    explicit CurvePath(CDC& dc) : m_dc(dc) {}

    void MoveTo(std::optional<int> x, std::optional<int> y) {
        if (x && y) {
            m_dc.MoveTo(*x, *y);
            m_started = true;
        }
    }
    void LineTo(std::optional<int> x, std::optional<int> y) {
        if (!x || !y)
            return;
        if (m_started)
            m_dc.LineTo(*x, *y);
        else
            MoveTo(x, y);
    }

private:
    CDC& m_dc;
    bool m_started = false;
};

// The source of a curve at one level of detail: `available` items (samples or level entries), each covering
// samplesPerItem samples; fold(start, count) gives the extremes of a run of them, read(first, count, codes)
// the codes of a run of samples, and row(code) the row of a code.

// Through every sample: a line from sample trunc(first) to the one after trunc(last), which carries the curve
// to the plot's right edge (a sample beyond the recording reads as code 0).
template <typename Read, typename Row>
void DrawEverySample(CDC& dc, const CurvePlot& plot, Read read, Row row) {
    const double pixelsPerSample = plot.Width() / (plot.last - plot.first);
    const std::int64_t first = SampleIndexOf(plot.first);
    const std::int64_t end = SampleIndexOf(plot.last) + 2;
    const auto x = [&](std::int64_t i) {
        return PixelOf(plot.left + pixelsPerSample * (static_cast<double>(i) - plot.first));
    };
    CurvePath path(dc);
    constexpr std::int64_t kChunk = 512;
    std::array<std::int32_t, kChunk> codes;
    for (std::int64_t start = first; start < end; start += kChunk) {
        const std::int64_t count = std::min(kChunk, end - start);
        read(start, count, codes.data());
        if (start == first)
            path.MoveTo(x(first), row(codes[0]));
        for (std::int64_t k = 0; k < count; ++k)
            path.LineTo(x(start + k), row(codes[k]));
    }
}

// The items each pixel column of a column form covers: column k covers the items from trunc(p + k x s) to
// trunc(p + (k + 1) x s) - 1 (p = first item position, s = items per column): at least one, never past the
// range's last existing item, and none left out between columns. visit(k, from, to) for every column in
// order.
template <typename Visit>
void ForEachColumn(const CurvePlot& plot, double samplesPerItem, std::int64_t available, Visit visit) {
    const double start = plot.first / samplesPerItem;
    const double items = (plot.last - plot.first + 1) / samplesPerItem;
    const std::int64_t lastItem = std::min(SampleIndexOf(plot.last / samplesPerItem), available - 1);
    if (lastItem < 0)
        return;
    const double perColumn = items / plot.Width();
    for (std::int64_t k = 0; start + static_cast<double>(k) * perColumn < start + items; ++k) {
        const std::int64_t from =
            std::min(SampleIndexOf(start + static_cast<double>(k) * perColumn), lastItem);
        const std::int64_t to =
            std::clamp(SampleIndexOf(start + static_cast<double>(k + 1) * perColumn) - 1, from, lastItem);
        visit(k, from, to);
    }
}

// The vertical strokes of a column form, column after column: each between the extremes of the items column k
// covers, starting at the extreme nearer to where the previous column ended.
template <typename Row>
class ColumnStrokes {
public:
    ColumnStrokes(CDC& dc, const CurvePlot& plot, Row row) : m_path(dc), m_left(plot.left), m_row(row) {}

    void Add(std::int64_t k, CodePair pair) {
        const std::optional<int> x = PixelOf(m_left + static_cast<double>(k));
        if (k == 0) {
            m_path.MoveTo(x, m_row(pair.Min));
            m_previous = pair.Min;
        }
        // Codes are compared as integers, so the nearer extreme is found exactly.
        if (std::abs(m_previous - pair.Min) < std::abs(m_previous - pair.Max)) {
            m_path.LineTo(x, m_row(pair.Min));
            m_path.LineTo(x, m_row(pair.Max));
            m_previous = pair.Max;
        } else {
            m_path.LineTo(x, m_row(pair.Max));
            m_path.LineTo(x, m_row(pair.Min));
            m_previous = pair.Min;
        }
    }

private:
    CurvePath m_path;
    double m_left;
    Row m_row;
    std::int64_t m_previous = 0;
};

// Per pixel column, a vertical stroke between the extremes of the items the column covers (fold(k, from,
// count)).
template <typename Fold, typename Row>
void DrawColumns(CDC& dc, const CurvePlot& plot, double samplesPerItem, std::int64_t available, Fold fold,
                 Row row) {
    ColumnStrokes strokes(dc, plot, row);
    ForEachColumn(plot, samplesPerItem, available, [&](std::int64_t k, std::int64_t from, std::int64_t to) {
        strokes.Add(k, fold(k, from, to - from + 1));
    });
}

// The rows the pixels of the segment from (x0, y0) to (x1, y1), x0 <= x1, take in column c (x0 <= c <= x1):
// the segment's course from the column's left edge to its right edge, within the segment's ends, each end at
// its nearest row. A steep segment covers many rows of one column, a vertical one all rows between its ends;
// a shallow one a row or two. (A steep line's pixel in a row lies in the column its course crosses there.)
struct SegmentRows {
    long long upper = 0;
    long long lower = 0;
};

inline SegmentRows SegmentRowsInColumn(double x0, double y0, double x1, double y1, double c) {
    if (x0 == x1)
        return {static_cast<long long>(std::min(y0, y1)), static_cast<long long>(std::max(y0, y1))};
    const double slope = (y1 - y0) / (x1 - x0);
    const double enter = y0 + slope * (std::max(c, x0) - x0);
    const double leave = y0 + slope * (std::min(c + 1, x1) - x0);
    const auto nearestRow = [](double row) { return static_cast<long long>(std::floor(row + 0.5)); };
    return {nearestRow(std::min(enter, leave)), nearestRow(std::max(enter, leave))};
}

// Hit test of the line through every sample at column x: the rows the line's segments take in that column as
// DrawEverySample lays them (a steep segment fills many rows of one column), widened by the tolerance. Only
// the segments around the position can cross the column; beyond the line's ends nothing is hit.
template <typename Read, typename Row>
bool HitEverySample(int x, int y, const CurvePlot& plot, int tolerance, Read read, Row row) {
    const double pixelsPerSample = plot.Width() / (plot.last - plot.first);
    const std::int64_t firstDrawn = SampleIndexOf(plot.first);
    const std::int64_t lastDrawn = SampleIndexOf(plot.last) + 1;
    const double position = plot.first + (plot.last - plot.first) * x / plot.Width();
    const std::int64_t index = SampleIndexOf(position);
    // The segments from the sample before the position's to the one after it, as vertices in plot columns.
    constexpr int kVertices = 4;
    const std::int64_t from = index - 1;
    std::array<std::int32_t, kVertices> codes{};
    read(from, kVertices, codes.data());
    const double column = static_cast<double>(plot.left) + x;
    const auto columnOf = [&](std::int64_t i) {
        return PixelOf(plot.left + pixelsPerSample * (static_cast<double>(i) - plot.first));
    };
    for (int k = 0; k + 1 < kVertices; ++k) {
        const std::int64_t start = from + k;
        if (start < firstDrawn || start + 1 > lastDrawn)
            continue;
        const std::optional<int> x0 = columnOf(start);
        const std::optional<int> x1 = columnOf(start + 1);
        const std::optional<int> y0 = row(codes[static_cast<std::size_t>(k)]);
        const std::optional<int> y1 = row(codes[static_cast<std::size_t>(k) + 1]);
        if (!x0 || !x1 || !y0 || !y1 || !(*x0 <= column && column <= *x1))
            continue;
        const SegmentRows rows = SegmentRowsInColumn(*x0, *y0, *x1, *y1, column);
        if (rows.upper - tolerance < y && y < rows.lower + tolerance)
            return true;
    }
    return false;
}

// Hit test of the per-column strokes: the extremes of the items within five columns either side of the
// position, as a band between the higher and the lower of their rows (whichever way the scale turns them).
template <typename Fold, typename Row>
bool HitColumns(int y, double position, double halfWindow, std::int64_t available, int tolerance, Fold fold,
                Row row) {
    // The window is clamped to the items in double space, so that a far position cannot overflow.
    const std::int64_t from = SampleIndexOf(std::max(position - halfWindow, 0.0));
    const std::int64_t to =
        SampleIndexOf(std::min(position + halfWindow, static_cast<double>(available - 1)));
    if (available <= 0 || from < 0 || to < from)
        return false;
    const CodePair pair = fold(from, to - from + 1);
    const std::optional<int> rowOfMax = row(pair.Max);
    const std::optional<int> rowOfMin = row(pair.Min);
    if (!rowOfMax || !rowOfMin)
        return false;
    const long long upper = std::min(*rowOfMax, *rowOfMin);
    const long long lower = std::max(*rowOfMax, *rowOfMin);
    return upper - tolerance < y && y < lower + tolerance;
}

// A curve drawn at the level of detail that fits the plot. The source offers Read(first, count, codes) over
// raw samples, Fold(form, column, start, count) over the items of a column form (column is the pixel column
// being drawn, -1 for a hit test), and Available(form), the number of items that exist at that form.
template <typename Source, typename Row>
void DrawCurve(CDC& dc, const CurvePlot& plot, const Source& source, Row row) {
    const CurveForm form = ChooseCurveForm(plot.Width(), plot.first, plot.last);
    if (form == CurveForm::Samples) {
        DrawEverySample(
            dc, plot,
            [&](std::int64_t first, std::int64_t count, std::int32_t* codes) {
                source.Read(first, count, codes);
            },
            row);
        return;
    }
    DrawColumns(
        dc, plot, SamplesPerItem(form), source.Available(form),
        [&](std::int64_t column, std::int64_t start, std::int64_t count) {
            return source.Fold(form, column, start, count);
        },
        row);
}

// A curve whose columns were folded beforehand, for the column form that fits the plot: pairs[k] holds the
// extremes of column k. Drawing all channels of a block folds them for every channel at once.
template <typename Pair>
struct FoldedColumns {
    const Pair* pairs = nullptr;
    std::int64_t count = 0;
};

template <typename Pair, typename Row>
void DrawCurve(CDC& dc, const CurvePlot& plot, const FoldedColumns<Pair>& columns, Row row) {
    ColumnStrokes strokes(dc, plot, row);
    for (std::int64_t k = 0; k < columns.count; ++k)
        strokes.Add(k, CodePair{columns.pairs[k].Max, columns.pairs[k].Min});
}

// Whether the point (x, y), measured from the plot's top-left corner, lies on the curve as DrawCurve draws
// it; row must map with the plot's top at 0.
template <typename Source, typename Row>
bool HitCurve(int x, int y, const CurvePlot& plot, int tolerance, const Source& source, Row row) {
    const CurveForm form = ChooseCurveForm(plot.Width(), plot.first, plot.last);
    const auto read = [&](std::int64_t first, std::int64_t count, std::int32_t* codes) {
        source.Read(first, count, codes);
    };
    const auto fold = [&](std::int64_t start, std::int64_t count) {
        return source.Fold(form, -1, start, count);
    };
    const double width = plot.Width();
    const double samples = plot.last - plot.first + 1;
    switch (form) {
    case CurveForm::Samples:
        return HitEverySample(x, y, plot, tolerance, read, row);
    case CurveForm::SampleMinMax:
        // Five columns' worth of samples either side of the position.
        return HitColumns(y, plot.first + (plot.last - plot.first) * x / width, 5 * samples / width,
                          source.Available(form), tolerance, fold, row);
    default: {
        const double perItem = SamplesPerItem(form);
        const double items = samples / perItem;
        return HitColumns(y, items * x / width + plot.first / perItem, 5 * items / width,
                          source.Available(form), tolerance, fold, row);
    }
    }
}

// Selects a curve's pen for the life of the object and puts the previous one back: with the channel's own
// style a geometric pen of its width and line type with flat ends, else a thin solid line; in the colour the
// ink gives the channel's.
class CurvePen {
public:
    CurvePen(CDC& dc, int lineWidth, int lineType, COLORREF color, bool ownStyle, CurveInk ink)
        : m_dc(dc), m_pen(ownStyle ? PS_GEOMETRIC | (lineType & PS_STYLE_MASK) | PS_ENDCAP_FLAT : PS_SOLID,
                          ownStyle ? lineWidth : 1, ink.ColorOf(color)),
          m_previous(dc.SelectObject(&m_pen)) {}
    ~CurvePen() { m_dc.SelectObject(m_previous); }
    CurvePen(const CurvePen&) = delete;
    CurvePen& operator=(const CurvePen&) = delete;

private:
    CDC& m_dc;
    CPen m_pen;
    CPen* m_previous;
};
