#pragma once

// Keys by their virtual-key codes: what a key is, whatever character it types in the current layout.

#include "platform/core/Types.h"

inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
// Letters are their upper-case ASCII codes ('A' = 0x41).
inline constexpr UINT VK_ADD = 0x6B;      // keypad plus
inline constexpr UINT VK_SUBTRACT = 0x6D; // keypad minus
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_OEM_PLUS = 0xBB;  // plus/equals of the main keyboard
inline constexpr UINT VK_OEM_MINUS = 0xBD; // minus of the main keyboard
