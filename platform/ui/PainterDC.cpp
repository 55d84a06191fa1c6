#include "platform/ui/PainterDC.h"

#include "platform/ui/DeviceMapping.h"
#include "platform/ui/PenDashes.h"
#include "platform/ui/QtFont.h"
#include "platform/ui/WidePolylineRaster.h"

#include <QImage>
#include <QList>
#include <QPaintEngine>
#include <QRegion>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

QColor ToQColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QList<qreal> DashPattern(int lineStyle) {
    const std::span<const double> dashes = DashesOfLineStyle(lineStyle);
    return QList<qreal>(dashes.begin(), dashes.end());
}

// A dashed polyline whose extent holds more patterns than this goes to the painter, which may draw so many
// dashes differently (as a paler solid line).
constexpr double kMostDirectDashPatterns = 5000;

bool HasFewDashPatterns(const QPoint* points, int count, int width, std::span<const double> dashes) {
    double patternLength = 0;
    for (const double dash : dashes)
        patternLength += std::max(dash, 0.0);
    patternLength *= width;
    const auto [left, right] =
        std::minmax_element(points, points + count, [](QPoint a, QPoint b) { return a.x() < b.x(); });
    const auto [top, bottom] =
        std::minmax_element(points, points + count, [](QPoint a, QPoint b) { return a.y() < b.y(); });
    const double extent =
        std::max(static_cast<double>(right->x()) - left->x(), static_cast<double>(bottom->y()) - top->y());
    return patternLength > 0 && extent <= kMostDirectDashPatterns * patternLength;
}

// Dashes are the pattern's units times the drawn width: a one-pixel pen's are device pixels on any device, as
// its line is one device pixel wide, so that a dotted line on paper has the dots it has on the screen.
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

// Coordinates far outside any device are brought nearer, so that the painter's integer arithmetic on a
// rectangle's size cannot overflow; the pixels the rectangle covers on the device stay the same.
int NearCoordinate(int coordinate) {
    constexpr int kFar = 1 << 29;
    return std::clamp(coordinate, -kFar, kFar);
}

QRect ToQRect(const CRect& rect) {
    return QRect(QPoint(NearCoordinate(rect.left), NearCoordinate(rect.top)),
                 QPoint(NearCoordinate(rect.right) - 1, NearCoordinate(rect.bottom) - 1));
}

bool IsSameTypeface(const CFont& a, const CFont& b) {
    return a.GetHeight() == b.GetHeight() && a.GetWeight() == b.GetWeight() && a.GetFace() == b.GetFace();
}

} // namespace

CPainterDC::CPainterDC(QPainter& painter) : m_painter(painter) {
    if (!m_painter.isActive())
        return;
    m_painter.save();
    m_restoresPainter = true;
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // A scaling painter's scale is taken over: the surface draws in the device's pixels from here on. A clip
    // set before stays where it was on the device.
    m_mapping = CDeviceMapping::Of(m_painter.worldTransform());
    if (m_mapping)
        m_painter.setWorldTransform(QTransform());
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
    DrawQueued();
    // The caller may now use the painter directly and change its pen, brush or font.
    m_painterPen.reset();
    m_painterBrush.reset();
    m_painterHasFont = false;
}

void CPainterDC::DrawQueued() {
    if (!m_queued.empty())
        DrawPolylinesByBands(*m_queueTarget->image, m_queueTarget->clip, m_queueTarget->offset,
                             m_queuedPoints, m_queued,
                             BandsForPolylines(m_queuedPoints, m_queued, m_queueTarget->clip));
    m_queued.clear();
    m_queuedPoints.clear();
    m_queueTarget.reset();
}

bool CPainterDC::DrawsPolylinesDirectly() const {
    const CPen& pen = GetCurrentPen();
    return m_painter.isActive() && !pen.IsGeometric() && pen.GetLineStyle() == PS_SOLID &&
           DirectRaster().has_value();
}

bool CPainterDC::DrawsStyledPolylinesDirectly() const {
    return m_painter.isActive() && DirectPenOf(GetCurrentPen()).has_value() && DirectRaster().has_value();
}

std::optional<CPainterDC::DirectPen> CPainterDC::DirectPenOf(const CPen& pen) const {
    const CPen drawn = DevicePen(pen);
    const int style = drawn.GetLineStyle();
    if (style == PS_NULL || (drawn.IsGeometric() && !drawn.HasFlatEnds()))
        return std::nullopt;
    return DirectPen{drawn.GetDrawnWidth(), DashesOfLineStyle(style)};
}

CPen CPainterDC::DevicePen(const CPen& pen) const {
    return m_mapping ? m_mapping->DevicePen(pen) : pen;
}

CFont CPainterDC::DeviceFont(const CFont& font) const {
    return m_mapping ? m_mapping->DeviceFont(font) : font;
}

QPoint CPainterDC::DevicePoint(CPoint point) const {
    return m_mapping ? m_mapping->Map(point) : QPoint(point.x, point.y);
}

QRect CPainterDC::DeviceRect(const CRect& rect) const {
    return m_mapping ? m_mapping->Map(rect) : ToQRect(rect);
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
        m_pending.push_back(DevicePoint(from));
    m_pending.push_back(DevicePoint(to));
}

