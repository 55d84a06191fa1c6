#pragma once

// The ids of the program's dialog templates and of their controls, which the templates and the dialogs
// built on them share.

// Labels, which nothing addresses.
inline constexpr int IDC_STATIC = -1;

// The conversion dialog: turning the sessions of a card file into session files.
inline constexpr int IDD_CONVERT_FILE_DIALOG = 501;
inline constexpr int IDC_CONVERT_OPEN_FILE = 2101;
inline constexpr int IDC_CONVERT_START = 2102;
inline constexpr int IDC_CONVERT_PROFILES = 2103;
inline constexpr int IDC_CONVERT_BROWSE_OUTPUT = 2104;
inline constexpr int IDC_CONVERT_OUTPUT_FOLDER = 2105;
inline constexpr int IDC_CONVERT_CLOSE = 2106;
inline constexpr int IDC_CONVERT_TO_TEXT = 2201;
inline constexpr int IDC_CONVERT_OPEN_LAST = 2202;
inline constexpr int IDC_CONVERT_PROFILE = 2301;
inline constexpr int IDC_CONVERT_OUTPUT_NAME = 2401;
inline constexpr int IDC_CONVERT_STATUS = 2402;
inline constexpr int IDC_CONVERT_SESSIONS = 2701;
inline constexpr int IDC_CONVERT_DESCRIPTION = 2702;
inline constexpr int IDC_CONVERT_SESSION_PROGRESS = 2802;
inline constexpr int IDC_CONVERT_TOTAL_PROGRESS = 2803;
// The session list's popup menu.
inline constexpr int ID_CONVERT_SELECT_ALL = 3001;
inline constexpr int ID_CONVERT_CLEAR_SELECTION = 3002;

// "Форматирование карты памяти": formatting a memory card and creating its data file, and ejecting it.
inline constexpr int IDD_MMC_FORMAT_DIALOG = 506;
inline constexpr int IDC_FORMAT_START = 2101;
inline constexpr int IDC_FORMAT_CLOSE = 2102;
inline constexpr int IDC_FORMAT_EJECT = 2103;
inline constexpr int IDC_FORMAT_REFRESH = 2104;
inline constexpr int IDC_FORMAT_BAT_ENABLE = 2202;
inline constexpr int IDC_FORMAT_EXT_ENABLE = 2203;
inline constexpr int IDC_FORMAT_FILE_SIZE = 2401;
inline constexpr int IDC_FORMAT_BAT_SIZE = 2402;
inline constexpr int IDC_FORMAT_EXT_SIZE = 2403;
inline constexpr int IDC_FORMAT_DAT_SIZE = 2404;
inline constexpr int IDC_FORMAT_DRIVES = 2701;
inline constexpr int IDC_FORMAT_LOG = 2702;
inline constexpr int IDC_FORMAT_PROGRESS = 2802;
inline constexpr int IDC_FORMAT_SESSIONS_100 = 2901;
inline constexpr int IDC_FORMAT_SESSIONS_500 = 2902;
inline constexpr int IDC_FORMAT_SESSIONS_1000 = 2903;
inline constexpr int IDC_FORMAT_FILE_SIZE_SPIN = 3201;
inline constexpr int IDC_FORMAT_BAT_SIZE_SPIN = 3202;
inline constexpr int IDC_FORMAT_EXT_SIZE_SPIN = 3203;

