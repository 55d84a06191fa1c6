/*
 * Keeps a window's saved outer rectangle where its title bar can be reached. The rectangle is kept
 * while its title-bar strip lies wholly on the available areas; otherwise it is clamped inside the
 * area it overlaps most, with ties going to the nearest centre. FitOnScreen first shrinks an
 * oversized rectangle to that area, then applies the same rule.
 */
#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace {

bool TitleBarIsOnScreen(const QRect& frame, int titleBarHeight, const QList<QRect>& areas) {
    QRegion screens;
    for (const QRect& area : areas)
        screens += area;
    // At least one pixel high, so a title bar height of zero still tests the top edge; an empty
    // strip would always count as on screen.
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), std::max(titleBarHeight, 1)));
    return QRegion(titleBar).subtracted(screens).isEmpty();
}

long long OverlapOf(const QRect& frame, const QRect& area) {
    const QRect overlap = frame.intersected(area);
    // Counted in long long because the product of two int sides can overflow int.
    return static_cast<long long>(overlap.width()) * overlap.height();
}

long long SquaredDistance(const QPoint& a, const QPoint& b) {
    const long long dx = a.x() - b.x();
    const long long dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

QRect AreaToPlaceOn(const QRect& frame, const QList<QRect>& areas) {
    QRect best = areas.front();
    // Starting below zero lets an area with no overlap win, so when none overlaps only the
    // distance decides.
    long long bestOverlap = -1;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (const QRect& area : areas) {
        const long long overlap = OverlapOf(frame, area);
        const long long distance = SquaredDistance(frame.center(), area.center());
        if (overlap > bestOverlap || (overlap == bestOverlap && distance < bestDistance)) {
            best = area;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

QRect PlaceTitleBarOnScreen(const QRect& frame, int titleBarHeight, const QList<QRect>& availableAreas) {
    if (availableAreas.isEmpty() || TitleBarIsOnScreen(frame, titleBarHeight, availableAreas))
        return frame;
    const QRect area = AreaToPlaceOn(frame, availableAreas);
    const QSize size = frame.size().boundedTo(area.size());
    // Bounding the size to the area keeps clamp's upper bound at or above its lower one. For
    // example, an area at 0 that is 1920 wide and a frame at 1800 that is 400 wide give 1520.
    const int left = std::clamp(frame.left(), area.left(), area.left() + area.width() - size.width());
    const int top = std::clamp(frame.top(), area.top(), area.top() + area.height() - size.height());
    return {QPoint(left, top), size};
}

QRect FitOnScreen(const QRect& frame, int titleBarHeight, const QList<QRect>& availableAreas) {
    if (availableAreas.isEmpty())
        return frame;
    const QRect area = AreaToPlaceOn(frame, availableAreas);
    QRect fitted = frame;
    // Only the side that is too large is moved onto the area; the title-bar step below settles the
    // rest.
    if (fitted.width() > area.width())
        fitted = QRect(area.left(), fitted.top(), area.width(), fitted.height());
    if (fitted.height() > area.height())
        fitted = QRect(fitted.left(), area.top(), fitted.width(), area.height());
    return PlaceTitleBarOnScreen(fitted, titleBarHeight, availableAreas);
}

QList<QRect> AvailableScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}
