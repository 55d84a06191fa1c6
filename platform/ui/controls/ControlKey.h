#pragma once

// The virtual-key code of a key pressed in a control: the keys VirtualKeyOf knows by their place on the
// keyboard (letters, plus, minus, F1, Shift, Ctrl), and beyond them the keys a list or an edit sees by Qt's
// key: arrows, Home/End, Page Up/Down, Insert, Delete, Enter, Escape, Space, Tab, Backspace, F1 to F12 and
// the digits of the main keyboard and of the keypad; 0 for any other key.

#include "platform/core/Types.h"

class QKeyEvent;

UINT ControlVirtualKeyOf(const QKeyEvent& event);
