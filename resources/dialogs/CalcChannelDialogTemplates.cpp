// Labels sit two units below the top of the control they name, so that their text lines up with the
// control's. The status line is for reading only and takes no focus. The sheet's page frame is exactly the
// size of the type pages, so each page fills it without a scroll or a gap.

#include "resources/dialogs/CalcChannelDialogTemplates.h"

#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

// The main dialog's controls in creation order, which is also their tab order. The group box spans
// 7..169 and frames the list at 14..150 by 19..162. The command buttons form a column at x 164;
// its right edge, 164 + 70 = 234, leaves the same seven-unit margin to the dialog's width of 241
// as on the left. LBS_NOINTEGRALHEIGHT keeps the list at its exact height instead of shrinking it
// to whole rows.
constexpr DialogItemTemplate kDialogItems[] = {
    {IDC_STATIC, Button, kGroupBox, {7, 7, 150, 162}, "Список каналов"},
    {IDC_CALC_CHANNEL_LIST,
     ListBox,
     kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
     {14, 19, 136, 143},
     ""},
    {IDC_CALC_ADD, Button, kPushButton, {164, 11, 70, 14}, "Добавить"},
    {IDC_CALC_COPY, Button, kPushButton, {164, 29, 70, 14}, "Копировать"},
    {IDC_CALC_DELETE, Button, kPushButton, {164, 47, 70, 14}, "Удалить"},
    {IDC_CALC_PROPERTIES, Button, kPushButton, {164, 65, 70, 14}, "Свойства"},

    {IDC_STATIC, Static, kLabel, {7, 179, 50, 8}, "Файл сессии:"},
    {IDC_CALC_SESSION_PATH, Edit, kTextEdit, {58, 177, 156, 12}, ""},
    {IDC_CALC_BROWSE_SESSION, Button, kPushButton, {218, 176, 16, 14}, "..."},
    {IDC_CALC_FRAGMENT, Button, kCheckBox, {7, 195, 150, 10}, "Сохранить выделенный фрагмент"},
    {IDC_CALC_SAVE_SESSION, Button, kPushButton, {164, 193, 70, 14}, "Сохранить сессию"},
    {IDC_CALC_PROGRESS, ProgressBar, kChild | WS_BORDER, {7, 212, 227, 10}, ""},
    {IDC_CALC_STATUS,
     Edit,
     kChild | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | WS_DISABLED,
     {7, 226, 227, 12},
     ""},
    {IDC_CALC_OPEN_SESSION, Button, kCheckBox, {7, 246, 150, 10}, "Открыть сессию"},
    {IDC_CALC_CLOSE, Button, kPushButton, {164, 244, 70, 14}, "Закрыть"},
};

// The sheet's controls are the preview frame at the top, then two columns of labelled settings
// with labels at 7 and 235 and controls at 111 and 313, then the page frame. The frame's 359 x 111
// matches the type pages' kPageRect. The label under it, at y 320, lies just below the frame's
// bottom at 206 + 111 = 317.
constexpr DialogItemTemplate kSheetItems[] = {
    {IDC_CALC_SHEET_PREVIEW, Static, kChild | SS_BLACKFRAME, {7, 7, 359, 120}, ""},

    {IDC_STATIC, Static, kLabel, {7, 136, 102, 8}, "Тип вычисляемого канала:"},
    {IDC_CALC_SHEET_TYPE, ComboBox, kComboBox, {111, 134, 118, 12}, ""},
    {IDC_STATIC, Static, kLabel, {235, 136, 76, 8}, "Исходный канал:"},
    {IDC_CALC_SHEET_SOURCE, ComboBox, kComboBox, {313, 134, 53, 12}, ""},
    {IDC_STATIC, Static, kLabel, {7, 154, 102, 8}, "Толщина линии графика:"},
    {IDC_CALC_SHEET_LINE_WIDTH, ComboBox, kComboBox, {111, 152, 118, 12}, ""},
    {IDC_STATIC, Static, kLabel, {235, 154, 76, 8}, "Тип линии графика:"},
    {IDC_CALC_SHEET_LINE_STYLE, ComboBox, kComboBox | CBS_OWNERDRAWFIXED, {313, 152, 53, 12}, ""},
    {IDC_STATIC, Static, kLabel, {7, 172, 102, 8}, "Цвет графика:"},
    {IDC_CALC_SHEET_COLOR, Button, kChild | WS_TABSTOP | BS_OWNERDRAW, {111, 170, 118, 14}, ""},
    {IDC_STATIC, Static, kLabel, {7, 190, 102, 8}, "Название графика:"},
    {IDC_CALC_SHEET_NAME, Edit, kTextEdit, {111, 188, 160, 12}, ""},
    {IDC_STATIC, Static, kLabel, {279, 190, 32, 8}, "Ед.изм.:"},
    {IDC_CALC_SHEET_UNIT, Edit, kTextEdit, {313, 188, 53, 12}, ""},

    {IDC_CALC_SHEET_PAGE_FRAME, Static, kChild | SS_ETCHEDFRAME, {7, 206, 359, 111}, ""},
    {IDC_CALC_SHEET_CLIPPED, Static, kLabel, {7, 320, 238, 24}, ""},

    {IDC_CALC_SHEET_APPLY, Button, kPushButton, {252, 324, 55, 14}, "Применить"},
    {IDC_CALC_SHEET_CANCEL, Button, kPushButton, {311, 324, 55, 14}, "Отмена"},
};

} // namespace

// 241 x 265: the Close button ends at 244 + 14 = 258, seven units above the bottom.
constexpr DialogTemplate kCalcChannelDialogTemplate{
    .id = IDD_CALC_CHANNEL_DIALOG,
    .caption = "Вычисляемые каналы",
    .style = kDialog,
    .rect = {0, 0, 241, 265},
    .items = kDialogItems,
};

// The width is 373 = 7 + 359 + 7 around the preview and page frames, and the height is 345 = 324 +
// 14 + 7 below the Apply and Cancel buttons.
constexpr DialogTemplate kCalcChannelSheetTemplate{
    .id = IDD_CALC_CHANNEL_SHEET,
    .caption = "Свойства вычисляемого канала",
    .style = kDialog,
    .rect = {0, 0, 373, 345},
    .items = kSheetItems,
};
