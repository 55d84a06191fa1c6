// Labels sit two units below the top of the control they name, so that their text lines up with the
// control's. The spin button aligns itself at the right edge of the coefficient's edit, made just before it.

#include "resources/dialogs/ModuleDialogTemplates.h"

#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

constexpr DialogItemTemplate kModuleItems[] = {
    {IDC_MODULE_LIST,
     ListView,
     kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
     {7, 7, 190, 130},
     ""},
    {IDC_MODULE_ADD, Button, kPushButton, {204, 7, 60, 14}, "Добавить"},
    {IDC_MODULE_DELETE, Button, kPushButton, {204, 25, 60, 14}, "Удалить"},
    {IDC_MODULE_PROPERTIES, Button, kPushButton, {204, 43, 60, 14}, "Свойства"},
    {IDC_MODULE_CLOSE, Button, kPushButton, {204, 123, 60, 14}, "Закрыть"},
};

// The add and properties dialogs share their controls; only the caption tells them apart.
constexpr DialogItemTemplate kModuleRecordItems[] = {
    {IDC_STATIC, Static, kLabel, {7, 9, 80, 8}, "Название модуля:"},
    {IDC_MODULE_NAME, Edit, kTextEdit, {90, 7, 90, 12}, ""},
    {IDC_STATIC, Static, kLabel, {7, 27, 80, 8}, "Коэффициент модуля:"},
    {IDC_MODULE_COEFFICIENT, Edit, kTextEdit | ES_RIGHT, {90, 25, 90, 12}, ""},
    {IDC_MODULE_COEFFICIENT_SPIN, UpDown, kSpin, {170, 25, 10, 12}, ""},
    {IDC_MODULE_APPLY, Button, kPushButton, {66, 45, 55, 14}, "Применить"},
    {IDC_MODULE_CANCEL, Button, kPushButton, {125, 45, 55, 14}, "Отмена"},
};

} // namespace

constexpr DialogTemplate kModuleDialogTemplate{
    .id = IDD_MODULE_DIALOG,
    .caption = "Управление модулями",
    .style = kDialog,
    .rect = {0, 0, 271, 144},
    .items = kModuleItems,
};

constexpr DialogTemplate kAddModuleDialogTemplate{
    .id = IDD_ADD_MODULE_DIALOG,
    .caption = "Добавить модуль",
    .style = kDialog,
    .rect = {0, 0, 187, 66},
    .items = kModuleRecordItems,
};

constexpr DialogTemplate kConfigModuleDialogTemplate{
    .id = IDD_CONFIG_MODULE_DIALOG,
    .caption = "Свойства модуля",
    .style = kDialog,
    .rect = {0, 0, 187, 66},
    .items = kModuleRecordItems,
};
