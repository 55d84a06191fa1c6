#pragma once

// The line-style list shared by the plain and the flat line-style combo boxes: one owner-drawn row per pen
// style, drawn as a line across the row; the first row is "no line" (PS_NULL). The table of styles only
// grows: each InitItems appends six styles and six rows.

#include "platform/core/Types.h"

#include <vector>

class CComboBox;
struct DRAWITEMSTRUCT;

class KorvLineStyleTable {
public:
    // Appends the styles none, solid, dash, dot, dash-dot, dash-dot-dot, a row each, and selects row 0.
    void InitItems(CComboBox& box);
    // Selects the first row of style; FALSE, the selection unchanged, when no row has it.
    BOOL SelectStyle(CComboBox& box, int style) const;
    // The style of the selected row; PS_NULL when nothing is selected or the row has no style.
    int SelectedStyle(const CComboBox& box) const;
    // Draws one row (or the closed face): its background, and a one-pixel line of its style across the row's
    // middle, black, or white on the highlight when selected.
    void DrawItem(const CComboBox& box, const DRAWITEMSTRUCT& item) const;

private:
    std::vector<BYTE> m_styles;
};
