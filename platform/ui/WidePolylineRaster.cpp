#include "platform/ui/WidePolylineRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kSubpixelShift = 6;
constexpr double kSubpixels = 1 << kSubpixelShift;
constexpr std::int64_t kHalfSubpixel = 1 << (kSubpixelShift - 1);
// Positions across a row in 16.16 fixed point.
constexpr int kRowShift = 16;
constexpr std::int64_t kRowHalf = std::int64_t{1} << (kRowShift - 1);
// Dashes that lie farther outside the device than the longest dash times the larger of the width and this
// are not drawn (the painter's margin for its miter corners), but still move the pattern on.
constexpr double kLeastMarginPerDash = 2;

std::int64_t Floor(double value) {
    const auto truncated = static_cast<std::int64_t>(value);
    return truncated - (value < static_cast<double>(truncated) ? 1 : 0);
}

// A coordinate in 26.6, rounded to the nearest (halves up) as the painter takes its outline's corners.
std::int64_t ToFixed(double coordinate) {
    return Floor(coordinate * kSubpixels + 0.5);
}

// The length of a segment: the painter's own measure, to within a unit in the last place, which moves a
// dash's end by far less than the 1/64 pixel its outline is taken to.
double Length(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

// The row whose centre is the first below (or on) the 26.6 position... and the last one on or above it: a
// row belongs to an edge when its centre lies below the edge's upper end and not below its lower end.
std::int64_t FirstRowBelow(std::int64_t y) {
    return (y + kHalfSubpixel) >> kSubpixelShift;
}
std::int64_t LastRowAbove(std::int64_t y) {
    return (y - kHalfSubpixel) >> kSubpixelShift;
}

// Whether a point lies on whole pixel coordinates that the stamps' offsets can hold.
bool IsWhole(double x, double y) {
    constexpr double kFar = 1 << 28;
    return x == std::floor(x) && y == std::floor(y) && std::abs(x) < kFar && std::abs(y) < kFar;
}

// Whether a segment can be seen within the rectangle grown by margin on every side: it is not wholly on
// one side of it.
bool MayCross(double x1, double y1, double x2, double y2, const QRectF& area, double margin) {
    return (x1 > area.left() - margin || x2 > area.left() - margin) &&
           (x1 < area.right() + margin || x2 < area.right() + margin) &&
           (y1 > area.top() - margin || y2 > area.top() - margin) &&
           (y1 < area.bottom() + margin || y2 < area.bottom() + margin);
}

} // namespace

CWidePolylineRaster::CWidePolylineRaster(QImage& image, const QRect& clip, QPoint offset)
    : m_bits(reinterpret_cast<std::uint32_t*>(image.bits())),
      m_pixelsPerLine(image.bytesPerLine() / static_cast<qsizetype>(sizeof(std::uint32_t))),
      m_clip(clip.intersected(image.rect())), m_firstRow(m_clip.top()), m_lastRow(m_clip.bottom()),
      m_offset(offset), m_device(QRectF(image.rect()).translated(-offset.x(), -offset.y())) {}

CWidePolylineRaster::RowLimits CWidePolylineRaster::RowLimits::Unlimited() {
    return {std::numeric_limits<std::int64_t>::min() / 4, std::numeric_limits<std::int64_t>::max() / 4,
            std::numeric_limits<std::int64_t>::min() / 4};
}

CWidePolylineRaster::RowLimits CWidePolylineRaster::BandRows() const {
    return {m_firstRow, m_lastRow, m_clip.top()};
}

void CWidePolylineRaster::KeepToRows(int first, int last) {
    m_firstRow = std::max(first, m_clip.top());
    m_lastRow = std::min(last, m_clip.bottom());
}

