// Labels sit two units below the top of the control they name, so that their text lines up with the
// control's. A spin button aligns itself at the right edge of the edit made just before it.

#include "resources/dialogs/CalcChannelPageTemplates.h"

#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

// A drop-down list that only offers its own entries, with a vertical scroll bar for long channel
// lists; every operand combo uses it.
constexpr DWORD kChannelCombo = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// Each page's size, equal to the page frame of the calculated-channel sheet, so that a page
// created in that frame fills it exactly.
constexpr DialogUnitRect kPageRect{0, 0, 359, 111};

// The first row of controls under a formula of two lines, and the distance between rows; the page of five
// numbers sets its rows closer to fit them all.
constexpr int kFormulaRowsTop = 40;
// With four rows from kFormulaRowsTop the last control spans Row(40, 3) = 88 to 100, inside the
// page's 111 units. A fifth row at this step would end at 104 + 12 = 116, outside the page.
constexpr int kRowStep = 16;
// With this step the fifth row is Row(40, 4, 14) = 96 and ends at 108.
constexpr int kCloseRowStep = 14;

// Gives the top of a row counted from zero: Row(40, 2) = 40 + 2 * 16 = 72.
constexpr int Row(int top, int row, int step = kRowStep) {
    return top + row * step;
}

// A labelled channel combo in the left column and a labelled number in the right column.
constexpr DialogItemTemplate ChannelLabel(int y, std::string_view text) {
    // The label is 84 units wide, stopping before the combo at x 93; the extra 2 units centre its
    // 8-unit text on the 12-unit combo.
    return {IDC_STATIC, Static, kLabel, {7, y + 2, 84, 8}, text};
}
constexpr DialogItemTemplate ChannelCombo(int id, int y) {
    // The combo spans 93..168, six units short of the number labels at 174.
    return {id, ComboBox, kChannelCombo, {93, y, 75, 12}, ""};
}
constexpr DialogItemTemplate NumberLabel(int y, std::string_view text) {
    // The label ends at 300, two units before the number edit at 302.
    return {IDC_STATIC, Static, kLabel, {174, y + 2, 126, 8}, text};
}
constexpr DialogItemTemplate NumberEdit(int id, int y) {
    // The edit spans 302..352, which ends seven units inside the page's right edge of 359.
    return {id, Edit, kNumberEdit, {302, y, 50, 12}, ""};
}
constexpr DialogItemTemplate NumberSpin(int id, int y) {
    // At x 342 with a width of 10, the spin covers the last ten units of the edit at 302..352, the
    // place the spin aligns itself to.
    return {id, UpDown, kSpin, {342, y, 10, 12}, ""};
}

// The periodic pages and the integral's: one number.
constexpr DialogItemTemplate SingleNumberLabel(std::string_view text) {
    // The single number sits on the first line, at the same height as a formula line.
    return {IDC_STATIC, Static, kLabel, {7, 9, 150, 8}, text};
}
constexpr DialogItemTemplate SingleNumberEdit(int id) {
    // The edit spans 160..222, and the spin below covers its last ten units.
    return {id, Edit, kNumberEdit, {160, 7, 62, 12}, ""};
}
constexpr DialogItemTemplate SingleNumberSpin(int id) {
    return {id, UpDown, kSpin, {212, 7, 10, 12}, ""};
}
// The averaging, rms and filter pages share this edit and spin, so each of them carries its number
// under the same ID as the first number of the formula pages.
constexpr DialogItemTemplate kPeriodEdit = SingleNumberEdit(IDC_CALC_PAGE_NUMBER1);
constexpr DialogItemTemplate kPeriodSpin = SingleNumberSpin(IDC_CALC_PAGE_SPIN1);

// The formula and what its letters stand for; the second line may wrap.
constexpr DialogItemTemplate FormulaLine(std::string_view text) {
    return {IDC_STATIC, Static, kLabel, {7, 9, 345, 8}, text};
}
constexpr DialogItemTemplate FormulaLegend(std::string_view text) {
    // Sixteen units high, room for two lines of 8 when the legend wraps; it ends at 35, five units
    // above kFormulaRowsTop.
    return {IDC_STATIC, Static, kLabel, {7, 19, 345, 16}, text};
}

