// Every bar is one row: icon buttons 14 x 12 units one unit apart (12 x 12 in the status bar), groups four
// apart, and the combo boxes, edits and labels of a row centred on the buttons' middle.

#include "resources/dialogs/BarTemplates.h"

#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

constexpr DWORD kBar = WS_CHILD | WS_VISIBLE | DS_SETFONT;
constexpr DWORD kShownEdit = kChild | WS_BORDER | ES_AUTOHSCROLL | WS_DISABLED;

constexpr int kTop = 1;
constexpr int kButtonWidth = 14;
constexpr int kButtonHeight = 12;
constexpr int kBarHeight = kButtonHeight + 2 * kTop;
// Labels and edits are shorter than the buttons.
constexpr int kTextTop = kTop + 2;
constexpr int kEditTop = kTop;
constexpr int kEditHeight = kButtonHeight;

constexpr DialogItemTemplate IconButton(int id, int x) {
    return {id, Button, kOwnerDrawnButton, {x, kTop, kButtonWidth, kButtonHeight}, ""};
}

// The status bar's buttons are a little narrower, so that the whole bar fits a window 1,000 pixels wide.
constexpr DialogItemTemplate SmallIconButton(int id, int x) {
    return {id, Button, kOwnerDrawnButton, {x, kTop, kButtonWidth - 2, kButtonHeight}, ""};
}

// The buttons in their order on the bar, with a wider gap before each new group of commands.
constexpr DialogItemTemplate kToolBar1Items[] = {
    IconButton(IDC_TB_FILE_CONVERT, 1),
    IconButton(IDC_TB_FILE_QUICK_CONVERT, 16),
    IconButton(IDC_TB_FILE_OPEN, 34),
    IconButton(IDC_TB_FILE_SAVE, 49),
    IconButton(IDC_TB_FORMAT_CARD, 67),
    IconButton(IDC_TB_SESSION_INFO, 85),
    IconButton(IDC_TB_CENTER_ACTIVE_CHANNEL, 103),
    IconButton(IDC_TB_CENTER_ALL_CHANNELS, 118),
    IconButton(IDC_TB_AUTOSCALE, 133),
    IconButton(IDC_TB_CHANNEL_PROPERTIES, 151),
    IconButton(IDC_TB_PROFILES, 169),
    IconButton(IDC_TB_MODULES, 184),
    IconButton(IDC_TB_USER_SETTINGS, 199),
    IconButton(IDC_TB_CALC_CHANNELS, 217),
};

constexpr DialogItemTemplate kToolBar2Items[] = {
    IconButton(IDC_TB_PERCENT_RULER, 1),
    IconButton(IDC_TB_HIDE_ANALOG, 19),
    IconButton(IDC_TB_HIDE_DIGITAL, 34),
};

constexpr DialogItemTemplate kToolBar3Items[] = {
    {IDC_TB_ACTIVE_CHANNEL, ComboBox, kOwnerDrawnComboBox, {1, kEditTop, 96, kEditHeight}, ""},
    {IDC_TB_LINE_WIDTH, ComboBox, kComboBox, {100, kEditTop, 30, kEditHeight}, ""},
    {IDC_TB_LINE_STYLE, ComboBox, kOwnerDrawnComboBox, {133, kEditTop, 46, kEditHeight}, ""},
    {IDC_TB_CHANNEL_COLOR, Button, kOwnerDrawnButton, {182, kTop, 26, kButtonHeight}, ""},
    {IDC_TB_CHANNEL_SCALE,
     Edit,
     kChild | WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT,
     {211, kEditTop, 40, kEditHeight},
     ""},
    {IDC_TB_CHANNEL_SCALE_SPIN, UpDown, kSpin, {251, kEditTop, 9, kEditHeight}, ""},
    IconButton(IDC_TB_CHANNEL_VISIBLE, 263),
};

// The status text and its progress, the mouse modes, the measured interval, then the navigation buttons:
// start, rewind back, previous screen, next screen, rewind forward, end, previous and next label.
constexpr DialogItemTemplate kStatusBarItems[] = {
    {IDC_SB_STATUS_TEXT, Edit, kShownEdit, {1, kEditTop, 76, kEditHeight}, ""},
    {IDC_SB_PROGRESS, ProgressBar, kChild | WS_BORDER, {80, kTop + 2, 36, kButtonHeight - 4}, ""},
    SmallIconButton(IDC_SB_MODE_SELECT, 120),
    SmallIconButton(IDC_SB_MODE_SELECT + 1, 133),
    SmallIconButton(IDC_SB_MODE_SELECT + 2, 146),
    SmallIconButton(IDC_SB_MODE_SELECT + 3, 159),
    SmallIconButton(IDC_SB_MODE_MEASURE, 172),
    {IDC_STATIC, Static, kLabel, {188, kTextTop, 108, 8}, "Период, час:мин:сек:мс:мкс"},
    {IDC_SB_PERIOD, Edit, kShownEdit | ES_CENTER, {297, kEditTop, 68, kEditHeight}, ""},
    {IDC_STATIC, Static, kLabel, {369, kTextTop, 44, 8}, "Частота, Гц"},
    {IDC_SB_FREQUENCY, Edit, kShownEdit | ES_CENTER, {414, kEditTop, 36, kEditHeight}, ""},
    SmallIconButton(IDC_SB_GO_HOME, 454),
    SmallIconButton(IDC_SB_SCROLL_BACK, 467),
    SmallIconButton(IDC_SB_PAGE_LEFT, 480),
    SmallIconButton(IDC_SB_PAGE_RIGHT, 493),
    SmallIconButton(IDC_SB_SCROLL_FORWARD, 506),
    SmallIconButton(IDC_SB_GO_END, 519),
    SmallIconButton(IDC_SB_PREV_LABEL, 535),
    SmallIconButton(IDC_SB_NEXT_LABEL, 548),
};

} // namespace

constexpr DialogTemplate kToolBar1Template{.id = IDD_TOOL_BAR1,
                                           .caption = "",
                                           .style = kBar,
                                           .rect = {0, 0, 232, kBarHeight},
                                           .items = kToolBar1Items};

constexpr DialogTemplate kToolBar2Template{.id = IDD_TOOL_BAR2,
                                           .caption = "",
                                           .style = kBar,
                                           .rect = {0, 0, 49, kBarHeight},
                                           .items = kToolBar2Items};

constexpr DialogTemplate kToolBar3Template{.id = IDD_TOOL_BAR3,
                                           .caption = "",
                                           .style = kBar,
                                           .rect = {0, 0, 278, kBarHeight},
                                           .items = kToolBar3Items};

constexpr DialogTemplate kStatusBarTemplate{.id = IDD_STATUS_BAR,
                                            .caption = "",
                                            .style = kBar,
                                            .rect = {0, 0, 562, kBarHeight},
                                            .items = kStatusBarItems};
