#pragma once

// The virtual-key code of a key event: by the key's place on the keyboard where the platform tells it (so a
// shortcut letter works in any layout), else by Qt's key and its keypad flag; 0 for a key without a code
// here.

#include "platform/core/Types.h"

class QKeyEvent;

UINT VirtualKeyOf(const QKeyEvent& event);