// The label dialogs: editing, going to and deleting the labels of the open session.
inline constexpr int IDD_LABEL_SETTING_DIALOG = 508;
inline constexpr int IDD_GO_TO_LABEL_DIALOG = 509;
inline constexpr int IDD_DEL_LABEL_DIALOG = 510;
// The label list of all three.
inline constexpr int IDC_LABEL_LIST = 2701;
// The delete and go-to dialogs: the action and the close button.
inline constexpr int IDC_LABEL_ACTION = 2101;
inline constexpr int IDC_LABEL_CLOSE = 2102;
// The properties dialog.
inline constexpr int IDC_LABEL_SELECT_ALL_LABELS = 2101;
inline constexpr int IDC_LABEL_CLEAR_LABELS = 2102;
inline constexpr int IDC_LABEL_COLOR = 2103;
inline constexpr int IDC_LABEL_SELECT_ALL_CHANNELS = 2104;
inline constexpr int IDC_LABEL_CLEAR_CHANNELS = 2105;
inline constexpr int IDC_LABEL_APPLY = 2106;
inline constexpr int IDC_LABEL_CANCEL = 2107;
inline constexpr int IDC_LABEL_NAME = 2401;
inline constexpr int IDC_LABEL_ANALOG_CHANNELS = 2702;
inline constexpr int IDC_LABEL_DIGITAL_CHANNELS = 2703;
// The properties dialog's popup menus: the label list, the analog and the digital channels.
inline constexpr int ID_LABEL_SELECT_ALL_LABELS = 4001;
inline constexpr int ID_LABEL_CLEAR_LABELS = 4002;
inline constexpr int ID_LABEL_SELECT_ALL_ANALOG = 4003;
inline constexpr int ID_LABEL_CLEAR_ANALOG = 4004;
inline constexpr int ID_LABEL_SELECT_ALL_DIGITAL = 4005;
inline constexpr int ID_LABEL_CLEAR_DIGITAL = 4006;

// "Настройки печати": the printer and its orientation, and the print options panel added below them when the
// document's options are offered.
inline constexpr int IDD_PRINT_SETUP_DIALOG = 1538;
inline constexpr int IDC_PRINT_SETUP_PRINTER = 1136;
inline constexpr int IDC_PRINT_SETUP_PORTRAIT = 1056;
inline constexpr int IDC_PRINT_SETUP_LANDSCAPE = 1057;
// The panel's controls, made by the dialog.
inline constexpr int IDC_PRINT_CAPTION = 101;
inline constexpr int IDC_PRINT_DEFINE_CAPTION = 102;
inline constexpr int IDC_PRINT_INFO = 103;
inline constexpr int IDC_PRINT_DEFINE_INFO = 104;
inline constexpr int IDC_PRINT_LEGEND = 105;
inline constexpr int IDC_PRINT_DEFINE_LEGEND = 106;
inline constexpr int IDC_PRINT_BLACK = 107;

// The print options' editors: a text of the page (caption or information) and the legend's channels.
inline constexpr int IDD_DEFINE_PRINT_CAPTION_DIALOG = 502;
inline constexpr int IDC_PRINT_TEXT_APPLY = 2101;
inline constexpr int IDC_PRINT_TEXT_CANCEL = 2102;
inline constexpr int IDC_PRINT_TEXT = 2401;
inline constexpr int IDD_DEFINE_PRINT_LEGEND_DIALOG = 503;
inline constexpr int IDC_LEGEND_SELECT_ALL = 2101;
inline constexpr int IDC_LEGEND_CLEAR_ALL = 2102;
inline constexpr int IDC_LEGEND_APPLY = 2103;
inline constexpr int IDC_LEGEND_CANCEL = 2104;
inline constexpr int IDC_LEGEND_ANALOG = 2701;
inline constexpr int IDC_LEGEND_DIGITAL = 2702;
// The lists' popup menus.
inline constexpr int ID_LEGEND_SELECT_ALL_ANALOG = 4001;
inline constexpr int ID_LEGEND_CLEAR_ANALOG = 4002;
inline constexpr int ID_LEGEND_SELECT_ALL_DIGITAL = 4003;
inline constexpr int ID_LEGEND_CLEAR_DIGITAL = 4004;

// "Управление профилем": the channel profiles of the profile database.
inline constexpr int IDD_PROFILE_DIALOG = 514;
inline constexpr int IDC_PROFILE_CREATE = 2101;
inline constexpr int IDC_PROFILE_DELETE = 2102;
inline constexpr int IDC_PROFILE_PROPERTIES = 2103;
inline constexpr int IDC_PROFILE_COPY = 2104;
inline constexpr int IDC_PROFILE_CLOSE = 2105;
inline constexpr int IDC_PROFILE_LIST = 2701;

