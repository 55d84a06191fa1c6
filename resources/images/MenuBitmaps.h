#pragma once

// The pictures of the graph's context menu items for the mouse modes, 16 x 16.

#include <QImage>

namespace programimages {

enum class MenuPicture { Select, Pan, ZoomIn, ZoomOut, Measure };

QImage DrawMenuBitmap(MenuPicture picture);

} // namespace programimages
