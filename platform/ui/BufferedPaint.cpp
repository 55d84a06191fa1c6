/*
 * Runs the drawing through a CDC into an image kept between paints, then copies the finished image
 * onto the widget in one draw.
 */
#include "platform/ui/BufferedPaint.h"

#include "platform/ui/PainterDC.h"

#include <QPainter>
#include <QWidget>

void BufferedPaint::Paint(QWidget& widget, const std::function<void(CDC*)>& draw) {
    if (m_image.size() != widget.size())
        m_image = QImage(widget.size(), QImage::Format_RGB32);
    {
        CPainterDC dc(m_image);
        draw(&dc);
    }
    QPainter painter(&widget);
    painter.drawImage(0, 0, m_image);
}