constexpr std::string_view kXYLegend = "где X - значение исходного канала, Y - значение второго операнда";
constexpr std::string_view kXYZLegend = "где X - значение исходного канала, Y - значение второго операнда, "
                                        "Z - значение третьего операнда";
// These captions are shared by every page with a scale of its own, so the text is the same on each
// of them.
constexpr std::string_view kNominal = "Номинальное значение канала";
constexpr std::string_view kGain = "Цена единицы кода";

// The value of one result code, under the nominal of a type with a scale of its own.
constexpr DialogItemTemplate GainLabel(int y) {
    return NumberLabel(y, kGain);
}
constexpr DialogItemTemplate GainEdit(int y) {
    // The gain always has IDC_CALC_PAGE_GAIN and IDC_CALC_PAGE_GAIN_SPIN, whatever row a page puts
    // it on, so its ID does not depend on how many numbers come before it.
    return NumberEdit(IDC_CALC_PAGE_GAIN, y);
}
constexpr DialogItemTemplate GainSpin(int y) {
    return NumberSpin(IDC_CALC_PAGE_GAIN_SPIN, y);
}

// The three periodic pages differ only in their label text.
constexpr DialogItemTemplate kMeanItems[] = {
    SingleNumberLabel("Период усреднения, мс"),
    kPeriodEdit,
    kPeriodSpin,
};

constexpr DialogItemTemplate kRmsItems[] = {
    SingleNumberLabel("Период действующего значения, мс"),
    kPeriodEdit,
    kPeriodSpin,
};

constexpr DialogItemTemplate kFncItems[] = {
    SingleNumberLabel("Частота фильтра, Гц"),
    kPeriodEdit,
    kPeriodSpin,
};

// The integral has no nominal: its single number is the gain, under the gain's IDs instead of
// NUMBER1.
constexpr DialogItemTemplate kIntegralItems[] = {
    SingleNumberLabel(kGain),
    SingleNumberEdit(IDC_CALC_PAGE_GAIN),
    SingleNumberSpin(IDC_CALC_PAGE_GAIN_SPIN),
};

// Rows 0 to 3 hold k, b, the nominal and the gain. With no operand channel the left column stays
// empty.
constexpr DialogItemTemplate kArithmeticItems[] = {
    FormulaLine("Значение канала расчитывается по формуле k * X + b"),
    FormulaLegend("где X - значение исходного канала"),
    NumberLabel(Row(kFormulaRowsTop, 0), "Коэффициент k"),
    NumberEdit(IDC_CALC_PAGE_NUMBER1, Row(kFormulaRowsTop, 0)),
    NumberSpin(IDC_CALC_PAGE_SPIN1, Row(kFormulaRowsTop, 0)),
    NumberLabel(Row(kFormulaRowsTop, 1), "Слагаемое b"),
    NumberEdit(IDC_CALC_PAGE_NUMBER2, Row(kFormulaRowsTop, 1)),
    NumberSpin(IDC_CALC_PAGE_SPIN2, Row(kFormulaRowsTop, 1)),
    NumberLabel(Row(kFormulaRowsTop, 2), kNominal),
    NumberEdit(IDC_CALC_PAGE_NUMBER3, Row(kFormulaRowsTop, 2)),
    NumberSpin(IDC_CALC_PAGE_SPIN3, Row(kFormulaRowsTop, 2)),
    GainLabel(Row(kFormulaRowsTop, 3)),
    GainEdit(Row(kFormulaRowsTop, 3)),
    GainSpin(Row(kFormulaRowsTop, 3)),
};

