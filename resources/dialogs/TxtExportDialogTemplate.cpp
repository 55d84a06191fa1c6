// Labels sit two units below the top of the control they name, so that their text lines up with the
// control's. The two range buttons form one group. The status line is for reading only and takes no focus.

#include "resources/dialogs/TxtExportDialogTemplate.h"

#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON;

constexpr DialogItemTemplate kItems[] = {
    {IDC_SESSION_EXPORT_PREVIEW, Static, kChild | SS_BLACKFRAME, {7, 7, 286, 110}, ""},
    {IDC_STATIC, Static, kLabel, {7, 126, 56, 8}, "Файл данных"},
    {IDC_SESSION_EXPORT_PATH, Edit, kTextEdit, {65, 124, 208, 12}, ""},
    {IDC_SESSION_EXPORT_BROWSE, Button, kPushButton, {277, 123, 16, 14}, "..."},
    {IDC_SESSION_EXPORT_WHOLE, Button, kRadio | WS_GROUP | WS_TABSTOP, {7, 142, 90, 10}, "Всю сессию"},
    {IDC_SESSION_EXPORT_FRAGMENT, Button, kRadio, {101, 142, 120, 10}, "Выделенный фрагмент"},
    {IDC_SESSION_EXPORT_PROGRESS, ProgressBar, kChild | WS_BORDER | WS_GROUP, {7, 158, 286, 10}, ""},
    {IDC_SESSION_EXPORT_STATUS,
     Edit,
     kChild | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | WS_DISABLED,
     {7, 172, 286, 12},
     ""},
    {IDC_SESSION_EXPORT_START, Button, kPushButton, {179, 191, 55, 14}, "Экспорт"},
    {IDC_SESSION_EXPORT_CLOSE, Button, kPushButton, {238, 191, 55, 14}, "Закрыть"},
};

} // namespace

constexpr DialogTemplate kTxtExportDialogTemplate{
    .id = IDD_TXT_EXPORT_DIALOG,
    .caption = "Экспорт данных сессии в текстовый файл",
    .style = kDialog,
    .rect = {0, 0, 300, 212},
    .items = kItems,
};
