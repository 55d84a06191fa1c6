#pragma once

// The style bits the program's dialog templates give their items, by kind of item, so that every dialog
// draws a label, a button or an edit alike.

#include "platform/core/WindowStyles.h"

namespace template_styles {

inline constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
inline constexpr DWORD kLabel = kChild | SS_LEFT;
inline constexpr DWORD kGroupBox = kChild | BS_GROUPBOX;
inline constexpr DWORD kPushButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
inline constexpr DWORD kCheckBox = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
inline constexpr DWORD kOwnerDrawnButton = kChild | WS_TABSTOP | BS_OWNERDRAW;
inline constexpr DWORD kTextEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
inline constexpr DWORD kNumberEdit = kTextEdit | ES_RIGHT;
// Each spin button aligns itself at the right edge of the edit made just before it.
inline constexpr DWORD kSpin = kChild | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
// A combo box item's height is its closed face's; the open list sizes itself.
inline constexpr DWORD kComboBox = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
inline constexpr DWORD kOwnerDrawnComboBox = kComboBox | CBS_OWNERDRAWFIXED;
inline constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
inline constexpr DWORD kPage = WS_CHILD | DS_SETFONT;

} // namespace template_styles
