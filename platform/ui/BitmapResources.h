#pragma once

// The program's small bitmaps by resource id (menu item pictures): drawn by the program itself and
// registered once at start-up.

#include <QImage>

// Registers the bitmap of a resource id; a second registration of the same id replaces the first.
void RegisterBitmapResource(int id, const QImage& image);
// The registered bitmap of id, or a null image when none is registered.
QImage BitmapOfResource(int id);
