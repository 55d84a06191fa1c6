/*
 * Maps combo box rows to pen styles. InitItems appends an empty string to the box and the style to
 * m_styles together, so row n's style is m_styles[n]. Selection goes through the box's SetCurSel
 * and GetCurSel, and DrawItem draws each row as a horizontal line in its style. Rows added to the
 * box in any other way have no style, and DrawItem skips them.
 */
#include "controls/KorvLineStyleTable.h"

#include "platform/core/DeviceContext.h"
#include "platform/core/OwnerDraw.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/controls/ComboBox.h"

#include <algorithm>
#include <array>

namespace {

// List order fixes the row indices: row 0 is PS_NULL and row 5 is PS_DASHDOTDOT.
constexpr std::array<BYTE, 6> kStylesInListOrder{PS_NULL, PS_SOLID,   PS_DASH,
                                                 PS_DOT,  PS_DASHDOT, PS_DASHDOTDOT};

} // namespace

void KorvLineStyleTable::InitItems(CComboBox& box) {
    for (const BYTE style : kStylesInListOrder) {
        m_styles.push_back(style);
        box.AddString("");
    }
    box.SetCurSel(0);
}

BOOL KorvLineStyleTable::SelectStyle(CComboBox& box, int style) const {
    // Finds the first matching row, so after a doubled InitItems the first copy is chosen. An
    // unknown style returns FALSE before the selection is touched.
    const auto found = std::ranges::find(m_styles, style);
    if (found == m_styles.end())
        return FALSE;
    return box.SetCurSel(static_cast<int>(found - m_styles.begin())) == CB_ERR ? FALSE : TRUE;
}

int KorvLineStyleTable::SelectedStyle(const CComboBox& box) const {
    const int selected = box.GetCurSel();
    // No selection (CB_ERR, -1) or a row beyond the table gives PS_NULL, the same style as row 0.
    if (selected < 0 || selected >= static_cast<int>(m_styles.size()))
        return PS_NULL;
    return m_styles[static_cast<std::size_t>(selected)];
}

void KorvLineStyleTable::DrawItem(const CComboBox& box, const DRAWITEMSTRUCT& item) const {
    const int row = static_cast<int>(item.itemID);
    // itemID is cast to int, so the -1 sent for an empty box falls below zero and is skipped, like
    // rows outside the box or the table and items without a DC.
    if (row < 0 || row >= box.GetCount() || row >= static_cast<int>(m_styles.size()) || !item.pDC)
        return;
    CDC& dc = *item.pDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const COLORREF oldText =
        dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : dc.GetTextStyle().textColor);
    const COLORREF oldBackground =
        dc.SetBkColor(selected ? GetSysColor(COLOR_HIGHLIGHT) : dc.GetTextStyle().backgroundColor);
    const CRect& rect = item.rcItem;
    dc.FillSolidRect(rect, dc.GetTextStyle().backgroundColor);

    // A selected row gets a white line and the others a black one, one pixel wide, at the vertical
    // middle. For a row with top 10 and bottom 26, the line is at y = 18.
    CPen line(m_styles[static_cast<std::size_t>(row)], 1, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&line);
    const int middle = (rect.top + rect.bottom) / 2;
    dc.MoveTo(rect.left, middle);
    dc.LineTo(rect.right, middle);
    dc.SelectObject(oldPen);

    // Text and background colours are restored so the next row drawn starts from the colours the
    // DC had.
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBackground);
}
