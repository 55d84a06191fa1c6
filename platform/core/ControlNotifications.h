#pragma once

// What controls tell the window that holds them. Buttons, edits, combo boxes and list boxes send WM_COMMAND
// with their id in LOWORD(wParam) and the notification code in HIWORD(wParam); list controls and up-down
// controls send WM_NOTIFY with their id in wParam and the address of a notification record in lParam, valid
// only during the call. A control of the program's own library may consume a notification and send one of
// the registered messages instead.

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

class CMessageTarget;

inline constexpr UINT WM_NOTIFY = 0x004E;
// The mouse has rested on a window that asked to be told, and has left it.
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;

// WM_COMMAND notification codes.
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_DOUBLECLICKED = 5;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DBLCLK = 2;
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;
inline constexpr WORD STN_CLICKED = 0;

// WM_NOTIFY codes (negative numbers, as unsigned).
inline constexpr UINT NM_CLICK = static_cast<UINT>(-2);
inline constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
inline constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
inline constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
inline constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);
inline constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);

// List-control item states and the fields of a change.
inline constexpr UINT LVIS_FOCUSED = 0x1;
inline constexpr UINT LVIS_SELECTED = 0x2;
inline constexpr UINT LVIF_STATE = 0x8;

constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}

// The head of every WM_NOTIFY record.
struct NMHDR {
    CMessageTarget* hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

// LVN_ITEMCHANGED, NM_CLICK, NM_DBLCLK of a list control: the item (-1 for none) and its states.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    CPoint ptAction;
    LPARAM lParam = 0;
};

// A tree control's item: an opaque handle that the control hands out and takes back.
struct TreeItemHandle;
using HTREEITEM = TreeItemHandle*;

// What caused a tree's selection to change: the program, a mouse click or a key.
inline constexpr UINT TVC_UNKNOWN = 0x0;
inline constexpr UINT TVC_BYMOUSE = 0x1;
inline constexpr UINT TVC_BYKEYBOARD = 0x2;

// One side of a tree notification: the item (null for none).
struct TVITEM {
    HTREEITEM hItem = nullptr;
};

// TVN_SELCHANGED of a tree control: the item that lost the selection and the one that gained it.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = TVC_UNKNOWN;
    TVITEM itemOld;
    TVITEM itemNew;
};

// UDN_DELTAPOS: the position before the change and the change the arrow asks for.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};
