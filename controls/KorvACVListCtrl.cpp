/*
 * A list control of analog channel values that hands all row work to the shared korv_value_rows
 * helpers, formatting values as analog. Each row's label joins the channel name and its units with
 * a comma. The value text is formatted from the double whenever a row is added or its value is
 * set. Drawing passes a colour choice that shows the selected row's value in red and every other
 * value in the window-text colour.
 */
#include "controls/KorvACVListCtrl.h"

#include "controls/KorvValueRows.h"
#include "platform/core/SystemColors.h"

namespace {

using korv_value_rows::ValueFormat;

// For name "U1" and units "kV" the label is "U1,kV"; empty units still leave the trailing comma.
std::string LabelOf(std::string_view name, std::string_view units) {
    std::string label(name);
    label += ',';
    label += units;
    return label;
}

// The value text is ignored, so an analog value is never coloured by what it reads.
COLORREF AnalogValueColor(bool selected, std::string_view) {
    return selected ? RGB(255, 0, 0) : GetSysColor(COLOR_WINDOWTEXT);
}

} // namespace

const MessageMap* CKorvACVListCtrl::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvListCtrl::ThisMessageMap, {}};
    return &kMap;
}

void CKorvACVListCtrl::InitColumns() {
    korv_value_rows::InitColumns(*this);
}

void CKorvACVListCtrl::AddChannel(std::string_view name, std::string_view units, double value,
                                  COLORREF color) {
    korv_value_rows::AddRow(*this, LabelOf(name, units),
                            korv_value_rows::FormatValue(ValueFormat::Analog, value), color);
}

void CKorvACVListCtrl::SetRowText(int row, std::string_view name, std::string_view units) {
    korv_value_rows::SetLabel(*this, row, LabelOf(name, units));
}

void CKorvACVListCtrl::SetRowValue(int row, double value) {
    korv_value_rows::SetValue(*this, row, value, ValueFormat::Analog);
}

void CKorvACVListCtrl::SetRowColor(int row, COLORREF color) {
    korv_value_rows::SetColor(*this, row, color);
}

void CKorvACVListCtrl::UpdateChannel(int row, std::string_view name, std::string_view units, double value,
                                     COLORREF color) {
    SetRowText(row, name, units);
    SetRowValue(row, value);
    SetRowColor(row, color);
}

std::string CKorvACVListCtrl::GetRowText(int row) const {
    return korv_value_rows::Label(*this, row);
}

double CKorvACVListCtrl::GetRowValue(int row) const {
    return korv_value_rows::Value(*this, row);
}

COLORREF CKorvACVListCtrl::GetRowColor(int row) const {
    return korv_value_rows::Color(*this, row);
}

void CKorvACVListCtrl::DrawItem(DRAWITEMSTRUCT* item) {
    korv_value_rows::DrawRow(*this, *item, &AnalogValueColor);
}

int CKorvACVListCtrl::GetCellWidth(int row, int column) const {
    return korv_value_rows::CellWidth(*this, row, column);
}
