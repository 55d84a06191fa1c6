#pragma once

// What the two value lists (analog and digital) share: their columns, their rows (column 0 the channel's
// label, column 1 the value as shown, the item data the channel's colour) and how a row is drawn. The row
// setters compare with what the row holds before they write, since the lists are updated for every move of
// the cursor over the graph: an unchanged row is neither rewritten nor repainted. Rows not held are ignored.

#include "platform/core/Types.h"

#include <string>
#include <string_view>

class CListCtrl;
struct DRAWITEMSTRUCT;

namespace korv_value_rows {

// How a value is shown: an analog value with four decimals, a digital one as a whole number.
enum class ValueFormat { Analog, Digital };

std::string FormatValue(ValueFormat format, double value);

// Full-row selection and grid lines; the columns "Название" and "Значение", left-aligned, 150 and 60 pixels
// wide.
void InitColumns(CListCtrl& list);
void AddRow(CListCtrl& list, std::string_view label, std::string_view value, COLORREF color);
void SetLabel(CListCtrl& list, int row, std::string_view label);
void SetValue(CListCtrl& list, int row, double value, ValueFormat format);
void SetColor(CListCtrl& list, int row, COLORREF color);
std::string Label(const CListCtrl& list, int row);
// Column 1 read as a real number; 0 when it holds none.
double Value(const CListCtrl& list, int row);
COLORREF Color(const CListCtrl& list, int row);

// The colour of a row's value text.
using ValueColor = COLORREF (*)(bool selected, std::string_view valueText);
// The row's colour mark and label, then its value centred in the value column in valueColor.
void DrawRow(const CListCtrl& list, const DRAWITEMSTRUCT& item, ValueColor valueColor);
// The width a cell needs to show what DrawRow draws in it whole: the label after the row's colour mark, the
// value with room on either side; 0 for a cell that does not exist.
int CellWidth(const CListCtrl& list, int row, int column);

} // namespace korv_value_rows
