/*
 * Builds the three print dialog templates as constant tables. Each item record gives the control's
 * id, kind, style bits, text and rectangle as left, top, width and height in dialog units, and
 * each DialogTemplate points at its table through items. The header declares the templates extern,
 * and RegisterProgramTemplates hands them to the registry. Style bits come from template_styles,
 * plus two local sets for the radio buttons and the channel lists.
 */
#include "resources/dialogs/PrintDialogTemplates.h"

#include "platform/core/ShellServices.h"
#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

// Auto radio buttons check themselves and clear the others of their group on a click; the group
// starts at the item that carries WS_GROUP.
constexpr DWORD kRadio = kChild | WS_TABSTOP | BS_AUTORADIOBUTTON;
// The channel lists draw their own rows and keep no strings: their entries hold the names and colours.
constexpr DWORD kChannelList = kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT |
                               LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_EXTENDEDSEL;

// The right edges line up at 273: the combo box at 50 + 223, the group box at 7 + 266 and Cancel
// at 223 + 50. That leaves 7 units to the dialog's width of 280.
constexpr DialogItemTemplate kPrintSetupItems[] = {
    {IDC_STATIC, Static, kLabel, {7, 9, 40, 8}, "Принтер:"},
    {IDC_PRINT_SETUP_PRINTER, ComboBox, kComboBox, {50, 7, 223, 12}, ""},
    {IDC_STATIC, Button, kGroupBox, {7, 26, 266, 30}, "Ориентация"},
    {IDC_PRINT_SETUP_PORTRAIT, Button, kRadio | WS_GROUP, {15, 38, 80, 10}, "Книжная"},
    {IDC_PRINT_SETUP_LANDSCAPE, Button, kRadio, {100, 38, 80, 10}, "Альбомная"},
    {IDOK, Button, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, {169, 64, 50, 14}, "OK"},
    {IDCANCEL, Button, kPushButton, {223, 64, 50, 14}, "Отмена"},
};

// The dialog lays the edit and the buttons out in its client area at every size.
constexpr DialogItemTemplate kDefinePrintCaptionItems[] = {
    {IDC_PRINT_TEXT,
     Edit,
     kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
     {0, 0, 250, 110},
     ""},
    {IDC_PRINT_TEXT_APPLY, Button, kPushButton, {120, 118, 55, 14}, "Применить"},
    {IDC_PRINT_TEXT_CANCEL, Button, kPushButton, {180, 118, 55, 14}, "Отмена"},
};

// Two columns of 90 units at 7 and 104 leave a 7-unit gap between them and end at 194, 7 units
// short of the dialog's width of 201.
constexpr DialogItemTemplate kDefinePrintLegendItems[] = {
    {IDC_STATIC, Static, kLabel, {7, 7, 90, 8}, "Аналоговые каналы"},
    {IDC_LEGEND_ANALOG, ListBox, kChannelList, {7, 17, 90, 120}, ""},
    {IDC_STATIC, Static, kLabel, {104, 7, 90, 8}, "Цифровые каналы"},
    {IDC_LEGEND_DIGITAL, ListBox, kChannelList, {104, 17, 90, 120}, ""},
    {IDC_LEGEND_SELECT_ALL, Button, kPushButton, {7, 142, 90, 14}, "Выделить все"},
    {IDC_LEGEND_CLEAR_ALL, Button, kPushButton, {104, 142, 90, 14}, "Очистить все"},
    {IDC_LEGEND_APPLY, Button, kPushButton, {80, 164, 55, 14}, "Применить"},
    {IDC_LEGEND_CANCEL, Button, kPushButton, {139, 164, 55, 14}, "Отмена"},
};

} // namespace

// The height of 85 leaves 7 units under the buttons, which end at 64 + 14 = 78.
constexpr DialogTemplate kPrintSetupDialogTemplate{
    .id = IDD_PRINT_SETUP_DIALOG,
    .caption = "Настройки печати",
    .style = kDialog,
    .rect = {0, 0, 280, 85},
    .items = kPrintSetupItems,
};

// The caption is the text's own, given at run time.
constexpr DialogTemplate kDefinePrintCaptionDialogTemplate{
    .id = IDD_DEFINE_PRINT_CAPTION_DIALOG,
    .caption = "",
    .style = kDialog | WS_THICKFRAME,
    .rect = {0, 0, 250, 140},
    .items = kDefinePrintCaptionItems,
};

// The height of 185 leaves 7 units under Применить and Отмена, which end at 164 + 14 = 178.
constexpr DialogTemplate kDefinePrintLegendDialogTemplate{
    .id = IDD_DEFINE_PRINT_LEGEND_DIALOG,
    .caption = "Легенда сессии",
    .style = kDialog,
    .rect = {0, 0, 201, 185},
    .items = kDefinePrintLegendItems,
};