// The second operand's combo shares row 0 with k1. The extra coefficient pushes the nominal to
// NUMBER3, one row lower than on the two-operand product page.
constexpr DialogItemTemplate kAdd2Items[] = {
    FormulaLine("Значение канала расчитывается по формуле k1 * X + k2 * Y"),
    FormulaLegend(kXYLegend),
    ChannelLabel(Row(kFormulaRowsTop, 0), "Второй операнд"),
    ChannelCombo(IDC_CALC_PAGE_CHANNEL1, Row(kFormulaRowsTop, 0)),
    NumberLabel(Row(kFormulaRowsTop, 0), "Коэффициент k1"),
    NumberEdit(IDC_CALC_PAGE_NUMBER1, Row(kFormulaRowsTop, 0)),
    NumberSpin(IDC_CALC_PAGE_SPIN1, Row(kFormulaRowsTop, 0)),
    NumberLabel(Row(kFormulaRowsTop, 1), "Коэффициент k2"),
    NumberEdit(IDC_CALC_PAGE_NUMBER2, Row(kFormulaRowsTop, 1)),
    NumberSpin(IDC_CALC_PAGE_SPIN2, Row(kFormulaRowsTop, 1)),
    NumberLabel(Row(kFormulaRowsTop, 2), kNominal),
    NumberEdit(IDC_CALC_PAGE_NUMBER3, Row(kFormulaRowsTop, 2)),
    NumberSpin(IDC_CALC_PAGE_SPIN3, Row(kFormulaRowsTop, 2)),
    GainLabel(Row(kFormulaRowsTop, 3)),
    GainEdit(Row(kFormulaRowsTop, 3)),
    GainSpin(Row(kFormulaRowsTop, 3)),
};

// Two operand combos and five numbers. At the close step the rows fall at 40, 54, 68, 82 and 96.
constexpr DialogItemTemplate kAdd3Items[] = {
    FormulaLine("Значение канала расчитывается по формуле k1 * X + k2 * Y + k3 * Z"),
    FormulaLegend(kXYZLegend),
    ChannelLabel(Row(kFormulaRowsTop, 0, kCloseRowStep), "Второй операнд"),
    ChannelCombo(IDC_CALC_PAGE_CHANNEL1, Row(kFormulaRowsTop, 0, kCloseRowStep)),
    ChannelLabel(Row(kFormulaRowsTop, 1, kCloseRowStep), "Третий операнд"),
    ChannelCombo(IDC_CALC_PAGE_CHANNEL2, Row(kFormulaRowsTop, 1, kCloseRowStep)),
    NumberLabel(Row(kFormulaRowsTop, 0, kCloseRowStep), "Коэффициент k1"),
    NumberEdit(IDC_CALC_PAGE_NUMBER1, Row(kFormulaRowsTop, 0, kCloseRowStep)),
    NumberSpin(IDC_CALC_PAGE_SPIN1, Row(kFormulaRowsTop, 0, kCloseRowStep)),
    NumberLabel(Row(kFormulaRowsTop, 1, kCloseRowStep), "Коэффициент k2"),
    NumberEdit(IDC_CALC_PAGE_NUMBER2, Row(kFormulaRowsTop, 1, kCloseRowStep)),
    NumberSpin(IDC_CALC_PAGE_SPIN2, Row(kFormulaRowsTop, 1, kCloseRowStep)),
    NumberLabel(Row(kFormulaRowsTop, 2, kCloseRowStep), "Коэффициент k3"),
    NumberEdit(IDC_CALC_PAGE_NUMBER3, Row(kFormulaRowsTop, 2, kCloseRowStep)),
    NumberSpin(IDC_CALC_PAGE_SPIN3, Row(kFormulaRowsTop, 2, kCloseRowStep)),
    NumberLabel(Row(kFormulaRowsTop, 3, kCloseRowStep), kNominal),
    NumberEdit(IDC_CALC_PAGE_NUMBER4, Row(kFormulaRowsTop, 3, kCloseRowStep)),
    NumberSpin(IDC_CALC_PAGE_SPIN4, Row(kFormulaRowsTop, 3, kCloseRowStep)),
    GainLabel(Row(kFormulaRowsTop, 4, kCloseRowStep)),
    GainEdit(Row(kFormulaRowsTop, 4, kCloseRowStep)),
    GainSpin(Row(kFormulaRowsTop, 4, kCloseRowStep)),
};