bool CWidePolylineRaster::CanDraw(const QPoint* points, int count, QPoint offset) {
    if (count < 2 || points[0] == points[count - 1])
        return false;
    // The painter cuts outlines that reach farther than its rasteriser's coordinates before it fills them.
    constexpr std::int64_t kFarthest = 1 << 22;
    return std::all_of(points, points + count, [offset](QPoint point) {
        return std::abs(std::int64_t{point.x()} + offset.x()) <= kFarthest &&
               std::abs(std::int64_t{point.y()} + offset.y()) <= kFarthest;
    });
}

void CWidePolylineRaster::DrawPolyline(const QPoint* points, int count, QRgb color, int width,
                                       std::span<const double> dashes) {
    if (!CanDraw(points, count, m_offset) || m_clip.isEmpty() || width < 1)
        return;
    m_color = color | 0xFF000000u;
    if (m_width != width || m_chords.empty()) {
        m_width = width;
        m_halfWidth = width / 2.0;
        // The half chords of the disk of half the width on the rows k + 1/2 away from its centre.
        m_chords.clear();
        for (double k = 0.5; k < m_halfWidth; k += 1)
            m_chords.push_back(std::sqrt(m_halfWidth * m_halfWidth - k * k));
        for (Stamp& stamp : m_stepStamps)
            stamp.ready = false;
        for (Stamp& stamp : m_cornerStamps)
            stamp.ready = false;
    }
    if (!dashes.empty()) {
        DrawDashed(points, count, dashes);
        return;
    }
    m_piece.clear();
    for (int i = 0; i < count; ++i)
        m_piece.push_back({static_cast<double>(points[i].x()), static_cast<double>(points[i].y())});
    StrokePiece(m_piece);
}

// The dashes are measured along the segments in floating point with the painter's own steps, so that they
// begin and end where its dashes do. A segment that lies far outside the device only moves the pattern on.
void CWidePolylineRaster::DrawDashed(const QPoint* points, int count, std::span<const double> pattern) {
    std::vector<double> dashes;
    double patternLength = 0;
    double longest = 0;
    for (std::size_t i = 0; i + 1 < pattern.size(); i += 2)
        for (std::size_t k = i; k < i + 2; ++k) {
            dashes.push_back(std::max(pattern[k], 0.0) * m_width);
            patternLength += dashes.back();
            longest = std::max(longest, dashes.back());
        }
    if (patternLength <= 0)
        return;
    const double margin = std::max<double>(m_width, kLeastMarginPerDash) * longest;

    std::size_t dash = 0;
    double position = 0;  // along the polyline
    double carriedOn = 0; // how much of the current dash earlier segments took
    double segmentStart = 0;
    bool pieceOpen = false;
    Point pieceEnd{static_cast<double>(points[0].x()), static_cast<double>(points[0].y())};
    m_piece.clear();
    const auto finishPiece = [&] {
        if (m_piece.size() >= 2)
            StrokePiece(m_piece);
        m_piece.clear();
    };

    for (int i = 1; i < count; ++i) {
        const Point from{static_cast<double>(points[i - 1].x()), static_cast<double>(points[i - 1].y())};
        const Point to{static_cast<double>(points[i].x()), static_cast<double>(points[i].y())};
        double length = Length(to.x - from.x, to.y - from.y);
        const double segmentEnd = segmentStart + length;
        bool done = position >= segmentEnd;

        if (!MayCross(from.x, from.y, to.x, to.y, m_device, margin)) {
            // Whole patterns are dropped, then what is left moves the dashes on, by no more than one
            // pattern's entries: a dash the rest would end is left to start with the next segment.
            length -= std::floor(length / patternLength) * patternLength;
            std::size_t entriesLeft = dashes.size();
            while (!done) {
                const double dashEnd = position + dashes[dash] - carriedOn - segmentStart;
                if (dashEnd > length) {
                    carriedOn = dashes[dash] - (dashEnd - length);
                    position = segmentEnd;
                    done = true;
                } else {
                    position = --entriesLeft > 0 ? dashEnd + segmentStart : segmentEnd;
                    done = position >= segmentEnd;
                    dash = (dash + 1) % dashes.size();
                    carriedOn = 0;
                }
            }
            pieceOpen = false;
            pieceEnd = to;
        }

        while (!done) {
            const bool continues = carriedOn > 0;
            const bool on = dash % 2 == 0;
            const double dashEnd = position + dashes[dash] - carriedOn - segmentStart;
            Point end = to;
            if (dashEnd > length) {
                carriedOn = dashes[dash] - (dashEnd - length);
                position = segmentEnd;
                done = true;
            } else {
                const double t = dashEnd / length;
                end = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
                position = dashEnd + segmentStart;
                done = position >= segmentEnd;
                dash = (dash + 1) % dashes.size();
                carriedOn = 0;
            }
            if (on) {
                if (MayCross(pieceEnd.x, pieceEnd.y, end.x, end.y, m_device, margin)) {
                    // A dash carried on from the previous segment goes on as one stroke.
                    if (!continues || !pieceOpen) {
                        finishPiece();
                        m_piece.push_back(pieceEnd);
                        pieceOpen = true;
                    }
                    m_piece.push_back(end);
                } else {
                    pieceOpen = false;
                }
            }
            pieceEnd = end;
        }
        segmentStart = segmentEnd;
    }
    finishPiece();
}