// "Управление модулями": the input modules of the profile database, with the two dialogs that edit one.
inline constexpr int IDD_MODULE_DIALOG = 518;
inline constexpr int IDD_ADD_MODULE_DIALOG = 519;
inline constexpr int IDD_CONFIG_MODULE_DIALOG = 520;
inline constexpr int IDC_MODULE_ADD = 2101;
inline constexpr int IDC_MODULE_DELETE = 2102;
inline constexpr int IDC_MODULE_PROPERTIES = 2103;
inline constexpr int IDC_MODULE_CLOSE = 2104;
inline constexpr int IDC_MODULE_LIST = 2701;
// The add and properties dialogs.
inline constexpr int IDC_MODULE_APPLY = 2101;
inline constexpr int IDC_MODULE_CANCEL = 2102;
inline constexpr int IDC_MODULE_NAME = 2401;
inline constexpr int IDC_MODULE_COEFFICIENT = 2402;
inline constexpr int IDC_MODULE_COEFFICIENT_SPIN = 3201;

// The multi-selection channel pages: the profile sheet's analog, digital and common pages, and the channel
// sheet's analog and digital pages for the open session. The channel pages share their controls' ids.
inline constexpr int IDD_CHANNEL_SETTING_PAGE1 = 512;
inline constexpr int IDD_CHANNEL_SETTING_PAGE2 = 513;
inline constexpr int IDD_PROFILE_SETTING_PAGE1 = 515;
inline constexpr int IDD_PROFILE_SETTING_PAGE2 = 516;
inline constexpr int IDD_PROFILE_SETTING_PAGE3 = 517;
inline constexpr int IDC_CHANNEL_PAGE_COLOR = 2101;
inline constexpr int IDC_CHANNEL_PAGE_VISIBLE = 2201;
inline constexpr int IDC_CHANNEL_PAGE_LINE_WIDTH = 2301;
inline constexpr int IDC_CHANNEL_PAGE_LINE_STYLE = 2302;
inline constexpr int IDC_CHANNEL_PAGE_MODULE = 2303;
inline constexpr int IDC_CHANNEL_PAGE_KY = 2401;
inline constexpr int IDC_CHANNEL_PAGE_KSEEK = 2402;
inline constexpr int IDC_CHANNEL_PAGE_NAME = 2403;
inline constexpr int IDC_CHANNEL_PAGE_UNIT = 2404;
inline constexpr int IDC_CHANNEL_PAGE_LIST = 2701;
inline constexpr int IDC_CHANNEL_PAGE_KY_SPIN = 3201;
inline constexpr int IDC_CHANNEL_PAGE_KSEEK_SPIN = 3202;
// The profile's analog page: the sensor and the nominal value.
inline constexpr int IDC_PROFILE_PAGE_SENSOR_IN = 2405;
inline constexpr int IDC_PROFILE_PAGE_SENSOR_OUT = 2406;
inline constexpr int IDC_PROFILE_PAGE_SENSOR_ZERO = 2407;
inline constexpr int IDC_PROFILE_PAGE_NOMINAL = 2408;
inline constexpr int IDC_PROFILE_PAGE_SENSOR_OUT_SPIN = 3204;
inline constexpr int IDC_PROFILE_PAGE_SENSOR_IN_SPIN = 3206;
inline constexpr int IDC_PROFILE_PAGE_SENSOR_ZERO_SPIN = 3207;
inline constexpr int IDC_PROFILE_PAGE_NOMINAL_SPIN = 3208;
// The session's analog page: the nominal value.
inline constexpr int IDC_SESSION_PAGE_NOMINAL = 2405;
inline constexpr int IDC_SESSION_PAGE_NOMINAL_SPIN = 3206;
// The profile's common page.
inline constexpr int IDC_PROFILE_COMMON_NAME = 2401;
inline constexpr int IDC_PROFILE_COMMON_KADC = 2402;
inline constexpr int IDC_PROFILE_COMMON_KDIGITAL = 2403;
inline constexpr int IDC_PROFILE_COMMON_KADC_SPIN = 3202;
inline constexpr int IDC_PROFILE_COMMON_KDIGITAL_SPIN = 3203;
// The channel list's popup menu.
inline constexpr int ID_CHANNEL_PAGE_SELECT_ALL = 3001;
inline constexpr int ID_CHANNEL_PAGE_CLEAR_SELECTION = 3002;