// With one coefficient, NUMBER2 holds the nominal and the gain moves up to row 2.
constexpr DialogItemTemplate kMul2Items[] = {
    FormulaLine("Значение канала расчитывается по формуле k * X * Y"),
    FormulaLegend(kXYLegend),
    ChannelLabel(Row(kFormulaRowsTop, 0), "Второй операнд"),
    ChannelCombo(IDC_CALC_PAGE_CHANNEL1, Row(kFormulaRowsTop, 0)),
    NumberLabel(Row(kFormulaRowsTop, 0), "Коэффициент k"),
    NumberEdit(IDC_CALC_PAGE_NUMBER1, Row(kFormulaRowsTop, 0)),
    NumberSpin(IDC_CALC_PAGE_SPIN1, Row(kFormulaRowsTop, 0)),
    NumberLabel(Row(kFormulaRowsTop, 1), kNominal),
    NumberEdit(IDC_CALC_PAGE_NUMBER2, Row(kFormulaRowsTop, 1)),
    NumberSpin(IDC_CALC_PAGE_SPIN2, Row(kFormulaRowsTop, 1)),
    GainLabel(Row(kFormulaRowsTop, 2)),
    GainEdit(Row(kFormulaRowsTop, 2)),
    GainSpin(Row(kFormulaRowsTop, 2)),
};

// Like the two-operand product, plus a second channel combo on row 1 beside the nominal.
constexpr DialogItemTemplate kMul3Items[] = {
    FormulaLine("Значение канала расчитывается по формуле k * X * Y * Z"),
    FormulaLegend(kXYZLegend),
    ChannelLabel(Row(kFormulaRowsTop, 0), "Второй операнд"),
    ChannelCombo(IDC_CALC_PAGE_CHANNEL1, Row(kFormulaRowsTop, 0)),
    ChannelLabel(Row(kFormulaRowsTop, 1), "Третий операнд"),
    ChannelCombo(IDC_CALC_PAGE_CHANNEL2, Row(kFormulaRowsTop, 1)),
    NumberLabel(Row(kFormulaRowsTop, 0), "Коэффициент k"),
    NumberEdit(IDC_CALC_PAGE_NUMBER1, Row(kFormulaRowsTop, 0)),
    NumberSpin(IDC_CALC_PAGE_SPIN1, Row(kFormulaRowsTop, 0)),
    NumberLabel(Row(kFormulaRowsTop, 1), kNominal),
    NumberEdit(IDC_CALC_PAGE_NUMBER2, Row(kFormulaRowsTop, 1)),
    NumberSpin(IDC_CALC_PAGE_SPIN2, Row(kFormulaRowsTop, 1)),
    GainLabel(Row(kFormulaRowsTop, 2)),
    GainEdit(Row(kFormulaRowsTop, 2)),
    GainSpin(Row(kFormulaRowsTop, 2)),
};

