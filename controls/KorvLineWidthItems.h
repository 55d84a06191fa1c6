#pragma once

// The line-width list shared by the plain and the flat line-width combo boxes: an empty item for "no width",
// then the widths 1 to 5 as text.

#include "platform/core/Types.h"

class CComboBox;

// Adds the empty item and the items "1" to "5" at the end, and selects the empty item.
void InitLineWidthItems(CComboBox& box);
// Selects the item of width and answers TRUE (FALSE when the selection fails); a width the list does not
// hold selects the empty item and answers FALSE.
BOOL SelectLineWidth(CComboBox& box, int width);
// The selected width; 0 when nothing or the empty item is selected.
int SelectedLineWidth(const CComboBox& box);
