// Labels sit two units below the top of the control they name, so that their text lines up with the
// control's; a list's label sits above it. The channel lists draw their own rows and keep no strings: their
// entries hold the names and colours.

#include "resources/dialogs/LabelDialogTemplates.h"

#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

// The style all lists here share; LBS_NOINTEGRALHEIGHT keeps each list at exactly the height given
// instead of shrinking it to a whole number of rows.
constexpr DWORD kList = kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
// Label lists keep their own strings and notify the dialog of selection changes and double clicks.
constexpr DWORD kLabelList = kList | LBS_NOTIFY | LBS_HASSTRINGS;
// Channel lists draw fixed-height rows themselves, and extended selection lets several channels be
// picked with Shift and Ctrl.
constexpr DWORD kChannelList = kList | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_EXTENDEDSEL;

// The label list adds extended selection here, so the name, colour and channels can be set for
// several labels at once.
constexpr DialogItemTemplate kLabelSettingItems[] = {
    {IDC_STATIC, Button, kGroupBox, {7, 7, 130, 188}, "Список меток"},
    {IDC_LABEL_LIST, ListBox, kLabelList | LBS_EXTENDEDSEL, {14, 19, 116, 150}, ""},
    {IDC_LABEL_SELECT_ALL_LABELS, Button, kPushButton, {14, 174, 56, 14}, "Выделить все"},
    {IDC_LABEL_CLEAR_LABELS, Button, kPushButton, {74, 174, 56, 14}, "Очистить все"},

    {IDC_STATIC, Static, kLabel, {144, 9, 100, 8}, "Имя метки:"},
    {IDC_LABEL_NAME, Edit, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, {144, 19, 104, 12}, ""},
    {IDC_STATIC, Static, kLabel, {254, 9, 66, 8}, "Цвет метки:"},
    {IDC_LABEL_COLOR, Button, kChild | WS_TABSTOP | BS_OWNERDRAW, {254, 18, 66, 14}, ""},

    {IDC_STATIC, Button, kGroupBox, {144, 39, 176, 156}, "Привязанные к метке каналы"},
    {IDC_STATIC, Static, kLabel, {151, 51, 78, 8}, "Аналоговые каналы"},
    {IDC_LABEL_ANALOG_CHANNELS, ListBox, kChannelList, {151, 61, 78, 108}, ""},
    {IDC_STATIC, Static, kLabel, {235, 51, 78, 8}, "Цифровые каналы"},
    {IDC_LABEL_DIGITAL_CHANNELS, ListBox, kChannelList, {235, 61, 78, 108}, ""},
    {IDC_LABEL_SELECT_ALL_CHANNELS, Button, kPushButton, {151, 174, 78, 14}, "Выделить все"},
    {IDC_LABEL_CLEAR_CHANNELS, Button, kPushButton, {235, 174, 78, 14}, "Очистить все"},

    {IDC_LABEL_APPLY, Button, kPushButton, {206, 202, 55, 14}, "Применить"},
    {IDC_LABEL_CANCEL, Button, kPushButton, {265, 202, 55, 14}, "Отмена"},
};

// Without extended selection only one label can be chosen, the one to go to.
constexpr DialogItemTemplate kGoToLabelItems[] = {
    {IDC_LABEL_LIST, ListBox, kLabelList, {7, 7, 110, 120}, ""},
    {IDC_LABEL_ACTION, Button, kPushButton, {124, 7, 70, 14}, "Перейти к метке"},
    {IDC_LABEL_CLOSE, Button, kPushButton, {124, 25, 70, 14}, "Закрыть"},
};

// The same ids and layout as the go-to dialog, but with extended selection, so several labels are
// deleted together.
constexpr DialogItemTemplate kDelLabelItems[] = {
    {IDC_LABEL_LIST, ListBox, kLabelList | LBS_EXTENDEDSEL, {7, 7, 110, 120}, ""},
    {IDC_LABEL_ACTION, Button, kPushButton, {124, 7, 70, 14}, "Удалить метки"},
    {IDC_LABEL_CLOSE, Button, kPushButton, {124, 25, 70, 14}, "Закрыть"},
};

} // namespace

// 327 by 223 units: the channel group box ends at 144 + 176 = 320 and the buttons at 202 + 14 =
// 216, each followed by a 7-unit margin.
constexpr DialogTemplate kLabelSettingDialogTemplate{
    .id = IDD_LABEL_SETTING_DIALOG,
    .caption = "Свойства меток",
    .style = kDialog,
    .rect = {0, 0, 327, 223},
    .items = kLabelSettingItems,
};

// 201 = 124 + 70 + 7 from the buttons' right edge, 134 = 7 + 120 + 7 from the list's height.
constexpr DialogTemplate kGoToLabelDialogTemplate{
    .id = IDD_GO_TO_LABEL_DIALOG,
    .caption = "Переход к метке",
    .style = kDialog,
    .rect = {0, 0, 201, 134},
    .items = kGoToLabelItems,
};

// The same size as the go-to dialog, for the same layout.
constexpr DialogTemplate kDelLabelDialogTemplate{
    .id = IDD_DEL_LABEL_DIALOG,
    .caption = "Удалить метки",
    .style = kDialog,
    .rect = {0, 0, 201, 134},
    .items = kDelLabelItems,
};
