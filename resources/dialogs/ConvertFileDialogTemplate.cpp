// Labels sit two units below the top of the control they name, so that their text lines up with the
// control's. The status line is for reading only and takes no focus.

#include "resources/dialogs/ConvertFileDialogTemplate.h"

#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

// Shared by the session and total progress bars.
constexpr DWORD kProgressBar = kChild | WS_BORDER;

// The sessions column takes 7..97 and the session's details take 104..354. Multiple selection lets
// single clicks toggle several sessions. The description is a report view with one selected row
// and headers that do not sort. The profile combo only offers its own entries.
constexpr DialogItemTemplate kItems[] = {
    {IDC_STATIC, Static, kLabel, {7, 7, 90, 8}, "Сессии:"},
    {IDC_CONVERT_SESSIONS,
     ListBox,
     kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_MULTIPLESEL |
         LBS_NOINTEGRALHEIGHT,
     {7, 17, 90, 166},
     ""},
    {IDC_CONVERT_OPEN_FILE, Button, kPushButton, {7, 187, 90, 14}, "Открыть файл"},

    {IDC_STATIC, Static, kLabel, {104, 7, 250, 8}, "Описание сессии:"},
    {IDC_CONVERT_DESCRIPTION,
     ListView,
     kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
     {104, 17, 250, 96},
     ""},
    {IDC_STATIC, Static, kLabel, {104, 121, 50, 8}, "Профиль:"},
    {IDC_CONVERT_PROFILE,
     ComboBox,
     kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
     {156, 119, 94, 12},
     ""},
    {IDC_CONVERT_PROFILES, Button, kPushButton, {254, 118, 100, 14}, "Управление профилем"},
    {IDC_STATIC, Static, kLabel, {104, 139, 50, 8}, "Файл сессии:"},
    {IDC_CONVERT_OUTPUT_NAME, Edit, kTextEdit, {156, 137, 178, 12}, ""},
    {IDC_CONVERT_BROWSE_OUTPUT, Button, kPushButton, {338, 136, 16, 14}, "..."},
    {IDC_CONVERT_TO_TEXT, Button, kCheckBox, {104, 157, 146, 10}, "Преобразовать в текстовый файл"},
    {IDC_CONVERT_OUTPUT_FOLDER, Button, kPushButton, {254, 155, 100, 14}, "Путь к файлам сессий"},
    {IDC_CONVERT_OPEN_LAST, Button, kCheckBox, {104, 173, 146, 10}, "Открыть последнюю сессию"},

    {IDC_STATIC, Static, kLabel, {7, 211, 40, 8}, "Сессия:"},
    {IDC_CONVERT_SESSION_PROGRESS, ProgressBar, kProgressBar, {50, 209, 304, 10}, ""},
    {IDC_STATIC, Static, kLabel, {7, 225, 40, 8}, "Всего:"},
    {IDC_CONVERT_TOTAL_PROGRESS, ProgressBar, kProgressBar, {50, 223, 304, 10}, ""},
    {IDC_CONVERT_STATUS, Edit, kChild | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, {7, 239, 347, 12}, ""},

    {IDC_CONVERT_START, Button, kPushButton, {230, 257, 60, 14}, "Преобразовать"},
    {IDC_CONVERT_CLOSE, Button, kPushButton, {294, 257, 60, 14}, "Закрыть"},
};

} // namespace

// The style is spelled out here: a centred modal popup with a caption and system menu, using the
// template's font. The width 361 = 354 + 7 and the height 278 = 257 + 14 + 7 keep seven-unit
// margins at the right and the bottom.
constexpr DialogTemplate kConvertFileDialogTemplate{
    .id = IDD_CONVERT_FILE_DIALOG,
    .caption = "Преобразование файла данных",
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
    .rect = {0, 0, 361, 278},
    .items = kItems,
};
