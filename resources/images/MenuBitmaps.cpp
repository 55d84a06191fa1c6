#include "resources/images/MenuBitmaps.h"

#include "resources/images/ImageShapes.h"

#include <QPainter>

namespace programimages {

namespace {

constexpr int kBitmapSize = 16;

// Lines twice as wide as a cursor's: one pixel at half scale.
const ShapeStyle kArrowStyle{Qt::black, Qt::white, Qt::white, 2.0};
const ShapeStyle kHandStyle{QColor(90, 60, 30), QColor(250, 215, 170), QColor(250, 215, 170), 2.0};
const ShapeStyle kLensStyle{QColor(30, 30, 30), Qt::transparent, QColor(170, 210, 255), 2.0};
const ShapeStyle kMeasureStyle{QColor(0, 70, 160), Qt::transparent, QColor(0, 70, 160), 2.0};

void DrawPicture(QPainter& painter, MenuPicture picture) {
    switch (picture) {
    case MenuPicture::Select:
        // The arrow fills the picture better a little to the right.
        painter.translate(5.0, 2.0);
        DrawArrow(painter, kArrowStyle);
        return;
    case MenuPicture::Pan:
        painter.translate(3.0, 4.0);
        DrawOpenHand(painter, kHandStyle);
        return;
    case MenuPicture::ZoomIn:
    case MenuPicture::ZoomOut:
        painter.translate(4.0, 4.0);
        DrawLens(painter, kLensStyle, picture == MenuPicture::ZoomIn);
        return;
    case MenuPicture::Measure:
        DrawInterval(painter, kMeasureStyle, QRectF(3.0, 9.0, 26.0, 16.0));
        return;
    }
}

} // namespace

QImage DrawMenuBitmap(MenuPicture picture) {
    QImage image(kBitmapSize, kBitmapSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes are drawn in a 32 x 32 box.
    painter.scale(0.5, 0.5);
    DrawPicture(painter, picture);
    painter.end();
    return image;
}

} // namespace programimages