void CWidePolylineRaster::StrokePiece(const std::vector<Point>& piece) {
    // Segments of no length add nothing and turn nothing.
    m_vertices.clear();
    for (const Point& point : piece) {
        const Point device{point.x + m_offset.x(), point.y + m_offset.y()};
        if (m_vertices.empty() || !(m_vertices.back() == device))
            m_vertices.push_back(device);
    }
    const std::size_t count = m_vertices.size();
    if (count < 2)
        return;
    for (std::size_t i = 1; i < count; ++i)
        FillSegment(m_vertices[i - 1], m_vertices[i]);
    for (std::size_t i = 1; i + 1 < count; ++i)
        FillJoin(m_vertices[i], m_vertices[i - 1], m_vertices[i + 1]);
    // A stroke that ends where it began is closed: it turns there too, and has no ends.
    if (count >= 3 && piece.front() == piece.back())
        FillJoin(m_vertices[0], m_vertices[count - 2], m_vertices[1]);
}

inline void CWidePolylineRaster::FillSpan(std::int64_t y, std::int64_t left, std::int64_t right) {
    if (y < m_firstRow || y > m_lastRow)
        return;
    left = std::max<std::int64_t>(left, m_clip.left());
    right = std::min<std::int64_t>(right, std::int64_t{m_clip.right()} + 1);
    if (left < right)
        std::fill(m_bits + y * m_pixelsPerLine + left, m_bits + y * m_pixelsPerLine + right, m_color);
}

void CWidePolylineRaster::FillSegment(Point from, Point to) {
    if (from.x == to.x) {
        // A vertical stroke: whole columns between its sides, rows between its flat ends.
        const std::int64_t left = (ToFixed(from.x - m_halfWidth) + kHalfSubpixel) >> kSubpixelShift;
        const std::int64_t right = (ToFixed(from.x + m_halfWidth) + kHalfSubpixel) >> kSubpixelShift;
        const std::int64_t top = FirstRowBelow(ToFixed(std::min(from.y, to.y)));
        const std::int64_t bottom = LastRowAbove(ToFixed(std::max(from.y, to.y)));
        const std::int64_t firstRow = std::max<std::int64_t>(top, m_firstRow);
        const std::int64_t lastRow = std::min<std::int64_t>(bottom, m_lastRow);
        const std::int64_t from = std::max<std::int64_t>(left, m_clip.left());
        const std::int64_t to = std::min<std::int64_t>(right, std::int64_t{m_clip.right()} + 1);
        if (from >= to)
            return;
        std::uint32_t* line = m_bits + firstRow * m_pixelsPerLine;
        for (std::int64_t y = firstRow; y <= lastRow; ++y, line += m_pixelsPerLine)
            std::fill(line + from, line + to, m_color);
        return;
    }
    if (const std::optional<std::size_t> index = StepStampIndex(from, to)) {
        Stamp& stamp = m_stepStamps[*index];
        if (!stamp.ready) {
            const Point step{to.x - from.x, to.y - from.y};
            Record(stamp, [&](auto sink) { SlopedSpans({0, 0}, step, RowLimits::Unlimited(), sink); });
        }
        // The painter starts an edge that reaches above its clip on the clip's top row, which moves the
        // edge: near the top the step is worked out where it lies.
        if (static_cast<std::int64_t>(from.y) + stamp.firstRow - m_width - 2 >= m_clip.top()) {
            FillStamp(stamp, from);
            return;
        }
    }
    SlopedSpans(from, to, BandRows(),
                [this](std::int64_t y, std::int64_t left, std::int64_t right) { FillSpan(y, left, right); });
}

