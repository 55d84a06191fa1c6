/*
 * Turns a Qt key event into a virtual-key code in two steps: VirtualKeyOf answers first, and only
 * when it gives 0 does FromQtKey try F1 to F12, then the digits, then Tab, then the table of named
 * keys, in that order.
 */
#include "platform/ui/controls/ControlKey.h"

#include "platform/core/VirtualKeys.h"
#include "platform/ui/VirtualKey.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<int, UINT>, 15> kNamedKeys{{
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Backspace, VK_BACK},
}};

UINT FromQtKey(const QKeyEvent& event) {
    const int key = event.key();
    // Qt's F1 to F12 and the virtual codes each run in one unbroken range, so Key_F5 becomes VK_F1
    // + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const UINT digit = static_cast<UINT>(key - Qt::Key_0);
        // The keypad flag picks the range: a keypad 7 becomes VK_NUMPAD0 + 7, a main-keyboard 7
        // the character '7'.
        return event.modifiers().testFlag(Qt::KeypadModifier) ? VK_NUMPAD0 + digit : '0' + digit;
    }
    // Shift+Tab arrives as its own key; the list still sees the Tab key go down.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return VK_TAB;
    for (const auto& [qtKey, virtualKey] : kNamedKeys)
        if (qtKey == key)
            return virtualKey;
    return 0;
}

} // namespace

UINT ControlVirtualKeyOf(const QKeyEvent& event) {
    if (const UINT known = VirtualKeyOf(event))
        return known;
    return FromQtKey(event);
}