// k · √(X² + Y²) from pieces: the radical sign, the rule over X² + Y² made of underscores that sit at the
// bottom of their box just above the terms, and the squares raised by a few units.
constexpr DialogItemTemplate kGMeanItems[] = {
    {IDC_STATIC, Static, kLabel, {7, 9, 180, 8}, "Значение канала расчитывается по формуле"},
    {IDC_STATIC, Static, kLabel, {189, 9, 14, 8}, "k *"},
    {IDC_STATIC, Static, kLabel, {204, 9, 6, 8}, "√"},
    {IDC_STATIC, Static, kLabel, {209, 1, 36, 8}, "_________"},
    {IDC_STATIC, Static, kLabel, {211, 9, 6, 8}, "X"},
    {IDC_STATIC, Static, kLabel, {217, 5, 5, 8}, "2"},
    {IDC_STATIC, Static, kLabel, {224, 9, 6, 8}, "+"},
    {IDC_STATIC, Static, kLabel, {232, 9, 6, 8}, "Y"},
    {IDC_STATIC, Static, kLabel, {238, 5, 5, 8}, "2"},
    FormulaLegend(kXYLegend),
    ChannelLabel(Row(kFormulaRowsTop, 0), "Второй операнд"),
    ChannelCombo(IDC_CALC_PAGE_CHANNEL1, Row(kFormulaRowsTop, 0)),
    NumberLabel(Row(kFormulaRowsTop, 0), "Коэффициент k"),
    NumberEdit(IDC_CALC_PAGE_NUMBER1, Row(kFormulaRowsTop, 0)),
    NumberSpin(IDC_CALC_PAGE_SPIN1, Row(kFormulaRowsTop, 0)),
    NumberLabel(Row(kFormulaRowsTop, 1), kNominal),
    NumberEdit(IDC_CALC_PAGE_NUMBER2, Row(kFormulaRowsTop, 1)),
    NumberSpin(IDC_CALC_PAGE_SPIN2, Row(kFormulaRowsTop, 1)),
    GainLabel(Row(kFormulaRowsTop, 2)),
    GainEdit(Row(kFormulaRowsTop, 2)),
    GainSpin(Row(kFormulaRowsTop, 2)),
};

// The active and the reactive power pages alike.
constexpr DialogItemTemplate kPowerItems[] = {
    ChannelLabel(Row(7, 0), "Канал \"Напряжение\""),
    ChannelCombo(IDC_CALC_PAGE_CHANNEL1, Row(7, 0)),
    ChannelLabel(Row(7, 1), "Канал \"Ток\""),
    ChannelCombo(IDC_CALC_PAGE_CHANNEL2, Row(7, 1)),
    NumberLabel(Row(7, 0), "Базовая частота, Гц"),
    NumberEdit(IDC_CALC_PAGE_NUMBER1, Row(7, 0)),
    NumberSpin(IDC_CALC_PAGE_SPIN1, Row(7, 0)),
    NumberLabel(Row(7, 1), kNominal),
    NumberEdit(IDC_CALC_PAGE_NUMBER2, Row(7, 1)),
    NumberSpin(IDC_CALC_PAGE_SPIN2, Row(7, 1)),
    GainLabel(Row(7, 2)),
    GainEdit(Row(7, 2)),
    GainSpin(Row(7, 2)),
};

// Every page is built here, so each one shares kPageRect and the page style. With no items the
// page is empty, as it is for the base page, type 0 and the unknown type.
constexpr DialogTemplate Page(int id, std::span<const DialogItemTemplate> items = {}) {
    return {.id = id, .caption = "", .style = kPage, .rect = kPageRect, .items = items};
}

// Type 5, for example, gives IDD_CALC_CHANNEL_FIRST_TYPE_PAGE + 5.
constexpr int PageOf(int type) {
    return IDD_CALC_CHANNEL_FIRST_TYPE_PAGE + type;
}

// Fifteen templates: the base page, then types 0 to 12 in order, then the unknown-type page. Types
// 11 and 12 both use kPowerItems, so the two power pages have the same controls and IDs.
constexpr DialogTemplate kTemplates[] = {
    Page(IDD_CALC_CHANNEL_PAGE),         Page(PageOf(0)),
    Page(PageOf(1), kMeanItems),         Page(PageOf(2), kRmsItems),
    Page(PageOf(3), kFncItems),          Page(PageOf(4), kArithmeticItems),
    Page(PageOf(5), kAdd2Items),         Page(PageOf(6), kAdd3Items),
    Page(PageOf(7), kMul2Items),         Page(PageOf(8), kMul3Items),
    Page(PageOf(9), kGMeanItems),        Page(PageOf(10), kIntegralItems),
    Page(PageOf(11), kPowerItems),       Page(PageOf(12), kPowerItems),
    Page(IDD_CALC_CHANNEL_UNKNOWN_PAGE),
};

} // namespace

// Exposes the array as a span, so its length travels with it.
constexpr std::span<const DialogTemplate> kCalcChannelPageTemplates = kTemplates;