void CPainterDC::DrawPolyline(const CPoint* points, int count) {
    DrawPending();
    const std::vector<QPoint>& converted = ToQPoints(points, count);
    StrokePolyline(converted.data(), count);
}

void CPainterDC::DrawPolygon(const CPoint* points, int count) {
    DrawPending();
    DrawQueued();
    if (!m_painter.isActive())
        return;
    const std::vector<QPoint>& converted = ToQPoints(points, count);
    UsePen(GetCurrentPen());
    UseBrush();
    m_painter.drawPolygon(converted.data(), count, Qt::OddEvenFill);
}

void CPainterDC::StrokePolyline(const QPoint* points, int count) {
    const CPen& pen = GetCurrentPen();
    if (!m_painter.isActive() || pen.GetLineStyle() == PS_NULL)
        return;
    const std::optional<DirectPen> direct = DirectPenOf(pen);
    if (direct && CCosmeticPolylineRaster::CanDraw(points, count) &&
        (direct->dashes.empty() || HasFewDashPatterns(points, count, direct->width, direct->dashes))) {
        const std::optional<DirectTarget> target = DirectRaster();
        if (target && (direct->width <= 1 || CWidePolylineRaster::CanDraw(points, count, target->offset))) {
            if (m_queueTarget != target)
                DrawQueued();
            m_queueTarget = target;
            const COLORREF color = pen.GetColor();
            m_queued.push_back({m_queuedPoints.size(), count,
                                qRgb(GetRValue(color), GetGValue(color), GetBValue(color)), direct->width,
                                direct->dashes});
            m_queuedPoints.insert(m_queuedPoints.end(), points, points + count);
            return;
        }
    }
    DrawQueued();
    UsePen(pen);
    m_painter.drawPolyline(points, count);
}

std::optional<CPainterDC::DirectTarget> CPainterDC::DirectRaster() const {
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
    return DirectTarget{image, clip, offset};
}

