#include "resources/dialogs/SelectActiveChannelTemplate.h"

#include "platform/core/WindowStyles.h"

namespace {

using enum DialogItemKind;

// The list draws its own rows and keeps no strings: its rows hold the names.
constexpr DWORD kChannelList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                               LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT;

constexpr DialogItemTemplate kSelectActiveChannelItems[] = {
    {IDC_ACTIVE_CHANNEL_LIST, ListBox, kChannelList, {1, 1, 168, 93}, ""},
};

} // namespace

// Wide enough for the caption in the title bar; the list follows the dialog's size.
constexpr DialogTemplate kSelectActiveChannelDialogTemplate{
    .id = IDD_SELECT_ACTIVE_CHANNEL_DIALOG,
    .caption = "Выбор активного канала",
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT | DS_CENTER,
    .rect = {0, 0, 170, 102},
    .items = kSelectActiveChannelItems,
};
