#pragma once

// The drawing surface on Qt: draws through a QPainter onto a widget, an image or a printer. Antialiasing is
// off, as these are engineering plots whose lines must fall on whole pixels.
//
// Pens: a cosmetic pen is one device pixel wide whatever its width, a geometric pen has its width and,
// unless it asks for flat ends, round ends and joins. Cosmetic pens always get flat ends: the painter's
// aliased one-pixel stroker then covers a line's pixels in increasing coordinate order up to, but not
// including, the larger end, so LineTo from (2,5) to (8,5) paints x = 2..7 on row 5, and so does the same
// line drawn from (8,5) to (2,5); with square ends it would paint x = 2..8. Dashed styles repeat the
// classic one-pixel patterns, in units of the pen's width so that they scale with it.
//
// Consecutive LineTo calls are gathered into one polyline and drawn when something else is drawn, the pen
// or the brush changes, the current position moves, Flush() is called or the surface goes away.
//
// When the painter draws on a 32-bit image with no scaling, no clip other than a rectangle and the default
// composition, open polylines are written straight into the image's scanlines: those of one-pixel pens
// (cosmetic ones, and geometric ones with flat ends, which the painter draws alike), solid or dashed, with
// the very pixels the painter would set (see CosmeticPolylineRaster.h), and those of wider geometric pens
// with flat ends, solid or dashed, as the painter's strokes but for pixels on the rim of their round
// corners (see WidePolylineRaster.h); the painter draws everything else. Those polylines are queued and
// written together, by bands of rows on several threads (BandedPolylines.h), as soon as anything else is to
// be drawn, Flush() is called or the surface goes away.
//
// A painter that scales (the printed page scales the main graph's client rectangle onto the paper) has its
// scale taken over by the surface, which then draws in the device's pixels (see DeviceMapping.h): lines of
// one-pixel pens stay one device pixel wide, texts are drawn at the device's resolution in their proportions,
// and texts are measured in the surface's units.
//
// Text is drawn without antialiasing, so that it keeps the exact text colour, in a font whose character
// cell (ascent plus descent) is the tallest that fits the CFont's height. Inverting needs a device whose
// pixels the painter can read back (an image, a pixmap or a widget's raster backing store); on a printer the
// picture is left as it is rather than painted over.

#include "platform/core/DeviceContext.h"
#include "platform/ui/BandedPolylines.h"
#include "platform/ui/DeviceMapping.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <optional>
#include <span>
#include <vector>

class QImage;

class CPainterDC : public CDC {
public:
    // Draws with a painter that is already active on its device; the painter's state is put back when the
    // surface goes away.
    explicit CPainterDC(QPainter& painter);
    // Draws into an image with a painter of its own.
    explicit CPainterDC(QImage& image);
    ~CPainterDC() override;

    // Draws what has been gathered; called before the painter is used directly or the device is read.
    void Flush();
    // Whether polylines of the current pen, a solid cosmetic one, go straight into the image's scanlines
    // rather than through the painter; the pixels are the same either way.
    bool DrawsPolylinesDirectly() const;
    // Whether polylines of the current pen, whatever its width, ends and dashes, go straight into the
    // image's scanlines rather than through the painter.
    bool DrawsStyledPolylinesDirectly() const;

protected:
    void OnSelectionChanging() override;
    void DrawMoveTo(CPoint to) override;
    void DrawLineTo(CPoint from, CPoint to) override;
    void DrawPolyline(const CPoint* points, int count) override;
    void DrawPolygon(const CPoint* points, int count) override;
    void DrawFilledRect(const CRect& rect, COLORREF color) override;
    void DrawFrameEdges(const CRect& rect, COLORREF topLeft, COLORREF bottomRight) override;
    void DrawInvertedRect(const CRect& rect) override;
    void DrawTextAt(CPoint at, std::string_view text, const TextStyle& style) override;
    // The text's advance and its font's cell (ascent plus descent), as DrawTextAt lays it out.
    CSize MeasureText(std::string_view text, const CFont& font) override;
    int DrawTextInRect(const CRect& rect, std::string_view text, UINT format,
                       const TextStyle& style) override;
    void DrawImage(const CRect& rect, const IconImage& icon) override;

private:
    // A CFont as the painter draws it: its face, weight and pixel size, and their metrics on the device. The
    // escapement is no part of it: the painter turns the text instead.
    struct PainterFont {
        CFont font;
        QFont qtFont;
        QFontMetrics metrics;
        // The advance of the text last laid out in this font: a text is often measured right after it was
        // drawn (a box around it), and laying a text out costs about half as much as drawing it.
        QString laidOutText;
        int laidOutAdvance = 0;
    };
    // The advance of the text in the font, laid out again only when it is not the last text.
    static int AdvanceOf(PainterFont& font, const QString& text);

    // Where polylines of the current pen may be drawn into the image itself, with the painter's own pixels.
    struct DirectTarget {
        QImage* image;
        QRect clip;
        QPoint offset;
        friend bool operator==(const DirectTarget&, const DirectTarget&) = default;
    };

    // Draws the gathered LineTo polyline.
    void DrawPending();
    void StrokePolyline(const QPoint* points, int count);
    // Draws the queued direct polylines; called before the painter draws anything, so that the order holds.
    void DrawQueued();
    // How a pen's polylines are drawn into the image itself: the width they are drawn with and their
    // dashes (in units of the width); none for pens whose ends the painter draws otherwise.
    struct DirectPen {
        int width;
        std::span<const double> dashes;
    };
    std::optional<DirectPen> DirectPenOf(const CPen& pen) const;
    // What the device is given for the surface's pens, fonts, points and rectangles: the same, or
    // mapped onto the device when the surface took a scaling painter's scale over.
    CPen DevicePen(const CPen& pen) const;
    CFont DeviceFont(const CFont& font) const;
    QPoint DevicePoint(CPoint point) const;
    QRect DeviceRect(const CRect& rect) const;
    std::optional<DirectTarget> DirectRaster() const;
    QImage* TargetImage() const;
    void UsePen(const CPen& pen);
    void UseBrush();
    // The font that stands for this one, with its metrics; made when it differs from the last one.
    PainterFont& FontFor(const CFont& font);
    // Gives the painter the font that stands for this one, and answers it with its metrics.
    PainterFont& UseFont(const CFont& font);
    const std::vector<QPoint>& ToQPoints(const CPoint* points, int count);

    QPainter m_ownPainter;
    QPainter& m_painter;
    // Set when the painter scaled: the surface then maps its coordinates onto the device itself.
    std::optional<CDeviceMapping> m_mapping;
    // Whether the caller's painter state was saved, to be put back.
    bool m_restoresPainter = false;
    // Consecutive LineTo calls are gathered into one polyline, so that a dash pattern runs on across them and
    // long curves are handed to the painter at once.
    std::vector<QPoint> m_pending;
    std::vector<QPoint> m_converted;
    // Polylines for the direct path are queued until something else is drawn, and then drawn together on
    // several threads.
    std::optional<DirectTarget> m_queueTarget;
    std::vector<QPoint> m_queuedPoints;
    std::vector<QueuedPolyline> m_queued;
    // What the painter was last given, so that it is told only of changes.
    std::optional<CPen> m_painterPen;
    std::optional<CBrush> m_painterBrush;
    // The font last made: the labels of a ruler are drawn by the hundred, each with a font of its own but all
    // of them alike, and finding a font's pixel size asks the font engine several times.
    std::optional<PainterFont> m_font;
    // Whether the painter was given m_font since it was made or the caller last had the painter.
    bool m_painterHasFont = false;
};
