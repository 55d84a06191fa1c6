#pragma once

// The Qt font a font of the drawing layer stands for on a device: its face (a face the desktop lacks, or
// none, gives the sans-serif one), its weight, and the pixel size that gives the height asked for: a
// positive height is the character cell's, a negative one the characters' own, 0 the stock font's. The
// drawing surface draws text with it and windows show their text in it, so both measure alike.

#include "platform/core/DeviceContext.h"

#include <QFont>

class QPaintDevice;

QFont ToQtFont(const CFont& font, QPaintDevice* device);
