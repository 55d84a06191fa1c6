/*
 * Keeps one system color table for the whole program, filled with the defaults on first use;
 * GetSysColor reads an entry and SetSystemColors replaces the whole table.
 */
#include "platform/core/SystemColors.h"

namespace {

SystemColorTable& Current() {
    // Built on the first call only; every later call shares this same table.
    static SystemColorTable colors = DefaultSystemColors();
    return colors;
}

} // namespace

SystemColorTable DefaultSystemColors() {
    // Colors not set below stay zero.
    SystemColorTable colors{};
    colors[COLOR_WINDOW] = RGB(255, 255, 255);
    colors[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
    colors[COLOR_HIGHLIGHT] = RGB(0, 120, 215);
    colors[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
    colors[COLOR_BTNFACE] = RGB(240, 240, 240);
    colors[COLOR_BTNSHADOW] = RGB(160, 160, 160);
    colors[COLOR_GRAYTEXT] = RGB(109, 109, 109);
    colors[COLOR_BTNTEXT] = RGB(0, 0, 0);
    colors[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
    colors[COLOR_3DDKSHADOW] = RGB(105, 105, 105);
    colors[COLOR_3DLIGHT] = RGB(227, 227, 227);
    colors[COLOR_INFOTEXT] = RGB(0, 0, 0);
    colors[COLOR_INFOBK] = RGB(255, 255, 225);
    return colors;
}

COLORREF GetSysColor(int index) {
    // An index outside the table, such as -1 or kSystemColorCount, reads as black rather than past
    // the array.
    if (index < 0 || index >= kSystemColorCount)
        return RGB(0, 0, 0);
    return Current()[static_cast<std::size_t>(index)];
}

void SetSystemColors(const SystemColorTable& colors) {
    Current() = colors;
}
