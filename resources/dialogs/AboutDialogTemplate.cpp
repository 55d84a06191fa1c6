/*
 * Defines the About dialog's template, a static table whose items are created in order. The item
 * text "128" selects an icon resource. The item IDC_ABOUT_LINK starts empty and notifies its
 * parent when clicked.
 */
#include "resources/dialogs/AboutDialogTemplate.h"

#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

// The icon static's text names the icon resource.
constexpr DialogItemTemplate kAboutItems[] = {
    {IDC_STATIC, Static, kChild | SS_ICON, {10, 10, 21, 20}, "128"},
    {IDC_STATIC, Static, kLabel, {40, 10, 220, 8}, "Программа просмотра данных системы \"ТАВИК-3\""},
    {IDC_STATIC, Static, kLabel, {40, 22, 220, 8}, "Версия 3.2.1"},
    {IDC_ABOUT_LINK, Static, kChild | SS_LEFT | SS_NOTIFY, {40, 34, 220, 8}, ""},
    {IDC_ABOUT_CLOSE, Button, kPushButton, {205, 50, 55, 14}, "Закрыть"},
};

} // namespace

// At base units 7×16, the 267×71 client area is 467×142 px.
constexpr DialogTemplate kAboutDialogTemplate{
    .id = IDD_ABOUT_DIALOG,
    .caption = "О программе",
    .style = kDialog,
    .rect = {0, 0, 267, 71},
    .items = kAboutItems,
};
