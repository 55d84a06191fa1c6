#include "platform/ui/PainterDC.h"

#include <QImage>
#include <QList>
#include <QPaintEngine>
#include <QRegion>
#include <QTransform>

#include <cmath>
#include <limits>

namespace {

QColor ToQColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// The classic one-pixel patterns, in units of the pen's width: on, off, on, off...
QList<qreal> DashPattern(int lineStyle) {
    switch (lineStyle) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

QPen ToQPen(const CPen& pen) {
    if (pen.GetLineStyle() == PS_NULL)
        return QPen(Qt::NoPen);
    QPen qtPen(ToQColor(pen.GetColor()));
    if (pen.IsGeometric()) {
        qtPen.setCosmetic(false);
        qtPen.setWidth(pen.GetDrawnWidth());
        qtPen.setCapStyle(pen.HasFlatEnds() ? Qt::FlatCap : Qt::RoundCap);
        qtPen.setJoinStyle(Qt::RoundJoin);
    } else {
        // Flat ends, so that a line stops short of its end pixel instead of painting it half a pixel on.
        qtPen.setCosmetic(true);
        qtPen.setWidth(1);
        qtPen.setCapStyle(Qt::FlatCap);
    }
    const QList<qreal> pattern = DashPattern(pen.GetLineStyle());
    if (!pattern.isEmpty())
        qtPen.setDashPattern(pattern);
    return qtPen;
}

bool IsWholeNumber(qreal value) {
    return std::trunc(value) == value && std::abs(value) <= std::numeric_limits<int>::max();
}

} // namespace

CPainterDC::CPainterDC(QPainter& painter) : m_painter(painter) {
    if (!m_painter.isActive())
        return;
    m_painter.save();
    m_restoresPainter = true;
    m_painter.setRenderHint(QPainter::Antialiasing, false);
}

CPainterDC::CPainterDC(QImage& image) : m_painter(m_ownPainter) {
    if (image.isNull() || !m_ownPainter.begin(&image))
        return;
    m_ownPainter.setRenderHint(QPainter::Antialiasing, false);
}

CPainterDC::~CPainterDC() {
    Flush();
    if (m_restoresPainter)
        m_painter.restore();
    else if (m_ownPainter.isActive())
        m_ownPainter.end();
}

void CPainterDC::Flush() {
    DrawPending();
    // The caller may now use the painter directly and change its pen or brush.
    m_painterPen.reset();
    m_painterBrush.reset();
}

bool CPainterDC::DrawsPolylinesDirectly() const {
    return m_painter.isActive() && DirectRaster().has_value();
}

void CPainterDC::DrawPending() {
    if (m_pending.size() >= 2)
        StrokePolyline(m_pending.data(), static_cast<int>(m_pending.size()));
    m_pending.clear();
}

void CPainterDC::OnSelectionChanging() {
    DrawPending();
}

void CPainterDC::DrawMoveTo(CPoint) {
    DrawPending();
}

// The current position moves only by MoveTo, which draws what was gathered, and by LineTo: a LineTo always
// goes on from the end of the gathered polyline.
void CPainterDC::DrawLineTo(CPoint from, CPoint to) {
    if (m_pending.empty())
        m_pending.emplace_back(from.x, from.y);
    m_pending.emplace_back(to.x, to.y);
}

void CPainterDC::DrawPolyline(const CPoint* points, int count) {
    DrawPending();
    const std::vector<QPoint>& converted = ToQPoints(points, count);
    StrokePolyline(converted.data(), count);
}

void CPainterDC::DrawPolygon(const CPoint* points, int count) {
    DrawPending();
    if (!m_painter.isActive())
        return;
    const std::vector<QPoint>& converted = ToQPoints(points, count);
    UsePen();
    UseBrush();
    m_painter.drawPolygon(converted.data(), count, Qt::OddEvenFill);
}

void CPainterDC::StrokePolyline(const QPoint* points, int count) {
    const CPen& pen = GetCurrentPen();
    if (!m_painter.isActive() || pen.GetLineStyle() == PS_NULL)
        return;
    if (CCosmeticPolylineRaster::CanDraw(points, count)) {
        if (std::optional<CCosmeticPolylineRaster> raster = DirectRaster()) {
            const COLORREF color = pen.GetColor();
            raster->DrawPolyline(points, count, qRgb(GetRValue(color), GetGValue(color), GetBValue(color)));
            return;
        }
    }
    UsePen();
    m_painter.drawPolyline(points, count);
}

std::optional<CCosmeticPolylineRaster> CPainterDC::DirectRaster() const {
    const CPen& pen = GetCurrentPen();
    if (pen.IsGeometric() || pen.GetLineStyle() != PS_SOLID)
        return std::nullopt;
    QImage* image = TargetImage();
    if (!image || !CCosmeticPolylineRaster::SupportsFormat(image->format()))
        return std::nullopt;
    const QPaintEngine* engine = m_painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || m_painter.opacity() != 1.0 ||
        m_painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        m_painter.testRenderHint(QPainter::Antialiasing))
        return std::nullopt;
    const QTransform transform = m_painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || !IsWholeNumber(transform.dx()) ||
        !IsWholeNumber(transform.dy()))
        return std::nullopt;
    const QPoint offset(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));

    QRect clip = image->rect();
    if (m_painter.hasClipping()) {
        // Only a clip that is exactly one rectangle of whole pixels is known to leave the same pixels.
        const QRegion region = m_painter.clipRegion();
        if (region.rectCount() != 1 || m_painter.clipBoundingRect() != QRectF(region.boundingRect()))
            return std::nullopt;
        clip &= region.boundingRect().translated(offset);
    }
    return CCosmeticPolylineRaster(*image, clip, offset);
}

QImage* CPainterDC::TargetImage() const {
    QPaintDevice* device = m_painter.device();
    return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

void CPainterDC::UsePen() {
    const CPen& pen = GetCurrentPen();
    if (m_painterPen == pen)
        return;
    m_painter.setPen(ToQPen(pen));
    m_painterPen = pen;
}

void CPainterDC::UseBrush() {
    const CBrush& brush = GetCurrentBrush();
    if (m_painterBrush == brush)
        return;
    m_painter.setBrush(QBrush(ToQColor(brush.GetColor())));
    m_painterBrush = brush;
}

const std::vector<QPoint>& CPainterDC::ToQPoints(const CPoint* points, int count) {
    m_converted.clear();
    m_converted.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        m_converted.emplace_back(points[i].x, points[i].y);
    return m_converted;
}