// The active channel chooser: the channels under a click on the main graph, to choose one from.
inline constexpr int IDD_SELECT_ACTIVE_CHANNEL_DIALOG = 5110;
inline constexpr int IDC_ACTIVE_CHANNEL_LIST = 2701;

// "Вычисляемые каналы": the calculated channels of the open session, and writing them as a new session.
inline constexpr int IDD_CALC_CHANNEL_DIALOG = 525;
inline constexpr int IDC_CALC_ADD = 2101;
inline constexpr int IDC_CALC_COPY = 2102;
inline constexpr int IDC_CALC_DELETE = 2103;
inline constexpr int IDC_CALC_PROPERTIES = 2104;
inline constexpr int IDC_CALC_BROWSE_SESSION = 2105;
inline constexpr int IDC_CALC_SAVE_SESSION = 2106;
inline constexpr int IDC_CALC_CLOSE = 2108;
inline constexpr int IDC_CALC_OPEN_SESSION = 2201;
inline constexpr int IDC_CALC_FRAGMENT = 2202;
inline constexpr int IDC_CALC_SESSION_PATH = 2401;
inline constexpr int IDC_CALC_STATUS = 2402;
inline constexpr int IDC_CALC_CHANNEL_LIST = 2701;
inline constexpr int IDC_CALC_PROGRESS = 2802;

// "Свойства вычисляемого канала": one calculated channel, with the page of its type and a preview.
inline constexpr int IDD_CALC_CHANNEL_SHEET = 526;
inline constexpr int IDC_CALC_SHEET_COLOR = 2101;
inline constexpr int IDC_CALC_SHEET_APPLY = 2102;
inline constexpr int IDC_CALC_SHEET_CANCEL = 2103;
inline constexpr int IDC_CALC_SHEET_TYPE = 2301;
inline constexpr int IDC_CALC_SHEET_SOURCE = 2302;
inline constexpr int IDC_CALC_SHEET_LINE_WIDTH = 2303;
inline constexpr int IDC_CALC_SHEET_LINE_STYLE = 2304;
inline constexpr int IDC_CALC_SHEET_NAME = 2401;
inline constexpr int IDC_CALC_SHEET_UNIT = 2402;
inline constexpr int IDC_CALC_SHEET_PREVIEW = 2502;
inline constexpr int IDC_CALC_SHEET_PAGE_FRAME = 2503;
// Says when the preview's results lie beyond what their codes hold.
inline constexpr int IDC_CALC_SHEET_CLIPPED = 2504;

// The pages of the sheet, one per channel type: 528 + type for the types 0 to 12, 541 for any other code;
// 527 is the empty page they share the size of.
inline constexpr int IDD_CALC_CHANNEL_PAGE = 527;
inline constexpr int IDD_CALC_CHANNEL_FIRST_TYPE_PAGE = 528;
inline constexpr int IDD_CALC_CHANNEL_UNKNOWN_PAGE = 541;
inline constexpr int IDC_CALC_PAGE_CHANNEL1 = 2301;
inline constexpr int IDC_CALC_PAGE_CHANNEL2 = 2302;
inline constexpr int IDC_CALC_PAGE_NUMBER1 = 2401;
inline constexpr int IDC_CALC_PAGE_NUMBER2 = 2402;
inline constexpr int IDC_CALC_PAGE_NUMBER3 = 2403;
inline constexpr int IDC_CALC_PAGE_NUMBER4 = 2404;
inline constexpr int IDC_CALC_PAGE_SPIN1 = 3201;
inline constexpr int IDC_CALC_PAGE_SPIN2 = 3202;
inline constexpr int IDC_CALC_PAGE_SPIN3 = 3203;
// The fourth number's spin (the three-operand sum's nominal) skips 3204.
inline constexpr int IDC_CALC_PAGE_SPIN4 = 3205;
// The value of one result code, on the page of every type with a scale of its own.
inline constexpr int IDC_CALC_PAGE_GAIN = 2406;
inline constexpr int IDC_CALC_PAGE_GAIN_SPIN = 3206;

