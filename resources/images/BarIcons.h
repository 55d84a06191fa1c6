#pragma once

// The pictures of the tool bars' and the status bar's buttons, 16 x 16: tool bar 1's commands (601 to 614),
// tool bar 2's display switches (615 to 617), the visibility toggle (618), and the status bar's mouse modes
// (620 to 624, the context menu's pictures) and navigation (625 to 632).

#include "platform/core/IconImage.h"

#include <span>

class QImage;

namespace programimages {

// The icon of a picture drawn with Qt.
IconImage IconOf(const QImage& picture);

// The icon resource ids this file draws.
std::span<const int> BarIconIds();
// The picture of one of those ids; an empty image for any other.
IconImage DrawBarIcon(int id);

} // namespace programimages
