/*
 * Copies thirteen roles of a Qt palette into the program's system colour table, converting each
 * QColor to a COLORREF; entries not set here keep the values DefaultSystemColors gave them.
 */
#include "platform/ui/SystemPalette.h"

#include "platform/core/SystemColors.h"

#include <QColor>
#include <QPalette>

namespace {

// Alpha is dropped; only red, green and blue, each 0 to 255, go into the COLORREF.
COLORREF ToColorRef(const QColor& color) {
    return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()),
               static_cast<BYTE>(color.blue()));
}

} // namespace

void InstallSystemColors(const QPalette& palette) {
    SystemColorTable colors = DefaultSystemColors();
    // Grey text is read from the Disabled group, the text colour of disabled controls; every other
    // role comes from the Active group.
    const auto set = [&](int index, QPalette::ColorGroup group, QPalette::ColorRole role) {
        colors[static_cast<std::size_t>(index)] = ToColorRef(palette.color(group, role));
    };
    set(COLOR_WINDOW, QPalette::Active, QPalette::Base);
    set(COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text);
    set(COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight);
    set(COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText);
    set(COLOR_BTNFACE, QPalette::Active, QPalette::Button);
    set(COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark);
    set(COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text);
    set(COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText);
    set(COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light);
    set(COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow);
    set(COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight);
    set(COLOR_INFOTEXT, QPalette::Active, QPalette::ToolTipText);
    set(COLOR_INFOBK, QPalette::Active, QPalette::ToolTipBase);
    // The whole table is installed in one call, after all thirteen entries are filled.
    SetSystemColors(colors);
}