// The two export dialogs, "Экспорт данных сессии в текстовый файл" and "... в графический файл", share their
// controls: the preview of the session, the file written, the range exported, and the export with its
// progress.
inline constexpr int IDD_TXT_EXPORT_DIALOG = 504;
inline constexpr int IDD_GEXPORT_DIALOG = 505;
inline constexpr int IDC_SESSION_EXPORT_BROWSE = 2101;
inline constexpr int IDC_SESSION_EXPORT_START = 2102;
inline constexpr int IDC_SESSION_EXPORT_CLOSE = 2103;
inline constexpr int IDC_SESSION_EXPORT_STATUS = 2401;
inline constexpr int IDC_SESSION_EXPORT_PATH = 2402;
inline constexpr int IDC_SESSION_EXPORT_PREVIEW = 2502;
inline constexpr int IDC_SESSION_EXPORT_PROGRESS = 2802;
inline constexpr int IDC_SESSION_EXPORT_WHOLE = 2901;
inline constexpr int IDC_SESSION_EXPORT_FRAGMENT = 2902;

// The main window's bars: tool bar 1 (the commands), tool bar 2 (what the graph shows), tool bar 3 (the
// active channel) and the status bar.
inline constexpr int IDD_TOOL_BAR1 = 401;
inline constexpr int IDD_TOOL_BAR3 = 403;
inline constexpr int IDD_TOOL_BAR2 = 406;
inline constexpr int IDD_STATUS_BAR = 407;
// Tool bar 1, in the order of the commands' messages.
inline constexpr int IDC_TB_FILE_CONVERT = 2101;
inline constexpr int IDC_TB_FILE_OPEN = 2102;
inline constexpr int IDC_TB_FILE_SAVE = 2103;
inline constexpr int IDC_TB_FORMAT_CARD = 2104;
inline constexpr int IDC_TB_SESSION_INFO = 2105;
inline constexpr int IDC_TB_CENTER_ACTIVE_CHANNEL = 2106;
inline constexpr int IDC_TB_CENTER_ALL_CHANNELS = 2107;
inline constexpr int IDC_TB_AUTOSCALE = 2108;
inline constexpr int IDC_TB_CHANNEL_PROPERTIES = 2109;
inline constexpr int IDC_TB_PROFILES = 2110;
inline constexpr int IDC_TB_MODULES = 2111;
inline constexpr int IDC_TB_USER_SETTINGS = 2112;
inline constexpr int IDC_TB_CALC_CHANNELS = 2113;
inline constexpr int IDC_TB_FILE_QUICK_CONVERT = 2114;
// Tool bar 2.
inline constexpr int IDC_TB_PERCENT_RULER = 2101;
inline constexpr int IDC_TB_HIDE_ANALOG = 2102;
inline constexpr int IDC_TB_HIDE_DIGITAL = 2103;
// Tool bar 3.
inline constexpr int IDC_TB_CHANNEL_COLOR = 2101;
inline constexpr int IDC_TB_CHANNEL_VISIBLE = 2102;
inline constexpr int IDC_TB_ACTIVE_CHANNEL = 2301;
inline constexpr int IDC_TB_LINE_WIDTH = 2302;
inline constexpr int IDC_TB_LINE_STYLE = 2303;
inline constexpr int IDC_TB_CHANNEL_SCALE = 2401;
inline constexpr int IDC_TB_CHANNEL_SCALE_SPIN = 3201;
// The status bar: the mode buttons are 2100 + the mouse mode.
inline constexpr int IDC_SB_MODE_SELECT = 2101;
inline constexpr int IDC_SB_MODE_MEASURE = 2105;
inline constexpr int IDC_SB_GO_HOME = 2106;
inline constexpr int IDC_SB_PAGE_LEFT = 2107;
inline constexpr int IDC_SB_PAGE_RIGHT = 2108;
inline constexpr int IDC_SB_GO_END = 2109;
inline constexpr int IDC_SB_SCROLL_BACK = 2110;
inline constexpr int IDC_SB_SCROLL_FORWARD = 2111;
inline constexpr int IDC_SB_PREV_LABEL = 2112;
inline constexpr int IDC_SB_NEXT_LABEL = 2113;
inline constexpr int IDC_SB_STATUS_TEXT = 2401;
inline constexpr int IDC_SB_PERIOD = 2402;
inline constexpr int IDC_SB_FREQUENCY = 2403;
inline constexpr int IDC_SB_PROGRESS = 2801;