// The sides are the segment moved half the width along its normal, as the painter computes it.
template <typename Sink>
void CWidePolylineRaster::SlopedSpans(Point from, Point to, RowLimits rows, Sink sink) const {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = Length(dx, dy);
    const double nx = m_halfWidth * (dy / length);
    const double ny = m_halfWidth * (-dx / length);
    const FixedPoint corners[] = {
        {ToFixed(from.x + nx), ToFixed(from.y + ny)},
        {ToFixed(to.x + nx), ToFixed(to.y + ny)},
        {ToFixed(to.x - nx), ToFixed(to.y - ny)},
        {ToFixed(from.x - nx), ToFixed(from.y - ny)},
    };
    PolygonSpans(corners, 4, rows, sink);
}

// The joints of a curve at full zoom-out are alike: a step of one column between vertices on whole pixels,
// and a corner between such a step and a vertical stroke. Their spans are the same at every such vertex
// but for its place, so each is worked out once per pen width and stamped where it recurs.
std::optional<std::size_t> CWidePolylineRaster::StepStampIndex(Point from, Point to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    if ((dx != 1 && dx != -1) || dy < -kStampReach || dy > kStampReach || !IsWhole(from.x, from.y))
        return std::nullopt;
    return static_cast<std::size_t>((dx > 0 ? 1 : 0) * static_cast<int>(kStampsPerKind) +
                                    static_cast<int>(dy) + kStampReach);
}

std::optional<std::size_t> CWidePolylineRaster::CornerStampIndex(Point at, Point in, Point out) {
    if (!IsWhole(at.x, at.y))
        return std::nullopt;
    const double inX = at.x - in.x;
    const double inY = at.y - in.y;
    const double outX = out.x - at.x;
    const double outY = out.y - at.y;
    // A vertical stroke into a step, or a step into a vertical stroke.
    const bool intoStep = inX == 0;
    const double verticalY = intoStep ? inY : outY;
    const double stepX = intoStep ? outX : inX;
    const double stepY = intoStep ? outY : inY;
    if ((intoStep ? outX == 0 : outX != 0) || (stepX != 1 && stepX != -1) || stepY < -kStampReach ||
        stepY > kStampReach)
        return std::nullopt;
    return static_cast<std::size_t>(((intoStep ? 4 : 0) + (verticalY > 0 ? 2 : 0) + (stepX > 0 ? 1 : 0)) *
                                        static_cast<int>(kStampsPerKind) +
                                    static_cast<int>(stepY) + kStampReach);
}

void CWidePolylineRaster::FillStamp(const Stamp& stamp, Point at) {
    const auto x = static_cast<std::int64_t>(at.x);
    const auto top = static_cast<std::int64_t>(at.y) + stamp.firstRow;
    const std::int64_t first = std::max<std::int64_t>(top, m_firstRow);
    const std::int64_t last =
        std::min<std::int64_t>(top + static_cast<std::int64_t>(stamp.spans.size() / 2) - 1, m_lastRow);
    for (std::int64_t y = first; y <= last; ++y) {
        const auto row = static_cast<std::size_t>(y - top) * 2;
        FillSpan(y, x + stamp.spans[row], x + stamp.spans[row + 1]);
    }
}

