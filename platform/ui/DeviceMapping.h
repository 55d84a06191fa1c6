#pragma once

// How a drawing surface's units lie on the device of a painter that was scaled, as the printed page lays the
// main graph's client rectangle out in the view's pixels and scales them onto the paper, each way by its own
// factor. The surface then draws in the device's own pixels itself rather than leaving the scale to the
// painter, which would widen one-pixel lines into bands and stretch the glyphs of texts unevenly: coordinates
// are mapped and rounded to device pixels, a one-pixel pen (its dashes too) and a frame's edge stay one
// device pixel, and what has a length but no direction (a wide pen's width, a font's height) takes the
// smaller of the two factors, so that texts keep their proportions and fit where they fit on the screen.

#include "platform/core/DeviceContext.h"

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <optional>

class QTransform;

class CDeviceMapping {
public:
    // The mapping of a painter's transform; none unless it scales, and scales without turning or mirroring.
    static std::optional<CDeviceMapping> Of(const QTransform& transform);

    QPoint Map(CPoint point) const;
    // A rectangle that is not empty keeps at least one device pixel each way.
    QRect Map(const CRect& rect) const;
    // The factor of lengths without a direction: the smaller of the two.
    double LengthScale() const { return std::min(m_scaleX, m_scaleY); }
    // The pen as the device draws it: a wide pen's width scaled, a one-pixel pen left one pixel.
    CPen DevicePen(const CPen& pen) const;
    // The font scaled to the device by the length factor, so that its glyphs keep their proportions.
    CFont DeviceFont(const CFont& font) const;
    // A text's extent measured on the device, in the surface's units: along the text and across it, by the
    // factors the text's direction meets.
    CSize SurfaceExtent(CSize deviceExtent, int escapement) const;
    // A height on the device in the surface's units.
    int SurfaceHeight(int deviceHeight) const;

private:
    CDeviceMapping(double scaleX, double scaleY, double dx, double dy)
        : m_scaleX(scaleX), m_scaleY(scaleY), m_dx(dx), m_dy(dy) {}

    double m_scaleX;
    double m_scaleY;
    double m_dx;
    double m_dy;
};