// The channel tool windows over the main window: the active channel's properties and the values of every
// analog and digital channel under the cursor.
inline constexpr int IDD_ANALOG_VALUES_WINDOW = 408;
inline constexpr int IDD_DIGITAL_VALUES_WINDOW = 409;
inline constexpr int IDD_ACTIVE_CHANNEL_WINDOW = 410;
// The value list of both values windows.
inline constexpr int IDC_CHANNEL_VALUE_LIST = 2701;
// The active channel window.
inline constexpr int IDC_ACTIVE_CHANNEL_COLOR = 2101;
inline constexpr int IDC_ACTIVE_CHANNEL_VISIBLE = 2102;
inline constexpr int IDC_ACTIVE_CHANNEL_CHOICE = 2301;
inline constexpr int IDC_ACTIVE_CHANNEL_LINE_WIDTH = 2302;
inline constexpr int IDC_ACTIVE_CHANNEL_LINE_STYLE = 2303;
inline constexpr int IDC_ACTIVE_CHANNEL_SCALE = 2401;
inline constexpr int IDC_ACTIVE_CHANNEL_POSITION = 2402;
inline constexpr int IDC_ACTIVE_CHANNEL_NOMINAL = 2403;
inline constexpr int IDC_ACTIVE_CHANNEL_SCALE_SPIN = 3201;
inline constexpr int IDC_ACTIVE_CHANNEL_POSITION_SPIN = 3202;
inline constexpr int IDC_ACTIVE_CHANNEL_NOMINAL_SPIN = 3203;

// "Описание сессии": the summary record of the open session as a table.
inline constexpr int IDD_SESSION_INFO_DIALOG = 507;
inline constexpr int IDC_SESSION_INFO_CLOSE = 2101;
inline constexpr int IDC_SESSION_INFO_LIST = 2701;

// "Настройки пользователя": the tree of pages, the frame the pages are placed on, and the three pages
// (paths, profile, interface).
inline constexpr int IDD_USER_SETTING_DIALOG = 521;
inline constexpr int IDD_USER_SETTING_PAGE1 = 522;
inline constexpr int IDD_USER_SETTING_PAGE2 = 523;
inline constexpr int IDD_USER_SETTING_PAGE3 = 524;
inline constexpr int IDC_USER_SETTING_APPLY = 2101;
inline constexpr int IDC_USER_SETTING_CANCEL = 2102;
inline constexpr int IDC_USER_SETTING_PAGE_FRAME = 2502;
inline constexpr int IDC_USER_SETTING_TREE = 3401;
// Page 1.
inline constexpr int IDC_USER_SETTING_BROWSE = 2101;
inline constexpr int IDC_USER_SETTING_CARD_DRIVE = 2301;
inline constexpr int IDC_USER_SETTING_DATA_FOLDER = 2401;
// Page 2.
inline constexpr int IDC_USER_SETTING_PROFILE = 2301;
// Page 3.
inline constexpr int IDC_USER_SETTING_VIEW_COLOR = 2101;
inline constexpr int IDC_USER_SETTING_VIEW_SCALE_COLOR = 2102;
inline constexpr int IDC_USER_SETTING_PRINT_COLOR = 2103;
inline constexpr int IDC_USER_SETTING_PRINT_SCALE_COLOR = 2104;
inline constexpr int IDC_USER_SETTING_BLACK_PRINT = 2201;
inline constexpr int IDC_USER_SETTING_REAL_VRULE = 2202;
inline constexpr int IDC_USER_SETTING_DRAW_SCALE = 2203;
inline constexpr int IDC_USER_SETTING_USE_GRAPH_STYLE = 2204;
inline constexpr int IDC_USER_SETTING_SCALE_STYLE = 2301;

// "О программе": the program's icon, its name and version, the web address and the close button.
inline constexpr int IDD_ABOUT_DIALOG = 542;
inline constexpr int IDC_ABOUT_CLOSE = 2101;
inline constexpr int IDC_ABOUT_LINK = 2601;
