#pragma once

// Draws open polylines with a geometric pen two or more pixels wide, flat ends and round joins, solid or
// dashed, straight into the scanlines of a 32-bit image. At full zoom-out a curve is a column of tall
// vertical strokes joined by short diagonal ones; the painter outlines such a long self-overlapping stroke
// and fills the outline, which costs half a second per redraw, while the strokes themselves are a handful of
// rectangles and round corners per column.
//
// What the painter draws, and so what this class draws:
//  - The pen splits the polyline into dashes (the pattern in units of the width, starting afresh with each
//    polyline and running on across its vertices, measured along the segments); a dash that runs on across
//    a vertex is one stroke with a join there. A solid pen makes the whole polyline one stroke.
//  - A stroke is the union of a rectangle per segment of non-zero length (the segment grown by half the
//    width on either side, ends cut flat) and, at each vertex where it turns, the sector of the disk of
//    half the width that fills the outer corner between the two rectangles (a stroke that ends where it
//    began turns at that point too).
//  - A pixel is set when its centre lies in the stroke: above or left of an edge it must lie strictly
//    inside, below or right of it it may lie on the edge. The rectangles' corners are taken to 1/64 pixel,
//    and each row of a rectangle is walked with the painter's own fixed-point arithmetic, so rectangles
//    cover exactly the painter's pixels.
// The painter draws the round corners as flattened curves a few hundredths of a pixel inside the circle;
// this class uses the circle itself. So pixels may differ only at the rounded corners, where a pixel
// centre lies within a tenth of a pixel of the circle; the tests measure how many and where.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class CWidePolylineRaster {
public:
    // Draws into the image, keeping to the clip rectangle (device pixels, already within the image);
    // points are moved by the offset on their way to the device, as a translating painter would.
    CWidePolylineRaster(QImage& image, const QRect& clip, QPoint offset);

    // Whether the painter would draw this polyline, its points moved by offset, as an open one within the
    // reach of its rasteriser's coordinates, which is all this class reproduces.
    static bool CanDraw(const QPoint* points, int count, QPoint offset);
    // Writes only the rows first to last of the clip, stepping along every stroke as the whole clip would.
    void KeepToRows(int first, int last);

    // width: the pen's width in pixels (two or more); dashes: on, off, on, off... lengths in units of the
    // width (an even count), none for a solid line.
    void DrawPolyline(const QPoint* points, int count, QRgb color, int width, std::span<const double> dashes);

private:
    struct Point {
        double x = 0;
        double y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };
    // A point in 26.6 fixed point.
    struct FixedPoint {
        std::int64_t x = 0;
        std::int64_t y = 0;
    };

    // The rows a shape may write (first to last) and the clip's top row, where the painter starts the
    // edges that reach above it.
    struct RowLimits {
        std::int64_t first;
        std::int64_t last;
        std::int64_t clipTop;
        static RowLimits Unlimited();
    };
    // The spans of a recurring shape around a vertex at the origin, row by row from firstRow: left, right
    // (exclusive) pairs.
    struct Stamp {
        bool ready = false;
        int firstRow = 0;
        std::vector<std::int32_t> spans;
    };
    // Steps of one column up or down by at most this many rows get stamps.
    static constexpr int kStampReach = 32;
    static constexpr std::size_t kStampsPerKind = 2 * kStampReach + 1;

    RowLimits BandRows() const;
    // Splits the polyline into its dashes and strokes each.
    void DrawDashed(const QPoint* points, int count, std::span<const double> dashes);
    // Strokes one dash, or the whole polyline of a solid pen (logical coordinates).
    void StrokePiece(const std::vector<Point>& piece);
    void FillSegment(Point from, Point to);
    // The outer corner where a stroke going along `in` turns to go along `out` at `at`.
    void FillJoin(Point at, Point in, Point out);
    // The spans of each shape, handed to sink(y, left, right) for pixels left to right - 1 of row y.
    template <typename Sink>
    void SlopedSpans(Point from, Point to, RowLimits rows, Sink sink) const;
    template <typename Sink>
    void JoinSpans(Point at, Point in, Point out, RowLimits rows, Sink sink) const;
    template <typename Sink>
    void PolygonSpans(const FixedPoint* corners, int count, RowLimits rows, Sink sink) const;
    // Where the stamp of a step or a corner is kept, for shapes that have one.
    static std::optional<std::size_t> StepStampIndex(Point from, Point to);
    static std::optional<std::size_t> CornerStampIndex(Point at, Point in, Point out);
    template <typename Spans>
    static void Record(Stamp& stamp, Spans spans);
    void FillStamp(const Stamp& stamp, Point at);
    // Sets the pixels from `left` up to, not including, `right` on row y, keeping to the clip.
    void FillSpan(std::int64_t y, std::int64_t left, std::int64_t right);

    std::uint32_t* m_bits;
    std::int64_t m_pixelsPerLine;
    QRect m_clip;
    int m_firstRow;
    int m_lastRow;
    QPoint m_offset;
    // The device in logical coordinates: the dashes of segments far outside it are only counted.
    QRectF m_device;

    std::uint32_t m_color = 0;
    double m_halfWidth = 1;
    int m_width = 2;
    // The half chords of the round corners on the rows around a vertex on a whole row (see FillJoin).
    std::vector<double> m_chords;
    // Stamps of steps (by direction and rise) and of corners between steps and vertical strokes (by which
    // comes first, the directions and the rise), for the current width.
    std::array<Stamp, 2 * kStampsPerKind> m_stepStamps;
    std::array<Stamp, 8 * kStampsPerKind> m_cornerStamps;
    // The dash being gathered.
    std::vector<Point> m_piece;
    std::vector<Point> m_vertices;
};
