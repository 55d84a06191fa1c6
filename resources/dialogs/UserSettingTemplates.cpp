// Labels sit two units below the top of the control they name, so that their text lines up with the
// control's.

#include "resources/dialogs/UserSettingTemplates.h"

#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

// The pages' size, which is the frame's.
constexpr int kPageWidth = 236;
// Shared by the tree and the frame, so both columns end at 7 + 180 = 187, and the buttons start 7
// units below at 194.
constexpr int kPageHeight = 180;
// The tree ends at 7 + 98 = 105, so the frame starts 7 units to its right. It ends at 112 + 236 =
// 348, 7 units inside the dialog's width of 355.
constexpr int kFrameLeft = 112;

// Cancel ends at 293 + 55 = 348, the frame's right edge. The buttons end at 194 + 14 = 208, 7
// units above the dialog's height of 215.
constexpr DialogItemTemplate kDialogItems[] = {
    {IDC_USER_SETTING_TREE,
     TreeView,
     kChild | WS_TABSTOP | WS_BORDER | TVS_SHOWSELALWAYS,
     {7, 7, 98, kPageHeight},
     ""},
    {IDC_USER_SETTING_PAGE_FRAME,
     Static,
     kChild | SS_ETCHEDFRAME,
     {kFrameLeft, 7, kPageWidth, kPageHeight},
     ""},
    {IDC_USER_SETTING_APPLY, Button, kPushButton, {234, 194, 55, 14}, "Применить"},
    {IDC_USER_SETTING_CANCEL, Button, kPushButton, {293, 194, 55, 14}, "Отмена"},
};

// Page coordinates are the page's own. The browse button ends at 176 + 52 = 228, where the labels
// end at 8 + 220, 8 units inside the page width of 236.
constexpr DialogItemTemplate kPage1Items[] = {
    {IDC_STATIC, Static, kLabel, {8, 8, 220, 8}, "Путь к карте памяти"},
    {IDC_USER_SETTING_CARD_DRIVE, ComboBox, kComboBox, {8, 19, 120, 12}, ""},
    {IDC_STATIC, Static, kLabel, {8, 42, 220, 8}, "Путь к файлам данных и сессий"},
    {IDC_USER_SETTING_DATA_FOLDER, Edit, kTextEdit, {8, 53, 164, 12}, ""},
    {IDC_USER_SETTING_BROWSE, Button, kPushButton, {176, 52, 52, 14}, "Обзор"},
};

constexpr DialogItemTemplate kPage2Items[] = {
    {IDC_STATIC, Static, kLabel, {8, 8, 220, 8}, "При преобразовании файла данных применять профиль"},
    {IDC_USER_SETTING_PROFILE, ComboBox, kComboBox, {8, 19, 220, 12}, ""},
};

// The colour buttons stand at the right of their group, their labels at the left.
constexpr int kColorLeft = 172;
// The buttons end at 172 + 50 = 222, inside the group boxes' right edge at 6 + 224 = 230. They
// start 8 units past the labels' end at 14 + 150 = 164.
constexpr int kColorWidth = 50;

// The two group boxes only frame their controls. The last three check boxes and the grid style row
// belong to no box and sit 8 units in, like the other pages' controls.
constexpr DialogItemTemplate kPage3Items[] = {
    {IDC_STATIC, Button, kGroupBox, {6, 3, 224, 48}, "При выводе на экран"},
    {IDC_STATIC, Static, kLabel, {14, 17, 150, 8}, "Цвет фона"},
    {IDC_USER_SETTING_VIEW_COLOR, Button, kOwnerDrawnButton, {kColorLeft, 15, kColorWidth, 14}, ""},
    {IDC_STATIC, Static, kLabel, {14, 34, 150, 8}, "Цвет сетки и делений шкалы"},
    {IDC_USER_SETTING_VIEW_SCALE_COLOR, Button, kOwnerDrawnButton, {kColorLeft, 32, kColorWidth, 14}, ""},

    {IDC_STATIC, Button, kGroupBox, {6, 55, 224, 62}, "При выводе на печать"},
    {IDC_STATIC, Static, kLabel, {14, 69, 150, 8}, "Цвет фона"},
    {IDC_USER_SETTING_PRINT_COLOR, Button, kOwnerDrawnButton, {kColorLeft, 67, kColorWidth, 14}, ""},
    {IDC_STATIC, Static, kLabel, {14, 86, 150, 8}, "Цвет сетки и делений шкалы"},
    {IDC_USER_SETTING_PRINT_SCALE_COLOR, Button, kOwnerDrawnButton, {kColorLeft, 84, kColorWidth, 14}, ""},
    {IDC_USER_SETTING_BLACK_PRINT, Button, kCheckBox, {14, 101, 208, 10}, "Печать черными чернилами"},

    {IDC_USER_SETTING_REAL_VRULE,
     Button,
     kCheckBox,
     {8, 123, 220, 10},
     "Шкала значений в абсолютных единицах"},
    {IDC_USER_SETTING_DRAW_SCALE, Button, kCheckBox, {8, 137, 220, 10}, "Отображать сетку"},
    {IDC_STATIC, Static, kLabel, {8, 153, 60, 8}, "Стиль сетки"},
    {IDC_USER_SETTING_SCALE_STYLE, ComboBox, kOwnerDrawnComboBox, {72, 151, 90, 12}, ""},
    {IDC_USER_SETTING_USE_GRAPH_STYLE, Button, kCheckBox, {8, 167, 220, 10}, "Использовать стиль линии"},
};

// Builds each page template at compile time with no caption and the kPage style, whose lack of
// WS_VISIBLE makes a page start hidden. All pages get one size, so changing kPageWidth or
// kPageHeight resizes the frame and every page together.
constexpr DialogTemplate PageTemplate(int id, std::span<const DialogItemTemplate> items) {
    return {.id = id, .caption = "", .style = kPage, .rect = {0, 0, kPageWidth, kPageHeight}, .items = items};
}

} // namespace

constexpr DialogTemplate kUserSettingDialogTemplate{
    .id = IDD_USER_SETTING_DIALOG,
    .caption = "Настройки пользователя",
    .style = kDialog,
    .rect = {0, 0, 355, 215},
    .items = kDialogItems,
};

// The three pages differ only in id and item table.
constexpr DialogTemplate kUserSettingPage1Template = PageTemplate(IDD_USER_SETTING_PAGE1, kPage1Items);
constexpr DialogTemplate kUserSettingPage2Template = PageTemplate(IDD_USER_SETTING_PAGE2, kPage2Items);
constexpr DialogTemplate kUserSettingPage3Template = PageTemplate(IDD_USER_SETTING_PAGE3, kPage3Items);
