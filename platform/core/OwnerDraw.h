#pragma once

// What a control that draws its own items is asked to draw: which item, why, in what state, on which
// surface and where. The surface holds the control's font, its text colour and its background colour.

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

class CDC;
class CMessageTarget;

// Control kinds.
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_LISTVIEW = 102;

// Why the item is drawn.
inline constexpr UINT ODA_DRAWENTIRE = 0x1;
inline constexpr UINT ODA_SELECT = 0x2;
inline constexpr UINT ODA_FOCUS = 0x4;

// The item's state.
inline constexpr UINT ODS_SELECTED = 0x1;
inline constexpr UINT ODS_GRAYED = 0x2;
inline constexpr UINT ODS_DISABLED = 0x4;
inline constexpr UINT ODS_CHECKED = 0x8;
inline constexpr UINT ODS_FOCUS = 0x10;
inline constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    // The row or item; -1 (as unsigned) for an empty list or combo box.
    UINT itemID = static_cast<UINT>(-1);
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    CMessageTarget* hwndItem = nullptr;
    CDC* pDC = nullptr;
    CRect rcItem;
    UINT_PTR itemData = 0;
};
