/*
 * Backs the digital value list with the same korv_value_rows helpers as the analog list. The label
 * is the channel name alone and values are formatted as digital. The colour of each value is the
 * one thing this class decides for itself, in DigitalValueColor.
 */
#include "controls/KorvBCVListCtrl.h"

#include "controls/KorvValueRows.h"

namespace {

using korv_value_rows::ValueFormat;

// Colours by the formatted text rather than the double, so any value that formats as "0" shows
// green. Selection takes precedence over both.
COLORREF DigitalValueColor(bool selected, std::string_view valueText) {
    if (selected)
        return RGB(255, 0, 0);
    return valueText == "0" ? RGB(0, 255, 0) : RGB(0, 0, 255);
}

} // namespace

const MessageMap* CKorvBCVListCtrl::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvListCtrl::ThisMessageMap, {}};
    return &kMap;
}

void CKorvBCVListCtrl::InitColumns() {
    korv_value_rows::InitColumns(*this);
}

void CKorvBCVListCtrl::AddChannel(std::string_view name, double value, COLORREF color) {
    // The value goes into the row already formatted as digital text, which DrawItem later hands to
    // DigitalValueColor.
    korv_value_rows::AddRow(*this, name, korv_value_rows::FormatValue(ValueFormat::Digital, value), color);
}

void CKorvBCVListCtrl::SetRowText(int row, std::string_view name) {
    korv_value_rows::SetLabel(*this, row, name);
}

void CKorvBCVListCtrl::SetRowValue(int row, double value) {
    korv_value_rows::SetValue(*this, row, value, ValueFormat::Digital);
}

void CKorvBCVListCtrl::SetRowColor(int row, COLORREF color) {
    korv_value_rows::SetColor(*this, row, color);
}

void CKorvBCVListCtrl::UpdateChannel(int row, std::string_view name, double value, COLORREF color) {
    SetRowText(row, name);
    SetRowValue(row, value);
    SetRowColor(row, color);
}

std::string CKorvBCVListCtrl::GetRowText(int row) const {
    return korv_value_rows::Label(*this, row);
}

double CKorvBCVListCtrl::GetRowValue(int row) const {
    return korv_value_rows::Value(*this, row);
}

COLORREF CKorvBCVListCtrl::GetRowColor(int row) const {
    return korv_value_rows::Color(*this, row);
}

void CKorvBCVListCtrl::DrawItem(DRAWITEMSTRUCT* item) {
    korv_value_rows::DrawRow(*this, *item, &DigitalValueColor);
}

int CKorvBCVListCtrl::GetCellWidth(int row, int column) const {
    return korv_value_rows::CellWidth(*this, row, column);
}
