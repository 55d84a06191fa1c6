// The preview keeps the picture's 4 : 3 shape at the usual dialog font (a dialog unit about 1.75 pixels
// across and 2 down), so the stretched picture is hardly distorted. Labels sit two units below the top of the
// control they name. The status line is for reading only and takes no focus.

#include "resources/dialogs/GExportDialogTemplate.h"

#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON;

constexpr DialogItemTemplate kItems[] = {
    {IDC_SESSION_EXPORT_PREVIEW, Static, kChild | SS_BLACKFRAME, {7, 7, 300, 197}, ""},

    {IDC_STATIC, Static, kLabel, {7, 214, 48, 8}, "Файл данных:"},
    {IDC_SESSION_EXPORT_PATH, Edit, kTextEdit, {57, 212, 230, 12}, ""},
    {IDC_SESSION_EXPORT_BROWSE, Button, kPushButton, {291, 211, 16, 14}, "..."},
    {IDC_SESSION_EXPORT_WHOLE, Button, kRadio | WS_GROUP | WS_TABSTOP, {7, 230, 100, 10}, "Всю сессию"},
    {IDC_SESSION_EXPORT_FRAGMENT, Button, kRadio, {110, 230, 110, 10}, "Выделенный фрагмент"},
    {IDC_SESSION_EXPORT_PROGRESS, ProgressBar, kChild | WS_BORDER, {7, 246, 300, 10}, ""},
    {IDC_SESSION_EXPORT_STATUS,
     Edit,
     kChild | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | WS_DISABLED,
     {7, 260, 300, 12},
     ""},
    {IDC_SESSION_EXPORT_START, Button, kPushButton, {183, 280, 60, 14}, "Экспорт"},
    {IDC_SESSION_EXPORT_CLOSE, Button, kPushButton, {247, 280, 60, 14}, "Закрыть"},
};

} // namespace

constexpr DialogTemplate kGExportDialogTemplate{
    .id = IDD_GEXPORT_DIALOG,
    .caption = "Экспорт данных сессии в графический файл",
    .style = kDialog,
    .rect = {0, 0, 314, 301},
    .items = kItems,
};
