#pragma once

// The program's cursors by resource id: each image is drawn by the program itself and registered once at
// start-up; windows then ask for the cursor of an id where they would load a cursor resource.

#include <QCursor>
#include <QImage>
#include <QPoint>

// Registers the cursor image of a resource id (the image drawn by us, its hot spot its own). A second
// registration of the same id replaces the first.
void RegisterCursorResource(int id, const QImage& image, QPoint hotSpot);
// The registered cursor of id, or Qt's arrow when none is registered.
QCursor CursorOfResource(int id);
