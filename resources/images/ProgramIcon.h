#pragma once

// The program's own icon (resource 128), 32 x 32: a recorder's screen with a grid and two curves, shown by
// the about box.

#include "platform/core/IconImage.h"

namespace programimages {

inline constexpr int kProgramIconId = 128;

IconImage DrawProgramIcon();

} // namespace programimages
