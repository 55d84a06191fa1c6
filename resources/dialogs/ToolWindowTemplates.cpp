/*
 * Builds the three channel tool window templates from item tables: two one-item value lists and a
 * column of labelled property controls. Style bits come from template_styles plus two local sets,
 * one for the value lists and one for the window frame.
 */
#include "resources/dialogs/ToolWindowTemplates.h"

#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

// A report list view whose rows the window draws itself (LVS_OWNERDRAWFIXED). Only one row can be
// selected at a time, and the selection stays visible when the list loses focus.
constexpr DWORD kValueList =
    kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
// A tool window, hidden until the main window shows it; the values windows add a sizing frame.
constexpr DWORD kToolWindow = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;

// Both values windows use the same control id, so the window code reaches its list by one id in
// either window. The list leaves 2 units at each side: 2 + 196 = 198 of 200.
constexpr DialogItemTemplate kAnalogValuesItems[] = {
    {IDC_CHANNEL_VALUE_LIST, ListView, kValueList, {2, 3, 196, 174}, ""},
};

constexpr DialogItemTemplate kDigitalValuesItems[] = {
    {IDC_CHANNEL_VALUE_LIST, ListView, kValueList, {2, 3, 196, 174}, ""},
};

// Each label sits over its control; a number edit leaves its right end to its spin.
constexpr DialogItemTemplate kActiveChannelItems[] = {
    {IDC_STATIC, Static, kLabel, {7, 6, 156, 8}, "Активный канал"},
    {IDC_ACTIVE_CHANNEL_CHOICE, ComboBox, kOwnerDrawnComboBox, {7, 15, 156, 12}, ""},
    {IDC_STATIC, Static, kLabel, {7, 31, 156, 8}, "Толщина линии графика"},
    {IDC_ACTIVE_CHANNEL_LINE_WIDTH, ComboBox, kComboBox, {7, 40, 156, 12}, ""},
    {IDC_STATIC, Static, kLabel, {7, 56, 156, 8}, "Тип линии графика"},
    {IDC_ACTIVE_CHANNEL_LINE_STYLE, ComboBox, kOwnerDrawnComboBox, {7, 65, 156, 12}, ""},
    {IDC_STATIC, Static, kLabel, {7, 81, 156, 8}, "Цвет графика"},
    {IDC_ACTIVE_CHANNEL_COLOR, Button, kOwnerDrawnButton, {7, 90, 50, 14}, ""},
    {IDC_STATIC, Static, kLabel, {7, 108, 156, 8}, "Масштаб графика по оси Y"},
    {IDC_ACTIVE_CHANNEL_SCALE, Edit, kNumberEdit, {7, 117, 146, 12}, ""},
    {IDC_ACTIVE_CHANNEL_SCALE_SPIN, UpDown, kSpin, {153, 117, 10, 12}, ""},
    {IDC_STATIC, Static, kLabel, {7, 133, 156, 8}, "Смещение графика по оси Y"},
    {IDC_ACTIVE_CHANNEL_POSITION, Edit, kNumberEdit, {7, 142, 146, 12}, ""},
    {IDC_ACTIVE_CHANNEL_POSITION_SPIN, UpDown, kSpin, {153, 142, 10, 12}, ""},
    {IDC_STATIC, Static, kLabel, {7, 160, 120, 8}, "Отображение графика"},
    {IDC_ACTIVE_CHANNEL_VISIBLE, Button, kOwnerDrawnButton, {147, 156, 16, 16}, ""},
    {IDC_STATIC, Static, kLabel, {7, 176, 156, 8}, "Номинальное значение канала"},
    {IDC_ACTIVE_CHANNEL_NOMINAL, Edit, kNumberEdit, {7, 185, 146, 12}, ""},
    {IDC_ACTIVE_CHANNEL_NOMINAL_SPIN, UpDown, kSpin, {153, 185, 10, 12}, ""},
};

} // namespace

// WS_THICKFRAME lets the user resize the window; the list is given the client size in the table
// above.
constexpr DialogTemplate kAnalogValuesWindowTemplate{
    .id = IDD_ANALOG_VALUES_WINDOW,
    .caption = "Значения аналоговых каналов",
    .style = kToolWindow | WS_THICKFRAME,
    .rect = {0, 0, 200, 180},
    .items = kAnalogValuesItems,
};

constexpr DialogTemplate kDigitalValuesWindowTemplate{
    .id = IDD_DIGITAL_VALUES_WINDOW,
    .caption = "Значения цифровых каналов",
    .style = kToolWindow | WS_THICKFRAME,
    .rect = {0, 0, 200, 180},
    .items = kDigitalValuesItems,
};

// With no sizing frame this window keeps its size. The height of 204 leaves 7 units under the last
// edit, which ends at 185 + 12 = 197. Each edit of 146 units plus its spin of 10 fills the labels'
// width of 156. Each spin follows its edit in the table, because UDS_AUTOBUDDY pairs it with the
// control made just before it.
constexpr DialogTemplate kActiveChannelWindowTemplate{
    .id = IDD_ACTIVE_CHANNEL_WINDOW,
    .caption = "Свойства активного канала",
    .style = kToolWindow,
    .rect = {0, 0, 170, 204},
    .items = kActiveChannelItems,
};
