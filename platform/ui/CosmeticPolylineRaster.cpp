#include "platform/ui/CosmeticPolylineRaster.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

// Positions along a segment are in 26.6 fixed point, positions across it in 16.16.
constexpr int kSubpixelShift = 6;
constexpr std::int64_t kSubpixels = std::int64_t{1} << kSubpixelShift;
constexpr std::int64_t kHalfPixel = kSubpixels / 2;
constexpr int kAcrossShift = 16;
constexpr std::int64_t kAcrossOne = std::int64_t{1} << kAcrossShift;
constexpr std::int64_t kAlongToAcross = kAcrossOne / kSubpixels;
// A segment whose slope is under a quarter pixel per pixel counts as nearly axis-aligned at a joint.
constexpr std::int64_t kNearlyAxisAlignedStep = kAcrossOne / 4;

std::int64_t ToSubpixels(double coordinate) {
    return static_cast<int>(coordinate * static_cast<double>(kSubpixels));
}

std::int64_t WholePixel(std::int64_t subpixels) {
    return (subpixels + kHalfPixel) >> kSubpixelShift;
}

// The 16.16 step across per whole step along, rounded towards zero. Straight runs skip the division, and
// one-pixel steps take the short one.
std::int64_t StepAcross(std::int64_t across, std::int64_t along) {
    if (across == 0)
        return 0;
    const std::int64_t scaled = across * kAcrossOne;
    constexpr std::int64_t kShort = std::numeric_limits<std::int32_t>::max();
    if (std::abs(scaled) <= kShort && along <= kShort)
        return static_cast<std::int32_t>(scaled) / static_cast<std::int32_t>(along);
    return scaled / along;
}

// Clips a segment's coordinates on one axis to [low, high], moving the other coordinate along the segment
// with the painter's own arithmetic. Answers false when the segment lies wholly outside; endClipped tells
// whether the segment's end was moved.
bool ClipAxis(double& a1, double& b1, double& a2, double& b2, double low, double high, bool& endClipped) {
    if (a1 < low) {
        if (a2 <= low)
            return false;
        b1 += (b2 - b1) / (a2 - a1) * (low - a1);
        a1 = low;
    } else if (a1 > high) {
        if (a2 >= high)
            return false;
        b1 += (b2 - b1) / (a2 - a1) * (high - a1);
        a1 = high;
    }
    if (a2 < low) {
        endClipped = true;
        b2 += (b2 - b1) / (a2 - a1) * (low - a2);
        a2 = low;
    } else if (a2 > high) {
        endClipped = true;
        b2 += (b2 - b1) / (a2 - a1) * (high - a2);
        a2 = high;
    }
    return true;
}

} // namespace

CCosmeticPolylineRaster::CCosmeticPolylineRaster(QImage& image, const QRect& clip, QPoint offset)
    : m_bits(reinterpret_cast<std::uint32_t*>(image.bits())),
      m_pixelsPerLine(image.bytesPerLine() / static_cast<qsizetype>(sizeof(std::uint32_t))),
      m_clip(clip.intersected(image.rect())), m_offset(offset), m_guardLeft(-1), m_guardTop(-1),
      m_guardRight(image.width() + 1), m_guardBottom(image.height() + 1) {}

bool CCosmeticPolylineRaster::SupportsFormat(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

bool CCosmeticPolylineRaster::CanDraw(const QPoint* points, int count) {
    return count >= 2 && points[0] != points[count - 1];
}

// Pixel by pixel, the painter's dasher moves on to the next entry when a pixel reaches the current one's
// end, one entry a pixel; a run that ends where the entry does moves on as its last pixel would.
void CCosmeticPolylineRaster::Dasher::Advance(std::int64_t pixels) {
    offset += static_cast<int>(pixels * kSubpixels);
    if (offset >= ends[index])
        index = (index + 1) % size;
    offset %= length;
}

void CCosmeticPolylineRaster::Dasher::Skip(std::int64_t pixels) {
    offset = static_cast<int>((offset + pixels % length * kSubpixels) % length);
    index = static_cast<int>(std::upper_bound(ends, ends + size, offset) - ends);
}

// Each entry is at least one 26.6 unit, as the painter makes it.
void CCosmeticPolylineRaster::SetDashes(std::span<const double> dashes) {
    m_dashEnds.clear();
    m_reversedDashEnds.clear();
    m_dashLength = 0;
    int reversedLength = 0;
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        m_dashLength += static_cast<int>(std::max(1.0, dashes[i] * kSubpixels));
        m_dashEnds.push_back(m_dashLength);
        reversedLength += static_cast<int>(std::max(1.0, dashes[dashes.size() - 1 - i] * kSubpixels));
        m_reversedDashEnds.push_back(reversedLength);
    }
    m_dashPosition = 0;
}

