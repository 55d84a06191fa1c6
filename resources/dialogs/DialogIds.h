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

// The active channel chooser: the channels under a click on the main graph, to choose one from.
inline constexpr int IDD_SELECT_ACTIVE_CHANNEL_DIALOG = 5110;
inline constexpr int IDC_ACTIVE_CHANNEL_LIST = 2701;