// Records the spans a shape at the origin gives, row by row from its first row.
template <typename Spans>
void CWidePolylineRaster::Record(Stamp& stamp, Spans spans) {
    stamp.spans.clear();
    bool started = false;
    spans([&](std::int64_t y, std::int64_t left, std::int64_t right) {
        if (!started) {
            stamp.firstRow = static_cast<int>(y);
            started = true;
        }
        // Rows the shape leaves empty in between keep an empty span.
        while (static_cast<std::int64_t>(stamp.spans.size() / 2) < y - stamp.firstRow)
            stamp.spans.insert(stamp.spans.end(), {0, 0});
        stamp.spans.push_back(static_cast<std::int32_t>(left));
        stamp.spans.push_back(static_cast<std::int32_t>(right));
    });
    stamp.ready = true;
}

void CWidePolylineRaster::FillJoin(Point at, Point in, Point out) {
    const auto fill = [this](std::int64_t y, std::int64_t left, std::int64_t right) {
        FillSpan(y, left, right);
    };
    const std::optional<std::size_t> index = CornerStampIndex(at, in, out);
    if (!index) {
        JoinSpans(at, in, out, BandRows(), fill);
        return;
    }
    Stamp& stamp = m_cornerStamps[*index];
    if (!stamp.ready) {
        const Point before{in.x - at.x, in.y - at.y};
        const Point after{out.x - at.x, out.y - at.y};
        Record(stamp, [&](auto sink) { JoinSpans({0, 0}, before, after, RowLimits::Unlimited(), sink); });
    }
    FillStamp(stamp, at);
}

// The outer corner is the part of the disk of half the width around the vertex that lies ahead of the end
// of the incoming segment and behind the start of the outgoing one.
template <typename Sink>
void CWidePolylineRaster::JoinSpans(Point at, Point in, Point out, RowLimits rows, Sink sink) const {
    const double inX = at.x - in.x;
    const double inY = at.y - in.y;
    const double outX = out.x - at.x;
    const double outY = out.y - at.y;
    // Going straight on, the rectangles meet without a corner.
    if (inX * outY - inY * outX == 0 && inX * outX + inY * outY > 0)
        return;
    // Each side of the corner, (p - at) . in >= 0 and (p - at) . out <= 0, bounds x on a row from below or
    // from above by a multiple of the row's height over the vertex, or, along a vertical segment, keeps to
    // the rows on one side of the vertex.
    const double radius = m_halfWidth;
    double fromHeight = -radius;
    double toHeight = radius;
    double lowRatios[2] = {};
    double highRatios[2] = {};
    int lows = 0;
    int highs = 0;
    const auto keep = [&](double ax, double ay, bool atLeast) {
        if (ax == 0) {
            if ((atLeast ? ay : -ay) > 0)
                fromHeight = std::max(fromHeight, 0.0);
            else
                toHeight = std::min(toHeight, 0.0);
            return;
        }
        const double ratio = -ay / ax;
        if ((ax > 0) == atLeast)
            lowRatios[lows++] = ratio;
        else
            highRatios[highs++] = ratio;
    };
    keep(inX, inY, true);
    keep(outX, outY, false);

    const bool onWholeRow = at.y == static_cast<double>(Floor(at.y));
    const std::int64_t top = std::max(-Floor(-(at.y + fromHeight - 0.5)), rows.first);
    const std::int64_t bottom = std::min(Floor(at.y + toHeight - 0.5), rows.last);
    for (std::int64_t y = top; y <= bottom; ++y) {
        const double cy = static_cast<double>(y) + 0.5 - at.y;
        double half = 0;
        if (onWholeRow) {
            // Rows a whole number and a half away from the vertex: the chords are the pen's own.
            const auto k = static_cast<std::size_t>(cy < 0 ? -cy : cy);
            if (k >= m_chords.size())
                continue;
            half = m_chords[k];
        } else {
            const double reach = radius * radius - cy * cy;
            if (reach <= 0)
                continue;
            half = std::sqrt(reach);
        }
        if (half <= 0)
            continue;
        double low = -half;
        double high = half;
        for (int i = 0; i < lows; ++i)
            low = std::max(low, lowRatios[i] * cy);
        for (int i = 0; i < highs; ++i)
            high = std::min(high, highRatios[i] * cy);
        if (low >= high)
            continue;
        // Pixels whose centres lie after low and up to high.
        sink(y, Floor(at.x + low + 0.5), Floor(at.x + high + 0.5));
    }
}