CCosmeticPolylineRaster::Dasher CCosmeticPolylineRaster::StartDasher(std::int64_t first, std::int64_t end,
                                                                     bool backward) {
    // The first pixel is read at its centre, half a pixel into the pattern.
    const std::int64_t delta = (end - first) * kSubpixels;
    Dasher dasher;
    dasher.size = static_cast<int>(m_dashEnds.size());
    dasher.length = m_dashLength;
    std::int64_t offset = 0;
    if (backward) {
        dasher.ends = m_reversedDashEnds.data();
        offset = m_dashLength - m_dashPosition - delta + kHalfPixel;
        dasher.onParity = 0;
    } else {
        dasher.ends = m_dashEnds.data();
        offset = m_dashPosition + kHalfPixel;
        dasher.onParity = 1;
    }
    offset %= m_dashLength;
    if (offset < 0)
        offset += m_dashLength;
    dasher.offset = static_cast<int>(offset);
    dasher.Skip(0);
    m_dashPosition = (m_dashPosition + delta) % m_dashLength;
    return dasher;
}

void CCosmeticPolylineRaster::DrawPolyline(const QPoint* points, int count, QRgb color,
                                           std::span<const double> dashes) {
    if (!CanDraw(points, count) || m_clip.isEmpty())
        return;
    SetDashes(dashes);
    m_color = color | 0xFF000000u;
    m_lastPixel = {kNoPixel, kNoPixel};
    m_lastDirection = Direction::None;
    m_lastNearlyAxisAligned = false;
    const std::int64_t dx = m_offset.x();
    const std::int64_t dy = m_offset.y();
    std::int64_t x1 = points[0].x() + dx;
    std::int64_t y1 = points[0].y() + dy;
    bool startInside = InsideGuardBand(x1, y1);
    for (int i = 1; i < count; ++i) {
        const std::int64_t x2 = points[i].x() + dx;
        const std::int64_t y2 = points[i].y() + dy;
        const bool endInside = InsideGuardBand(x2, y2);
        // The painter's clipping leaves a segment within the guard band as it is, in whole pixels.
        if (startInside && endInside)
            DrawSubpixelSegment(x1 * kSubpixels, y1 * kSubpixels, x2 * kSubpixels, y2 * kSubpixels);
        else
            DrawClippedSegment(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                               static_cast<double>(y2));
        x1 = x2;
        y1 = y2;
        startInside = endInside;
    }
}

bool CCosmeticPolylineRaster::InsideGuardBand(std::int64_t x, std::int64_t y) const {
    return x >= m_guardLeft && x <= m_guardRight && y >= m_guardTop && y <= m_guardBottom;
}

bool CCosmeticPolylineRaster::ClipToGuardBand(double& x1, double& y1, double& x2, double& y2) {
    bool endClipped = false;
    const bool inside = ClipAxis(x1, y1, x2, y2, static_cast<double>(m_guardLeft),
                                 static_cast<double>(m_guardRight), endClipped) &&
                        ClipAxis(y1, x1, y2, x2, static_cast<double>(m_guardTop),
                                 static_cast<double>(m_guardBottom), endClipped);
    if (!inside || endClipped)
        m_lastPixel.x = kNoPixel;
    return inside;
}

void CCosmeticPolylineRaster::DrawClippedSegment(double x1, double y1, double x2, double y2) {
    if (ClipToGuardBand(x1, y1, x2, y2))
        DrawSubpixelSegment(ToSubpixels(x1), ToSubpixels(y1), ToSubpixels(x2), ToSubpixels(y2));
}

void CCosmeticPolylineRaster::DrawSubpixelSegment(std::int64_t fx1, std::int64_t fy1, std::int64_t fx2,
                                                  std::int64_t fy2) {
    if (std::abs(fx2 - fx1) < std::abs(fy2 - fy1))
        Walk<true>(fy1, fx1, fy2, fx2);
    else if (fx1 != fx2)
        Walk<false>(fx1, fy1, fx2, fy2);
}

template <bool vertical>
void CCosmeticPolylineRaster::Fill(std::int64_t first, std::int64_t count, std::int64_t across,
                                   std::int64_t step) {
    const std::int64_t majorLow = vertical ? m_clip.top() : m_clip.left();
    const std::int64_t majorHigh = vertical ? m_clip.bottom() : m_clip.right();
    const std::int64_t minorLow = vertical ? m_clip.left() : m_clip.top();
    const std::int64_t minorHigh = vertical ? m_clip.right() : m_clip.bottom();
    const std::int64_t majorStride = vertical ? m_pixelsPerLine : 1;
    const std::int64_t minorStride = vertical ? 1 : m_pixelsPerLine;

    std::int64_t begin = first;
    if (begin < majorLow) {
        across += (majorLow - begin) * step;
        begin = majorLow;
    }
    const std::int64_t length = std::min(first + count - 1, majorHigh) - begin + 1;
    if (length <= 0)
        return;

    std::uint32_t* line = m_bits + begin * majorStride;
    if (!m_dashEnds.empty()) {
        Dasher dasher = m_dasher;
        dasher.Skip(begin - first);
        for (std::int64_t k = 0; k < length;) {
            // The pixels up to the end of the current dash or gap, which is at least one pixel long.
            const std::int64_t run = std::clamp<std::int64_t>(
                (dasher.ends[dasher.index] - dasher.offset + kSubpixels - 1) / kSubpixels, 1, length - k);
            if (dasher.On())
                for (std::int64_t n = 0; n < run; ++n, line += majorStride, across += step) {
                    const std::int64_t minor = across >> kAcrossShift;
                    if (minor >= minorLow && minor <= minorHigh)
                        line[minor * minorStride] = m_color;
                }
            else {
                line += run * majorStride;
                across += run * step;
            }
            dasher.Advance(run);
            k += run;
        }
        return;
    }
    if (step == 0) {
        // A straight run: one span along a scanline, or one column.
        const std::int64_t minor = across >> kAcrossShift;
        if (minor < minorLow || minor > minorHigh)
            return;
        std::uint32_t* pixel = line + minor * minorStride;
        if (!vertical) {
            std::fill_n(pixel, length, m_color);
            return;
        }
        for (std::int64_t k = 0; k < length; ++k, pixel += majorStride)
            *pixel = m_color;
        return;
    }
    for (std::int64_t k = 0; k < length; ++k, line += majorStride, across += step) {
        const std::int64_t minor = across >> kAcrossShift;
        if (minor >= minorLow && minor <= minorHigh)
            line[minor * minorStride] = m_color;
    }
}

