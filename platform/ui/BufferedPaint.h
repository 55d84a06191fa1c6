#pragma once

// Painting a window in one piece: the picture is drawn into an image of the window's size and then copied to
// the window, so the user never sees it half drawn. The image is kept from paint to paint and made again only
// when the window's size changes.

#include <QImage>

#include <functional>

class CDC;
class QWidget;

class BufferedPaint {
public:
    // Runs draw on a surface over the image, then copies the image to widget; call from its paintEvent.
    void Paint(QWidget& widget, const std::function<void(CDC*)>& draw);

private:
    QImage m_image;
};
