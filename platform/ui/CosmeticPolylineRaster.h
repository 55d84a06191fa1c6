#pragma once

// Draws open polylines with a one-pixel, solid, opaque pen straight into the scanlines of a 32-bit image,
// setting exactly the pixels QPainter's aliased cosmetic stroker sets for the same polyline drawn in one
// drawPolyline call with a flat-capped pen. Long min/max curves are mostly vertical runs; written as spans
// they cost a fraction of what the painter spends on them.
//
// How the painter places the pixels, and so what this class reproduces:
//  - Points are taken to device coordinates and each segment is first clipped, in floating point, to the
//    device rectangle grown by one pixel on every side.
//  - The clipped ends go to 26.6 fixed point (truncated). A segment steps along its major axis (vertical
//    when it is taller than wide, horizontal otherwise, so 45 degrees counts as horizontal) and covers the
//    pixels from the rounded start up to, but not including, the rounded end, in increasing coordinate
//    order; the minor coordinate advances in 16.16 fixed point. For whole-pixel ends that is every pixel of
//    the segment but its last one when it runs right or down, and but its first one when it runs left or up.
//  - The pen's flat caps add nothing, but a segment that turns straight back along the previous one's axis
//    (down after up, left after right) is lengthened by half a pixel at the turn.
//  - Across a joint the stroker remembers the last pixel of the previous segment and its direction: a first
//    pixel equal to it is not drawn again (yet a segment always draws at least one pixel, so a one-pixel
//    segment then draws the pixel after it); when the direction changes and the two pixels do not touch
//    (or only touch diagonally between two nearly axis-aligned segments) the segment is lengthened by one
//    pixel to close the gap; when the direction is the same but the new start is more than a row away, the
//    segment is moved half a step across. Clipping a segment's end away forgets the last pixel's column but
//    not its row, and the row still decides whether a segment turning back starts half a pixel later.
//  - Zero-length segments draw nothing and leave the joint state alone.
// A closed polyline (first point equal to the last) is treated by the painter as a loop whose first joint
// looks back at the last segment; this class does not draw those (CanDraw answers false).
//
// Dashes follow the painter's one-pixel dasher: the pattern, in 26.6 along the major axis, starts afresh with
// each polyline; each segment reads it from where the previous one left it, pixel by pixel from its first
// drawn pixel (taken at its centre), and moves it on by the pixels it steps; a segment running left or up
// reads the reversed pattern from its far end, so that a dash looks the same whichever way it is drawn.
//
// None of this is taken on trust: the tests draw large numbers of random polylines both ways and require
// identical pixels, so a Qt whose stroker places pixels differently fails them.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

class CCosmeticPolylineRaster {
public:
    // Draws into the image, keeping to the clip rectangle (device pixels, already within the image);
    // points are moved by the offset on their way to the device, as a translating painter would.
    CCosmeticPolylineRaster(QImage& image, const QRect& clip, QPoint offset);

    // Whether the image's pixel format is one this class writes.
    static bool SupportsFormat(QImage::Format format);
    // Whether the painter would draw this polyline as an open one, which is all this class reproduces.
    static bool CanDraw(const QPoint* points, int count);

    // dashes: on, off, on, off... lengths in pixels (an even count), none for a solid line.
    void DrawPolyline(const QPoint* points, int count, QRgb color, std::span<const double> dashes = {});

private:
    enum class Direction { None, Down, Up, Right, Left };
    struct Pixel {
        int x = 0;
        int y = 0;
        friend bool operator==(const Pixel&, const Pixel&) = default;
    };

    bool InsideGuardBand(std::int64_t x, std::int64_t y) const;
    void DrawClippedSegment(double x1, double y1, double x2, double y2);
    bool ClipToGuardBand(double& x1, double& y1, double& x2, double& y2);
    // A segment with its ends in 26.6 fixed point, within the guard band.
    void DrawSubpixelSegment(std::int64_t fx1, std::int64_t fy1, std::int64_t fx2, std::int64_t fy2);
    template <bool vertical>
    void Walk(std::int64_t from, std::int64_t across, std::int64_t to, std::int64_t acrossTo);
    // Sets `count` pixels from `first` on along the major axis, the minor coordinate starting at `across`
    // (16.16) and moving by `step` per pixel, keeping to the clip.
    template <bool vertical>
    void Fill(std::int64_t first, std::int64_t count, std::int64_t across, std::int64_t step);

    // Where a segment reads the dash pattern: the ends of its dashes and gaps (26.6, accumulated), its
    // position and the entry it lies in, and which entries are dashes.
    struct Dasher {
        const int* ends = nullptr;
        int size = 0;
        int length = 0;
        int offset = 0;
        int index = 0;
        int onParity = 0;

        bool On() const { return ((index + onParity) & 1) != 0; }
        // Moves on by pixels within the current entry, or to its end.
        void Advance(std::int64_t pixels);
        void Skip(std::int64_t pixels);
    };
    void SetDashes(std::span<const double> dashes);
    // The dasher of a segment whose pixels run from first to end - 1, moving the pattern on past them.
    Dasher StartDasher(std::int64_t first, std::int64_t end, bool backward);

    std::uint32_t* m_bits;
    std::int64_t m_pixelsPerLine;
    QRect m_clip;
    QPoint m_offset;
    // The painter clips segments to the device grown by one pixel before it steps along them.
    std::int64_t m_guardLeft;
    std::int64_t m_guardTop;
    std::int64_t m_guardRight;
    std::int64_t m_guardBottom;

    std::uint32_t m_color = 0;
    // The joint state carried from one segment to the next. Forgetting the last pixel clears its x only.
    static constexpr int kNoPixel = std::numeric_limits<int>::min();
    Pixel m_lastPixel{kNoPixel, kNoPixel};
    Direction m_lastDirection = Direction::None;
    bool m_lastNearlyAxisAligned = false;

    // The dash pattern of the polyline being drawn, forwards and reversed; empty when it is solid.
    std::vector<int> m_dashEnds;
    std::vector<int> m_reversedDashEnds;
    int m_dashLength = 0;
    // How far along the pattern the polyline has come (26.6).
    std::int64_t m_dashPosition = 0;
    Dasher m_dasher;
};
