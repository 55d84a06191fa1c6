#pragma once

// The drawing surface on Qt: draws through a QPainter onto a widget, an image or a printer. Antialiasing is
// off, as these are engineering plots whose lines must fall on whole pixels.

#include "platform/core/DeviceContext.h"

#include <QPainter>

#include <vector>

class QImage;

class CPainterDC : public CDC {
public:
    // Draws with a painter that is already active on its device.
    explicit CPainterDC(QPainter& painter);
    // Draws into an image with a painter of its own.
    explicit CPainterDC(QImage& image);
    ~CPainterDC() override;

    // Draws what has been gathered; called before the painter is used directly or the device is read.
    void Flush();

protected:
    void OnSelectionChanging() override;
    void DrawMoveTo(CPoint to) override;
    void DrawLineTo(CPoint from, CPoint to) override;
    void DrawPolyline(const CPoint* points, int count) override;
    void DrawPolygon(const CPoint* points, int count) override;

private:
    QPainter m_ownPainter;
    QPainter& m_painter;
    QImage* m_image = nullptr;
    // Consecutive LineTo calls are gathered into one polyline, so that a dash pattern runs on across them and
    // long curves are handed to the painter at once.
    std::vector<QPoint> m_pending;
};
