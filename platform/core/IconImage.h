#pragma once

// An icon as the program draws it: a picture of ARGB pixels (0xAARRGGBB, rows from the top) whose hot spot
// is its centre, so that its size can be read back as twice the hot spot. A handle is a pointer to an icon
// that someone else keeps alive; a button that shows one never frees it.

#include "platform/core/Geometry.h"

#include <cstdint>
#include <vector>

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // Whether the size and the pixels agree, so that the icon can be read and drawn.
    bool IsValid() const {
        return width > 0 && height > 0 && pixels.size() == static_cast<std::size_t>(width) * height;
    }
    std::uint32_t Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

using HICON = const IconImage*;

// The hot spot of a readable icon (its centre); false for a null or unreadable one.
inline bool GetIconHotSpot(HICON icon, CPoint* hotSpot) {
    if (!icon || !icon->IsValid() || !hotSpot)
        return false;
    *hotSpot = {icon->width / 2, icon->height / 2};
    return true;
}
