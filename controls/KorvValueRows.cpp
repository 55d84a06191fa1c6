#include "controls/KorvValueRows.h"

#include "controls/KorvColorMark.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/controls/ListCtrl.h"

#include <QFontMetrics>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace korv_value_rows {

namespace {

constexpr int kLabelColumn = 0;
constexpr int kValueColumn = 1;
constexpr int kLabelColumnWidth = 150;
constexpr int kLeastValueColumnWidth = 60;
// A value as wide as the analog values usually get, and the room a cell leaves beside its text.
constexpr const char* kWideValueText = "-00000.0000";
constexpr int kCellPadding = 12;

// 60 pixels hold a value and the column's title at the small fonts of the recorder's own desktop; at the
// desktop's font here the column grows until they fit, so that no value is cut.
int ValueColumnWidth(const CListCtrl& list) {
    const QFontMetrics metrics(list.font());
    const int text = std::max(metrics.horizontalAdvance(QString::fromLatin1(kWideValueText)),
                              metrics.horizontalAdvance(QStringLiteral("Значение")));
    return std::max(kLeastValueColumnWidth, text + kCellPadding);
}

bool Holds(const CListCtrl& list, int row) {
    return row >= 0 && row < list.GetItemCount();
}

} // namespace

std::string FormatValue(ValueFormat format, double value) {
    // The C locale is the program's numeric locale, so the decimal point is always a point.
    const char* pattern = format == ValueFormat::Analog ? "%0.4f" : "%1.0f";
    const int length = std::snprintf(nullptr, 0, pattern, value);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, value);
    return text;
}

void InitColumns(CListCtrl& list) {
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.InsertColumn(kLabelColumn, "Название", LVCFMT_LEFT);
    list.InsertColumn(kValueColumn, "Значение", LVCFMT_LEFT);
    list.SetColumnWidth(kLabelColumn, kLabelColumnWidth);
    list.SetColumnWidth(kValueColumn, ValueColumnWidth(list));
}

void AddRow(CListCtrl& list, std::string_view label, std::string_view value, COLORREF color) {
    const int row = list.InsertItem(list.GetItemCount(), label);
    list.SetItemText(row, kValueColumn, value);
    list.SetItemData(row, color);
}

void SetLabel(CListCtrl& list, int row, std::string_view label) {
    if (Holds(list, row) && list.GetItemText(row, kLabelColumn) != label)
        list.SetItemText(row, kLabelColumn, label);
}

void SetValue(CListCtrl& list, int row, double value, ValueFormat format) {
    if (Holds(list, row) && Value(list, row) != value)
        list.SetItemText(row, kValueColumn, FormatValue(format, value));
}

void SetColor(CListCtrl& list, int row, COLORREF color) {
    if (!Holds(list, row) || Color(list, row) == color)
        return;
    list.SetItemData(row, color);
    // The colour shows only in the row's mark, which the list does not repaint by itself.
    list.Update(row);
}

std::string Label(const CListCtrl& list, int row) {
    return list.GetItemText(row, kLabelColumn);
}

double Value(const CListCtrl& list, int row) {
    const std::string text = list.GetItemText(row, kValueColumn);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

COLORREF Color(const CListCtrl& list, int row) {
    return static_cast<COLORREF>(list.GetItemData(row));
}

void DrawRow(const CListCtrl& list, const DRAWITEMSTRUCT& item, ValueColor valueColor) {
    const int row = static_cast<int>(item.itemID);
    CRect label;
    CRect value;
    if (item.itemID == static_cast<UINT>(-1) || !item.pDC ||
        !list.GetSubItemRect(row, kLabelColumn, LVIR_BOUNDS, label) ||
        !list.GetSubItemRect(row, kValueColumn, LVIR_BOUNDS, value))
        return;
    CDC& dc = *item.pDC;
    const COLORREF oldText = dc.GetTextStyle().textColor;
    const COLORREF background = dc.GetTextStyle().backgroundColor;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const int height = label.Height();
    dc.FillSolidRect(label, background);
    DrawColorMark(dc, label, static_cast<COLORREF>(item.itemData), selected);
    label.left += height;
    dc.SetTextColor(ColorMarkTextColor(selected));
    dc.DrawText(list.GetItemText(row, kLabelColumn), label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The value column is cleared again: a long label may have run into it.
    dc.FillSolidRect(value, background);
    const std::string valueText = list.GetItemText(row, kValueColumn);
    dc.SetTextColor(valueColor(selected, valueText));
    dc.DrawText(valueText, value, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(oldText);
    dc.SetBkColor(background);
}

int CellWidth(const CListCtrl& list, int row, int column) {
    if (!Holds(list, row) || (column != kLabelColumn && column != kValueColumn))
        return 0;
    const int text =
        list.fontMetrics().horizontalAdvance(QString::fromStdString(list.GetItemText(row, column)));
    // The label starts one row height in, after the colour mark.
    const int mark = column == kLabelColumn ? list.sizeHintForRow(row) : 0;
    return mark + text + kCellPadding;
}

} // namespace korv_value_rows
