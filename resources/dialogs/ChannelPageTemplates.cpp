// Each setting's label sits above its control; a spin button aligns itself at the right edge of the edit made
// just before it. The pages of one sheet share a size, so that switching pages moves nothing.

#include "resources/dialogs/ChannelPageTemplates.h"

#include "resources/dialogs/TemplateStyles.h"

#include <algorithm>
#include <array>

namespace {

using enum DialogItemKind;
using namespace template_styles;

// Extended selection lets several channels be selected at once with Shift and Ctrl.
// LBS_NOINTEGRALHEIGHT keeps the list at its full 178 units.
constexpr DWORD kChannelList = kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS |
                               LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT;
// Every channel page is 400 x 192. The list ends at 7 + 178 = 185, seven units above the bottom,
// and the second column ends at 258 + 134 = 392.
constexpr DialogUnitRect kPageRect{0, 0, 400, 192};

// The list on the left, the first column of settings beside it, the second column at the right.
constexpr DialogItemTemplate kChannelListItem{
    IDC_CHANNEL_PAGE_LIST, ListBox, kChannelList, {7, 7, 110, 178}, ""};
// The first column starts seven units to the right of the list's edge at 117.
constexpr int kColumn1 = 124;
constexpr int kColumn2 = 258;
constexpr int kColumnWidth = 134;
constexpr int kSpinWidth = 10;
// Inside a group box.
constexpr int kInset = 6;

// Each helper takes a width that defaults to a full column, so an edit and its spin built with the
// same x and width end at the same x.
constexpr DialogItemTemplate Label(int x, int y, std::string_view text, int width = kColumnWidth) {
    return {IDC_STATIC, Static, kLabel, {x, y, width, 8}, text};
}
constexpr DialogItemTemplate TextEdit(int id, int x, int y, int width = kColumnWidth) {
    return {id, Edit, kTextEdit, {x, y, width, 12}, ""};
}
constexpr DialogItemTemplate NumberEdit(int id, int x, int y, int width = kColumnWidth) {
    return {id, Edit, kNumberEdit, {x, y, width, 12}, ""};
}
constexpr DialogItemTemplate Spin(int id, int x, int y, int width = kColumnWidth) {
    // The spin is right-aligned to the edit of the same width. In column 1 at the default width, x
    // = 124 + 134 - 10 = 248, so it ends at 258 like the edit.
    return {id, UpDown, kSpin, {x + width - kSpinWidth, y, kSpinWidth, 12}, ""};
}

// The settings every channel page has, in the first column, and the name at the top of the second.
constexpr std::array kDisplayItems{
    kChannelListItem,
    Label(kColumn1, 7, "Толщина линии графика"),
    DialogItemTemplate{
        IDC_CHANNEL_PAGE_LINE_WIDTH, ComboBox, kComboBox, {kColumn1, 17, kColumnWidth, 12}, ""},
    Label(kColumn1, 33, "Тип линии графика"),
    DialogItemTemplate{
        IDC_CHANNEL_PAGE_LINE_STYLE, ComboBox, kOwnerDrawnComboBox, {kColumn1, 43, kColumnWidth, 12}, ""},
    Label(kColumn1, 59, "Цвет графика"),
    DialogItemTemplate{IDC_CHANNEL_PAGE_COLOR, Button, kOwnerDrawnButton, {kColumn1, 69, 60, 14}, ""},
    Label(kColumn1, 87, "Масштаб графика по оси Y"),
    NumberEdit(IDC_CHANNEL_PAGE_KY, kColumn1, 97),
    Spin(IDC_CHANNEL_PAGE_KY_SPIN, kColumn1, 97),
    Label(kColumn1, 113, "Смещение графика по оси Y"),
    NumberEdit(IDC_CHANNEL_PAGE_KSEEK, kColumn1, 123),
    Spin(IDC_CHANNEL_PAGE_KSEEK_SPIN, kColumn1, 123),
    DialogItemTemplate{
        IDC_CHANNEL_PAGE_VISIBLE, Button, kCheckBox, {kColumn1, 141, kColumnWidth, 10}, "Отображать график"},
    Label(kColumn2, 7, "Название графика"),
    TextEdit(IDC_CHANNEL_PAGE_NAME, kColumn2, 17),
};

// The display settings followed by a page's own.
template <std::size_t Own>
constexpr auto WithDisplayItems(const std::array<DialogItemTemplate, Own>& own) {
    // The array is value-initialised and then overwritten in full: the 16 shared items first, so
    // they come first in creation and tab order, then the page's own from index
    // kDisplayItems.size(). For the profile's analog page that gives 16 + 18 = 34 items.
    std::array<DialogItemTemplate, kDisplayItems.size() + Own> items{};
    std::ranges::copy(kDisplayItems, items.begin());
    std::ranges::copy(own, items.begin() + kDisplayItems.size());
    return items;
}

constexpr DialogItemTemplate kUnitLabel = Label(kColumn2, 33, "Единицы измерения");
constexpr DialogItemTemplate kUnitEdit = TextEdit(IDC_CHANNEL_PAGE_UNIT, kColumn2, 43);

// The nominal value's group under the first column.
constexpr DialogItemTemplate kNominalGroup{
    IDC_STATIC, Button, kGroupBox, {kColumn1, 155, kColumnWidth, 30}, "Номинальное значение канала"};
// 122 units, which leaves the six-unit inset on both sides inside a group box one column wide.
constexpr int kGroupedWidth = kColumnWidth - 2 * kInset;

// The matching board and the external sensor sit in two group boxes in the second column, under
// the unit. The nominal group box closes the first column and ends at 155 + 30 = 185, level with
// the list.
constexpr auto kProfileAnalogItems = WithDisplayItems(std::array{
    kUnitLabel,
    kUnitEdit,
    DialogItemTemplate{IDC_STATIC, Button, kGroupBox, {kColumn2, 59, kColumnWidth, 38}, "Плата согласования"},
    Label(kColumn2 + kInset, 70, "Установленный модуль", kGroupedWidth),
    DialogItemTemplate{
        IDC_CHANNEL_PAGE_MODULE, ComboBox, kComboBox, {kColumn2 + kInset, 80, kGroupedWidth, 12}, ""},
    DialogItemTemplate{IDC_STATIC, Button, kGroupBox, {kColumn2, 101, kColumnWidth, 84}, "Внешний датчик"},
    Label(kColumn2 + kInset, 112, "Вход датчика", kGroupedWidth),
    NumberEdit(IDC_PROFILE_PAGE_SENSOR_IN, kColumn2 + kInset, 122, kGroupedWidth),
    Spin(IDC_PROFILE_PAGE_SENSOR_IN_SPIN, kColumn2 + kInset, 122, kGroupedWidth),
    Label(kColumn2 + kInset, 136, "Выход датчика", kGroupedWidth),
    NumberEdit(IDC_PROFILE_PAGE_SENSOR_OUT, kColumn2 + kInset, 146, kGroupedWidth),
    Spin(IDC_PROFILE_PAGE_SENSOR_OUT_SPIN, kColumn2 + kInset, 146, kGroupedWidth),
    Label(kColumn2 + kInset, 160, "Смещение нуля датчика", kGroupedWidth),
    NumberEdit(IDC_PROFILE_PAGE_SENSOR_ZERO, kColumn2 + kInset, 170, kGroupedWidth),
    Spin(IDC_PROFILE_PAGE_SENSOR_ZERO_SPIN, kColumn2 + kInset, 170, kGroupedWidth),
    kNominalGroup,
    NumberEdit(IDC_PROFILE_PAGE_NOMINAL, kColumn1 + kInset, 167, kGroupedWidth),
    Spin(IDC_PROFILE_PAGE_NOMINAL_SPIN, kColumn1 + kInset, 167, kGroupedWidth),
});

// Keeps the unit and the nominal, but the nominal uses the session's own IDs, not the profile's.
constexpr auto kSessionAnalogItems = WithDisplayItems(std::array{
    kUnitLabel,
    kUnitEdit,
    kNominalGroup,
    NumberEdit(IDC_SESSION_PAGE_NOMINAL, kColumn1 + kInset, 167, kGroupedWidth),
    Spin(IDC_SESSION_PAGE_NOMINAL_SPIN, kColumn1 + kInset, 167, kGroupedWidth),
});

// The common page: labels beside their edits.
constexpr int kCommonLabelWidth = 230;
// The edits start at 7 + 230 + 4 = 241, four units to the right of the label column.
constexpr int kCommonEdits = 7 + kCommonLabelWidth + 4;
// A coefficient edit spans 241..311, and its spin covers 301..311.
constexpr int kCoefficientWidth = 70;

// Rows are 18 units apart, and each label is two units below its edit's top.
constexpr DialogItemTemplate kProfileCommonItems[] = {
    Label(7, 9, "Название профиля", kCommonLabelWidth),
    TextEdit(IDC_PROFILE_COMMON_NAME, kCommonEdits, 7, 150),
    Label(7, 27, "Коэффициент АЦП", kCommonLabelWidth),
    NumberEdit(IDC_PROFILE_COMMON_KADC, kCommonEdits, 25, kCoefficientWidth),
    Spin(IDC_PROFILE_COMMON_KADC_SPIN, kCommonEdits, 25, kCoefficientWidth),
    Label(7, 45, "Коэффициент отображения цифровых каналов", kCommonLabelWidth),
    NumberEdit(IDC_PROFILE_COMMON_KDIGITAL, kCommonEdits, 43, kCoefficientWidth),
    Spin(IDC_PROFILE_COMMON_KDIGITAL_SPIN, kCommonEdits, 43, kCoefficientWidth),
};

} // namespace

