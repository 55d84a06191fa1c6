#pragma once

// Keys by their virtual-key codes: what a key is, whatever character it types in the current layout.

#include "platform/core/Types.h"

inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21; // Page Up
inline constexpr UINT VK_NEXT = 0x22;  // Page Down
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
// Digits of the main keyboard are their ASCII codes ('0' = 0x30).
// Letters are their upper-case ASCII codes ('A' = 0x41).
inline constexpr UINT VK_NUMPAD0 = 0x60;  // keypad digits follow in order
inline constexpr UINT VK_ADD = 0x6B;      // keypad plus
inline constexpr UINT VK_SUBTRACT = 0x6D; // keypad minus
inline constexpr UINT VK_F1 = 0x70;       // F2 to F12 follow in order
inline constexpr UINT VK_F12 = 0x7B;
inline constexpr UINT VK_OEM_PLUS = 0xBB;  // plus/equals of the main keyboard
inline constexpr UINT VK_OEM_MINUS = 0xBD; // minus of the main keyboard
