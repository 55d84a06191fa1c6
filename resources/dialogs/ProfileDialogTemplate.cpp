// The list keeps the database's order (no sorting): a line's position is how the dialog finds its profile.

#include "resources/dialogs/ProfileDialogTemplate.h"

#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

// The buttons stand in a column at 174, 7 units right of the list's edge at 167, stepping 18
// units. Закрыть sits at 123, so its bottom at 137 meets the list's. LBS_HASSTRINGS makes the list
// keep the names itself.
constexpr DialogItemTemplate kItems[] = {
    {IDC_PROFILE_LIST,
     ListBox,
     kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
     {7, 7, 160, 130},
     ""},
    {IDC_PROFILE_CREATE, Button, kPushButton, {174, 7, 80, 14}, "Создать"},
    {IDC_PROFILE_DELETE, Button, kPushButton, {174, 25, 80, 14}, "Удалить"},
    {IDC_PROFILE_PROPERTIES, Button, kPushButton, {174, 43, 80, 14}, "Свойства"},
    {IDC_PROFILE_COPY, Button, kPushButton, {174, 61, 80, 14}, "Копировать профиль"},
    {IDC_PROFILE_CLOSE, Button, kPushButton, {174, 123, 80, 14}, "Закрыть"},
};

} // namespace

// Its style bits are the same as template_styles::kDialog, written out.
constexpr DialogTemplate kProfileDialogTemplate{
    .id = IDD_PROFILE_DIALOG,
    .caption = "Управление профилем",
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
    .rect = {0, 0, 261, 144},
    .items = kItems,
};