// The session's analog page: the display items plus the unit and the nominal.
constexpr DialogTemplate kChannelSettingPage1Template{
    .id = IDD_CHANNEL_SETTING_PAGE1,
    .caption = "Свойства аналоговых каналов",
    .style = kPage,
    .rect = kPageRect,
    .items = kSessionAnalogItems,
};

// Both digital pages use the display items alone, with no unit and no nominal.
constexpr DialogTemplate kChannelSettingPage2Template{
    .id = IDD_CHANNEL_SETTING_PAGE2,
    .caption = "Свойства цифровых каналов",
    .style = kPage,
    .rect = kPageRect,
    .items = kDisplayItems,
};

constexpr DialogTemplate kProfileSettingPage1Template{
    .id = IDD_PROFILE_SETTING_PAGE1,
    .caption = "Свойства аналоговых каналов",
    .style = kPage,
    .rect = kPageRect,
    .items = kProfileAnalogItems,
};

constexpr DialogTemplate kProfileSettingPage2Template{
    .id = IDD_PROFILE_SETTING_PAGE2,
    .caption = "Свойства цифровых каналов",
    .style = kPage,
    .rect = kPageRect,
    .items = kDisplayItems,
};

// Unlike the other pages, this one has no channel list and holds only the profile's own values.
constexpr DialogTemplate kProfileSettingPage3Template{
    .id = IDD_PROFILE_SETTING_PAGE3,
    .caption = "Свойства общие для всех каналов",
    .style = kPage,
    .rect = kPageRect,
    .items = kProfileCommonItems,
};
