#pragma once

// The graph's cursors: one picture per mouse mode, with a small key cap for each of Shift and Ctrl held.

#include <QImage>
#include <QPoint>

namespace programimages {

enum class CursorPicture { Arrow, Select, Pan, ZoomIn, ZoomOut, Measure, LabelDrag, AddLabel };

struct CursorImage {
    QImage image; // 32 x 32
    QPoint hotSpot;
};

CursorImage DrawCursor(CursorPicture picture, bool shift, bool ctrl);

} // namespace programimages
