#include "platform/ui/VirtualKey.h"

#include "platform/core/VirtualKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <array>
#include <utility>

namespace {

// The evdev codes of the keys that have a code here, by their place on a standard keyboard: the letters in
// their rows, plus and minus of the main keyboard and of the keypad, F1, and both Shift and both Ctrl keys.
constexpr std::array<std::pair<quint32, UINT>, 35> kEvdevKeys{{
    {16, 'Q'},   {17, 'W'},      {18, 'E'},          {19, 'R'},         {20, 'T'},        {21, 'Y'},
    {22, 'U'},   {23, 'I'},      {24, 'O'},          {25, 'P'},         {30, 'A'},        {31, 'S'},
    {32, 'D'},   {33, 'F'},      {34, 'G'},          {35, 'H'},         {36, 'J'},        {37, 'K'},
    {38, 'L'},   {44, 'Z'},      {45, 'X'},          {46, 'C'},         {47, 'V'},        {48, 'B'},
    {49, 'N'},   {50, 'M'},      {12, VK_OEM_MINUS}, {13, VK_OEM_PLUS}, {78, VK_ADD},     {74, VK_SUBTRACT},
    {59, VK_F1}, {42, VK_SHIFT}, {54, VK_SHIFT},     {29, VK_CONTROL},  {97, VK_CONTROL},
}};

// X11 and Wayland give the evdev code plus 8 as the native scan code.
bool HasEvdevScanCodes() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

UINT FromScanCode(quint32 scanCode) {
    if (scanCode < 8)
        return 0;
    for (const auto& [evdev, key] : kEvdevKeys)
        if (evdev == scanCode - 8)
            return key;
    return 0;
}

UINT FromQtKey(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    switch (key) {
    case Qt::Key_Plus:
        return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus:
        return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_F1:
        return VK_F1;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    default:
        return 0;
    }
}

} // namespace

UINT VirtualKeyOf(const QKeyEvent& event) {
    if (event.nativeScanCode() != 0 && HasEvdevScanCodes())
        if (const UINT key = FromScanCode(event.nativeScanCode()))
            return key;
    return FromQtKey(event);
}