// Steps along the major axis from `from` to `to` (26.6), the minor coordinate going from `across` to
// `acrossTo` (26.6).
template <bool vertical>
void CCosmeticPolylineRaster::Walk(std::int64_t from, std::int64_t across, std::int64_t to,
                                   std::int64_t acrossTo) {
    const bool backward = from > to;
    if (backward) {
        std::swap(from, to);
        std::swap(across, acrossTo);
    }
    const Direction direction = vertical ? (backward ? Direction::Up : Direction::Down)
                                         : (backward ? Direction::Left : Direction::Right);
    const Direction reversed = vertical ? (backward ? Direction::Down : Direction::Up)
                                        : (backward ? Direction::Right : Direction::Left);

    const std::int64_t step = StepAcross(acrossTo - across, to - from);
    std::int64_t position = across * kAlongToAcross;
    const bool turnsBack = m_lastDirection == reversed;
    if (turnsBack) {
        // Turning straight back: half a pixel more at the turn, which is the start in drawing order.
        if (backward) {
            to += kHalfPixel;
        } else {
            from -= kHalfPixel;
            position -= step >> 1;
        }
    }

    std::int64_t first = WholePixel(from);
    std::int64_t end = WholePixel(to);
    // Where the turn's half pixel rounded the start away from the previous segment's last pixel, the start
    // goes back to it; the row of a forgotten pixel still counts.
    if (turnsBack && !backward && (vertical ? m_lastPixel.y : m_lastPixel.x) == first + 1)
        ++first;
    if (first == end)
        return;
    const std::int64_t rounding = step > 0 ? kHalfPixel : 0;
    position += (first * kSubpixels + rounding - from) * step >> kSubpixelShift;

    const auto pixelAt = [](std::int64_t along, std::int64_t acrossPosition) {
        const int major = static_cast<int>(along);
        const int minor = static_cast<int>(acrossPosition >> kAcrossShift);
        return vertical ? Pixel{minor, major} : Pixel{major, minor};
    };
    Pixel startPixel = pixelAt(first, position);
    Pixel endPixel = pixelAt(end - 1, position + (end - first - 1) * step);
    if (backward)
        std::swap(startPixel, endPixel);

    const bool nearlyAxisAligned = std::abs(step) < kNearlyAxisAlignedStep;
    if (m_lastPixel.x != kNoPixel) {
        const int gapX = std::abs(m_lastPixel.x - startPixel.x);
        const int gapY = std::abs(m_lastPixel.y - startPixel.y);
        if (startPixel == m_lastPixel) {
            // Already drawn by the previous segment.
            if (backward) {
                --end;
            } else {
                ++first;
                position += step;
            }
        } else if (m_lastDirection != direction &&
                   ((nearlyAxisAligned && m_lastNearlyAxisAligned && gapX != 0 && gapY != 0) || gapX > 1 ||
                    gapY > 1)) {
            // A gap at the joint: one pixel more at the start.
            if (backward) {
                ++end;
            } else {
                --first;
                position -= step;
            }
        } else if (m_lastDirection == direction && gapX <= 1 && gapY > 1) {
            // Going on the same way from more than a row off the previous end: half a step across.
            position += step >> 1;
            const std::int64_t endPosition = backward ? position : position + (end - first - 1) * step;
            (vertical ? endPixel.x : endPixel.y) = static_cast<int>(endPosition >> kAcrossShift);
        }
    }
    m_lastDirection = direction;
    m_lastNearlyAxisAligned = nearlyAxisAligned;
    if (!m_dashEnds.empty())
        m_dasher = StartDasher(first, end, backward);
    // At least one pixel is drawn, even when leaving out the shared pixel left none.
    Fill<vertical>(first, std::max<std::int64_t>(end - first, 1), position, step);
    m_lastPixel = endPixel;
}
