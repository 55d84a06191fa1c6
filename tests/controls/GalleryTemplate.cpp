// The control gallery's template. Two columns of group boxes: buttons, edits and list boxes on the left;
// combo boxes, the report list and the hyperlink on the right; OK and Cancel at the bottom right. Labels sit
// two units below the top of the control they name, so that their text lines up with the control's.

#include "tests/controls/GalleryTemplate.h"

#include "platform/core/ShellServices.h"
#include "platform/core/WindowStyles.h"

namespace {

using enum DialogItemKind;

// Every item is a visible child; each style below adds its own flags to this one.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kGroupBox = kChild | BS_GROUPBOX;
constexpr DWORD kLabel = kChild | SS_LEFT;
// The colour, flat colour, toggle and radio buttons are owner-drawn, so the library classes bound
// to them do all the painting.
constexpr DWORD kOwnerDrawnButton = kChild | WS_TABSTOP | BS_OWNERDRAW;
constexpr DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// Numbers are right-aligned, unlike plain text.
constexpr DWORD kNumberEdit = kEdit | ES_RIGHT;
// UDS_AUTOBUDDY takes the item just before the spin as its buddy, so each spin must follow its
// edit in kItems. UDS_ALIGNRIGHT moves the spin to the edit's right edge and narrows the edit by
// the spin's width, which is what the gallery dialog test expects.
constexpr DWORD kSpin = kChild | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
// A combo box item's height is its closed face's; the open list sizes itself.
constexpr DWORD kComboBox = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// The line style and channel combos draw their own items; the other three combos use plain text.
constexpr DWORD kOwnerDrawnComboBox = kComboBox | CBS_OWNERDRAWFIXED;
// LBS_NOINTEGRALHEIGHT keeps a list box at exactly its template height rather than rounding it to
// whole rows, so its bound height matches the item rectangle.
constexpr DWORD kOwnerDrawnListBox =
    kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT;

// Rectangles are {x, y, width, height} in dialog units. Each group box encloses its controls; for
// example, the first spans y 7 to 71 and the next starts at 76. Labels and group boxes all share
// IDC_GALLERY_STATIC.
constexpr DialogItemTemplate kItems[] = {
    {IDC_GALLERY_STATIC, Button, kGroupBox, {7, 7, 156, 64}, "Кнопки"},
    {IDC_GALLERY_PUSH_BUTTON, Button, kChild | WS_TABSTOP | BS_PUSHBUTTON, {14, 19, 50, 14}, "Кнопка"},
    {IDC_GALLERY_COLOR_BUTTON, Button, kOwnerDrawnButton, {70, 19, 40, 14}, ""},
    {IDC_GALLERY_FLAT_COLOR_BUTTON, Button, kOwnerDrawnButton, {116, 19, 40, 14}, ""},
    {IDC_GALLERY_FLAT_TOGGLE_BUTTON, Button, kOwnerDrawnButton, {14, 39, 22, 22}, ""},
    {IDC_GALLERY_FLAT_RADIO_BUTTON, Button, kOwnerDrawnButton, {40, 39, 22, 22}, ""},
    {IDC_GALLERY_CHECK_BOX, Button, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, {70, 45, 86, 10}, "Флажок"},

    {IDC_GALLERY_STATIC, Button, kGroupBox, {7, 76, 156, 62}, "Поля ввода"},
    {IDC_GALLERY_STATIC, Static, kLabel, {14, 90, 44, 8}, "Текст:"},
    {IDC_GALLERY_EDIT, Edit, kEdit, {60, 88, 96, 12}, "Образец текста"},
    {IDC_GALLERY_STATIC, Static, kLabel, {14, 106, 44, 8}, "Число:"},
    {IDC_GALLERY_FR_EDIT, Edit, kNumberEdit, {60, 104, 96, 12}, "1.00"},
    {IDC_GALLERY_FR_SPIN, UpDown, kSpin, {146, 104, 10, 12}, ""},
    {IDC_GALLERY_STATIC, Static, kLabel, {14, 122, 44, 8}, "Плоское:"},
    {IDC_GALLERY_FLAT_FR_EDIT, Edit, kNumberEdit, {60, 120, 96, 12}, "0.50"},
    {IDC_GALLERY_FLAT_SPIN, UpDown, kSpin, {146, 120, 10, 12}, ""},

    {IDC_GALLERY_STATIC, Button, kGroupBox, {7, 143, 156, 87}, "Списки каналов"},
    {IDC_GALLERY_CHANNEL_LIST, ListBox, kOwnerDrawnListBox, {14, 155, 68, 68}, ""},
    {IDC_GALLERY_CL_LIST, ListBox, kOwnerDrawnListBox | LBS_EXTENDEDSEL, {88, 155, 68, 68}, ""},

    {IDC_GALLERY_STATIC, Button, kGroupBox, {170, 7, 153, 96}, "Раскрывающиеся списки"},
    {IDC_GALLERY_STATIC, Static, kLabel, {177, 20, 60, 8}, "Толщина линии:"},
    {IDC_GALLERY_LINE_WIDTH_COMBO, ComboBox, kComboBox, {240, 18, 76, 12}, ""},
    {IDC_GALLERY_STATIC, Static, kLabel, {177, 36, 60, 8}, "Тип линии:"},
    {IDC_GALLERY_LINE_STYLE_COMBO, ComboBox, kOwnerDrawnComboBox, {240, 34, 76, 12}, ""},
    {IDC_GALLERY_STATIC, Static, kLabel, {177, 52, 60, 8}, "Канал:"},
    {IDC_GALLERY_CHANNEL_COMBO, ComboBox, kOwnerDrawnComboBox, {240, 50, 76, 12}, ""},
    {IDC_GALLERY_STATIC, Static, kLabel, {177, 68, 60, 8}, "Профиль:"},
    {IDC_GALLERY_PROFILE_COMBO, ComboBox, kComboBox, {240, 66, 76, 12}, ""},
    {IDC_GALLERY_STATIC, Static, kLabel, {177, 84, 60, 8}, "Тип канала:"},
    {IDC_GALLERY_CALC_TYPE_COMBO, ComboBox, kComboBox, {240, 82, 76, 12}, ""},

    {IDC_GALLERY_STATIC, Button, kGroupBox, {170, 108, 153, 82}, "Значения каналов"},
    {IDC_GALLERY_REPORT_LIST,
     ListView,
     kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
     {177, 120, 139, 64},
     ""},
    {IDC_GALLERY_HYPERLINK, Static, kLabel | SS_NOTIFY, {177, 198, 146, 8}, "Сайт программы"},

    {IDOK, Button, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, {216, 216, 50, 14}, "OK"},
    {IDCANCEL, Button, kChild | WS_TABSTOP | BS_PUSHBUTTON, {273, 216, 50, 14}, "Отмена"},
};

} // namespace

// The 330 × 237 frame leaves 7 units of margin all round: the right column ends at 170 + 153 =
// 323, and the OK and Cancel buttons end at 216 + 14 = 230.
constexpr DialogTemplate kGalleryDialogTemplate{
    .id = IDD_CONTROL_GALLERY,
    .caption = "Образцы элементов",
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    .rect = {0, 0, 330, 237},
    .items = kItems,
};