QImage* CPainterDC::TargetImage() const {
    QPaintDevice* device = m_painter.device();
    return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

void CPainterDC::UsePen(const CPen& pen) {
    if (m_painterPen == pen)
        return;
    m_painter.setPen(ToQPen(DevicePen(pen)));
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
        m_converted.push_back(DevicePoint(points[i]));
    return m_converted;
}

int CPainterDC::AdvanceOf(PainterFont& font, const QString& text) {
    if (text != font.laidOutText) {
        font.laidOutAdvance = font.metrics.horizontalAdvance(text);
        font.laidOutText = text;
    }
    return font.laidOutAdvance;
}

CPainterDC::PainterFont& CPainterDC::FontFor(const CFont& font) {
    if (!m_font || !IsSameTypeface(m_font->font, font)) {
        const QFont qtFont = ToQtFont(font, m_painter.device());
        m_font.emplace(PainterFont{.font = font,
                                   .qtFont = qtFont,
                                   .metrics = QFontMetrics(qtFont, m_painter.device()),
                                   .laidOutText = {},
                                   .laidOutAdvance = 0});
        m_painterHasFont = false;
    }
    return *m_font;
}

CPainterDC::PainterFont& CPainterDC::UseFont(const CFont& font) {
    FontFor(font);
    if (!m_painterHasFont) {
        m_painter.setFont(m_font->qtFont);
        m_painterHasFont = true;
    }
    return *m_font;
}

// fillRect leaves the painter's pen and brush as they are.
void CPainterDC::DrawFilledRect(const CRect& rect, COLORREF color) {
    DrawQueued();
    if (m_painter.isActive())
        m_painter.fillRect(DeviceRect(rect), ToQColor(color));
}

// On a device the surface maps its units onto, the edges are one-pixel lines, as thin as the pen's lines
// there on any device and at any resolution a reader renders the page at, along the edges of the
// rectangle's fill; each line stops short of its end pixel.
void CPainterDC::DrawFrameEdges(const CRect& rect, COLORREF topLeft, COLORREF bottomRight) {
    if (!m_mapping) {
        CDC::DrawFrameEdges(rect, topLeft, bottomRight);
        return;
    }
    DrawQueued();
    if (!m_painter.isActive() || rect.IsRectEmpty())
        return;
    const QRect device = m_mapping->Map(rect);
    m_painter.setPen(ToQPen(CPen(PS_SOLID, 1, topLeft)));
    m_painter.drawLine(device.topLeft(), QPoint(device.right(), device.top()));
    m_painter.drawLine(device.topLeft(), QPoint(device.left(), device.bottom()));
    m_painter.setPen(ToQPen(CPen(PS_SOLID, 1, bottomRight)));
    m_painter.drawLine(QPoint(device.right(), device.top()), QPoint(device.right(), device.bottom() + 1));
    m_painter.drawLine(device.bottomLeft(), QPoint(device.right() + 1, device.bottom()));
    m_painterPen.reset();
}

// Only the raster engine reads back its device's pixels; a printer's engine would paint the rectangle over
// with the fill colour, so elsewhere the picture is left as it is.
void CPainterDC::DrawInvertedRect(const CRect& rect) {
    DrawQueued();
    const QPaintEngine* engine = m_painter.paintEngine();
    if (!m_painter.isActive() || !engine || engine->type() != QPaintEngine::Raster)
        return;
    const QPainter::CompositionMode composition = m_painter.compositionMode();
    m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    m_painter.fillRect(DeviceRect(rect), Qt::white);
    m_painter.setCompositionMode(composition);
}

// A turned text is laid out in its own frame, x along the text and y down across it: the painter is moved to
// the reference point and turned with the text.
void CPainterDC::DrawTextAt(CPoint at, std::string_view text, const TextStyle& style) {
    DrawQueued();
    if (!m_painter.isActive())
        return;
    PainterFont& font = UseFont(DeviceFont(style.font));
    const QString qtText = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const int advance = AdvanceOf(font, qtText);
    const QPoint device = DevicePoint(at);
    const int ascent = font.metrics.ascent();
    const int descent = font.metrics.descent();

    int start = 0;
    switch (style.align & TA_HORIZONTAL_MASK) {
    case TA_CENTER:
        start = -(advance / 2);
        break;
    case TA_RIGHT:
        start = -advance;
        break;
    default:
        break;
    }
    int baseline = ascent;
    switch (style.align & TA_VERTICAL_MASK) {
    case TA_BASELINE:
        baseline = 0;
        break;
    case TA_BOTTOM:
        baseline = -descent;
        break;
    default:
        break;
    }

    // Turned clockwise by what the escapement leaves of a full turn: the painter's turns by 90, 180 and 270
    // degrees are exact, while one by -180 carries a rounding error that can move pixels.
    const int escapement = (style.font.GetEscapement() % 3600 + 3600) % 3600;
    // Level text, the common case by far (value boxes come by the thousand), is only moved: by whole pixels,
    // which leaves the same pixels as moving the painter, without changing its transform twice a text.
    const QPoint origin = escapement == 0 ? device : QPoint(0, 0);
    const QTransform transform = m_painter.worldTransform();
    if (escapement != 0) {
        m_painter.translate(device.x(), device.y());
        m_painter.rotate((3600 - escapement) / 10.0);
    }
    if (style.backgroundMode == OPAQUE)
        m_painter.fillRect(
            QRect(origin.x() + start, origin.y() + baseline - ascent, advance, ascent + descent),
            ToQColor(style.backgroundColor));
    // The painter draws glyphs in its pen's colour.
    UsePen(CPen(PS_SOLID, 1, style.textColor));
    m_painter.drawText(origin + QPoint(start, baseline), qtText);
    if (escapement != 0)
        m_painter.setWorldTransform(transform);
}

CSize CPainterDC::MeasureText(std::string_view text, const CFont& font) {
    PainterFont& painterFont = FontFor(DeviceFont(font));
    const QString qtText = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const CSize extent{AdvanceOf(painterFont, qtText),
                       painterFont.metrics.ascent() + painterFont.metrics.descent()};
    return m_mapping ? m_mapping->SurfaceExtent(extent, font.GetEscapement()) : extent;
}

namespace {

int QtTextFlags(UINT format) {
    int flags = Qt::TextShowMnemonic;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
    }
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    if (format & DT_NOPREFIX)
        flags &= ~Qt::TextShowMnemonic;
    return flags;
}

} // namespace

// The clip is put back by hand rather than by saving the painter's state, which would also put back a pen
// this surface believes it has given.
int CPainterDC::DrawTextInRect(const CRect& rect, std::string_view text, UINT format,
                               const TextStyle& style) {
    DrawQueued();
    if (!m_painter.isActive())
        return 0;
    const PainterFont& font = UseFont(DeviceFont(style.font));
    const QString qtText = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const int flags = QtTextFlags(format);
    const QRect box = DeviceRect(rect);
    const QRect bounds = font.metrics.boundingRect(box, flags, qtText);

    const bool hadClip = m_painter.hasClipping();
    const QRegion clip = m_painter.clipRegion();
    m_painter.setClipRect(box, hadClip ? Qt::IntersectClip : Qt::ReplaceClip);
    if (style.backgroundMode == OPAQUE)
        m_painter.fillRect(bounds.intersected(box), ToQColor(style.backgroundColor));
    UsePen(CPen(PS_SOLID, 1, style.textColor));
    m_painter.drawText(box, flags, qtText);
    if (hadClip)
        m_painter.setClipRegion(clip);
    else
        m_painter.setClipping(false);
    return m_mapping ? m_mapping->SurfaceHeight(bounds.height()) : bounds.height();
}

// Stretched by whole pixels (no smoothing), as the icons are drawn for the screen at their pixel size.
void CPainterDC::DrawImage(const CRect& rect, const IconImage& icon) {
    DrawQueued();
    if (!m_painter.isActive())
        return;
    const QImage image(reinterpret_cast<const uchar*>(icon.pixels.data()), icon.width, icon.height,
                       icon.width * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_ARGB32);
    m_painter.drawImage(DeviceRect(rect), image);
}
