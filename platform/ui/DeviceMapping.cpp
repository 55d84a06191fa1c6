/*
 * Converts a surface's coordinates, rectangles, pens and fonts to a scaled painter's device
 * pixels, and converts device-measured text extents and heights back to surface units. Of is the
 * only way to build a mapping. Rectangles are mapped through point mapping, and pens and fonts
 * through LengthScale.
 */
#include "platform/ui/DeviceMapping.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Device coordinates far outside any device are brought nearer, so that no conversion to int overflows;
// what such a line or rectangle covers on the device stays the same.
int DevicePixel(double position) {
    // 1 << 29 leaves room for any offset added later without leaving int's range.
    constexpr double kFar = 1 << 29;
    return static_cast<int>(std::lround(std::clamp(position, -kFar, kFar)));
}

int Scaled(int length, double scale) {
    return static_cast<int>(std::lround(std::clamp(length * scale, -double{1 << 29}, double{1 << 29})));
}

} // namespace

std::optional<CDeviceMapping> CDeviceMapping::Of(const QTransform& transform) {
    // Writing !(x > 0) also rejects NaN factors; TxScale allows a translation but no rotation or
    // shear.
    if (transform.type() != QTransform::TxScale || !(transform.m11() > 0) || !(transform.m22() > 0))
        return std::nullopt;
    return CDeviceMapping(transform.m11(), transform.m22(), transform.dx(), transform.dy());
}

QPoint CDeviceMapping::Map(CPoint point) const {
    return {DevicePixel(point.x * m_scaleX + m_dx), DevicePixel(point.y * m_scaleY + m_dy)};
}

QRect CDeviceMapping::Map(const CRect& rect) const {
    const QPoint topLeft = Map(CPoint{rect.left, rect.top});
    QPoint bottomRight = Map(CPoint{rect.right, rect.bottom});
    // Each corner is rounded on its own, so a thin rectangle could collapse: left 10, right 11 at
    // scale 0.4 both round to 4, and right is raised to 5.
    if (rect.right > rect.left)
        bottomRight.rx() = std::max(bottomRight.x(), topLeft.x() + 1);
    if (rect.bottom > rect.top)
        bottomRight.ry() = std::max(bottomRight.y(), topLeft.y() + 1);
    // QRect's right and bottom are inclusive, so the exclusive corner is moved back one pixel.
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

CPen CDeviceMapping::DevicePen(const CPen& pen) const {
    // Pens of drawn width one or less keep their width, so they stay one device pixel.
    if (pen.GetDrawnWidth() <= 1)
        return pen;
    return CPen(pen.GetStyle(), std::max(Scaled(pen.GetWidth(), LengthScale()), 1), pen.GetColor());
}

CFont CDeviceMapping::DeviceFont(const CFont& font) const {
    CFont scaled;
    // A height of 0 asks for the stock font's height, which scales as any other.
    const int height = font.GetHeight() == 0 ? CFont().GetHeight() : font.GetHeight();
    const int deviceHeight = Scaled(height, LengthScale());
    // A height that rounds to 0 would ask for the stock font, so it becomes 1 or -1 and keeps its
    // sign.
    scaled.CreateFont(deviceHeight == 0 ? (height > 0 ? 1 : -1) : deviceHeight, font.GetEscapement(),
                      font.GetWeight(), font.GetFace());
    return scaled;
}

CSize CDeviceMapping::SurfaceExtent(CSize deviceExtent, int escapement) const {
    // Escapement is in tenths of a degree: at 900, along is scaleY and across is scaleX.
    const double angle = escapement / 10.0 * std::numbers::pi / 180;
    const double along = std::hypot(m_scaleX * std::cos(angle), m_scaleY * std::sin(angle));
    const double across = std::hypot(m_scaleX * std::sin(angle), m_scaleY * std::cos(angle));
    return {static_cast<int>(std::lround(deviceExtent.cx / along)),
            static_cast<int>(std::lround(deviceExtent.cy / across))};
}

int CDeviceMapping::SurfaceHeight(int deviceHeight) const {
    return static_cast<int>(std::lround(deviceHeight / m_scaleY));
}
