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
