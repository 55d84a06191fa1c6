// Labels sit two units below the top of the control they name, so that their text lines up with the
// control's. Each spin button aligns itself at the right edge of the size edit made just before it. The
// session table's radio buttons form one group: the first starts it and the group box after the last starts
// the next.

#include "resources/dialogs/MMCFormatDialogTemplate.h"

#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON;

constexpr DialogItemTemplate kItems[] = {
    {IDC_STATIC, Button, kGroupBox, {7, 4, 250, 104}, "Устройства"},
    {IDC_FORMAT_DRIVES,
     ListView,
     kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
     {14, 16, 236, 66},
     ""},
    {IDC_FORMAT_EJECT, Button, kPushButton, {14, 87, 116, 14}, "Извлечь устройство"},
    {IDC_FORMAT_REFRESH, Button, kPushButton, {134, 87, 116, 14}, "Обновить список"},
    {IDC_FORMAT_PROGRESS, ProgressBar, kChild | WS_BORDER, {7, 114, 250, 10}, ""},
    {IDC_FORMAT_LOG,
     ListBox,
     kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
     {7, 128, 250, 112},
     ""},

    {IDC_STATIC, Button, kGroupBox, {264, 4, 110, 32}, "Файл"},
    {IDC_STATIC, Static, kLabel, {271, 19, 44, 8}, "Размер, MB:"},
    {IDC_FORMAT_FILE_SIZE, Edit, kNumberEdit, {317, 17, 50, 12}, ""},
    {IDC_FORMAT_FILE_SIZE_SPIN, UpDown, kSpin, {357, 17, 10, 12}, ""},

    {IDC_STATIC, Button, kGroupBox, {264, 40, 110, 46}, "BAT"},
    {IDC_FORMAT_BAT_ENABLE, Button, kCheckBox, {271, 52, 60, 10}, "Enable"},
    {IDC_STATIC, Static, kLabel, {271, 69, 44, 8}, "Страниц:"},
    {IDC_FORMAT_BAT_SIZE, Edit, kNumberEdit, {317, 67, 50, 12}, ""},
    {IDC_FORMAT_BAT_SIZE_SPIN, UpDown, kSpin, {357, 67, 10, 12}, ""},

    {IDC_STATIC, Button, kGroupBox, {264, 90, 110, 52}, "SHT"},
    {IDC_FORMAT_SESSIONS_100, Button, kRadio | WS_GROUP | WS_TABSTOP, {271, 102, 96, 10}, "100 сессий"},
    {IDC_FORMAT_SESSIONS_500, Button, kRadio, {271, 114, 96, 10}, "500 сессий"},
    {IDC_FORMAT_SESSIONS_1000, Button, kRadio, {271, 126, 96, 10}, "1000 сессий"},

    {IDC_STATIC, Button, kGroupBox | WS_GROUP, {264, 146, 110, 46}, "EXT"},
    {IDC_FORMAT_EXT_ENABLE, Button, kCheckBox, {271, 158, 60, 10}, "Enable"},
    {IDC_STATIC, Static, kLabel, {271, 175, 44, 8}, "Страниц:"},
    {IDC_FORMAT_EXT_SIZE, Edit, kNumberEdit, {317, 173, 50, 12}, ""},
    {IDC_FORMAT_EXT_SIZE_SPIN, UpDown, kSpin, {357, 173, 10, 12}, ""},

    {IDC_STATIC, Button, kGroupBox, {264, 196, 110, 26}, "DAT"},
    {IDC_STATIC, Static, kLabel, {271, 208, 44, 8}, "Страниц:"},
    {IDC_FORMAT_DAT_SIZE,
     Edit,
     kChild | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT | ES_READONLY,
     {317, 206, 50, 12},
     ""},

    {IDC_FORMAT_START, Button, kPushButton, {264, 226, 53, 14}, "Начать"},
    {IDC_FORMAT_CLOSE, Button, kPushButton, {321, 226, 53, 14}, "Закрыть"},
};

} // namespace

constexpr DialogTemplate kMMCFormatDialogTemplate{
    .id = IDD_MMC_FORMAT_DIALOG,
    .caption = "Форматирование карты памяти",
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
    .rect = {0, 0, 381, 247},
    .items = kItems,
};