// Each row's span runs between the edges crossing the row's centre, placed with the painter's fixed-point
// stepping: the edge's x at its first row within the clip in 16.16, then one slope per row.
template <typename Sink>
void CWidePolylineRaster::PolygonSpans(const FixedPoint* corners, int count, RowLimits rows,
                                       Sink sink) const {
    std::int64_t top = std::numeric_limits<std::int64_t>::max();
    std::int64_t bottom = std::numeric_limits<std::int64_t>::min();
    for (int i = 0; i < count; ++i) {
        top = std::min(top, corners[i].y);
        bottom = std::max(bottom, corners[i].y);
    }
    const std::int64_t firstRow = std::max(FirstRowBelow(top), rows.first);
    const std::int64_t lastRow = std::min(LastRowAbove(bottom), rows.last);
    if (firstRow > lastRow)
        return;
    constexpr int kMostRows = 64;
    std::int64_t lefts[kMostRows];
    std::int64_t rights[kMostRows];
    for (std::int64_t rowsFrom = firstRow; rowsFrom <= lastRow; rowsFrom += kMostRows) {
        const std::int64_t rowsTo = std::min(lastRow, rowsFrom + kMostRows - 1);
        const std::int64_t chunk = rowsTo - rowsFrom + 1;
        std::fill(lefts, lefts + chunk, std::numeric_limits<std::int64_t>::max());
        std::fill(rights, rights + chunk, std::numeric_limits<std::int64_t>::min());
        for (int i = 0; i < count; ++i) {
            FixedPoint a = corners[i];
            FixedPoint b = corners[i + 1 < count ? i + 1 : 0];
            if (a.y == b.y)
                continue;
            if (a.y > b.y)
                std::swap(a, b);
            const std::int64_t edgeTop = std::max(FirstRowBelow(a.y), rows.clipTop);
            const std::int64_t edgeBottom = LastRowAbove(b.y);
            const std::int64_t from = std::max(edgeTop, rowsFrom);
            const std::int64_t to = std::min(edgeBottom, rowsTo);
            if (from > to)
                continue;
            const std::int64_t startX = kRowHalf + a.x * (std::int64_t{1} << (kRowShift - kSubpixelShift));
            std::int64_t slope = 0;
            std::int64_t x = startX;
            if (b.x != a.x) {
                slope = static_cast<std::int64_t>(static_cast<double>(b.x - a.x) /
                                                  static_cast<double>(b.y - a.y) * (1 << kRowShift));
                const std::int64_t down = (edgeTop << kRowShift) + kRowHalf -
                                          a.y * (std::int64_t{1} << (kRowShift - kSubpixelShift));
                x += (slope * down) >> kRowShift;
                x += (from - edgeTop) * slope;
            }
            for (std::int64_t y = from; y <= to; ++y, x += slope) {
                const std::int64_t pixel = x >> kRowShift;
                const std::size_t row = static_cast<std::size_t>(y - rowsFrom);
                lefts[row] = std::min(lefts[row], pixel);
                rights[row] = std::max(rights[row], pixel);
            }
        }
        for (std::int64_t y = rowsFrom; y <= rowsTo; ++y) {
            const std::size_t row = static_cast<std::size_t>(y - rowsFrom);
            if (lefts[row] < rights[row])
                sink(y, lefts[row], rights[row]);
        }
    }
}
