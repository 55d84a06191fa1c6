#pragma once

// The private messages through which the document, the views, the keyboard handler, the bars and the tool
// windows tell the main frame what happened. All are sent synchronously to the main window on the GUI thread
// and answered 0; a pointer in wParam or lParam is valid only during the call.

#include "platform/core/Types.h"

// wParam: the mouse mode.
inline constexpr UINT UM_SET_MOUSE_MODE = WM_USER + 501;
// lParam: the document.
inline constexpr UINT UM_SESSION_ATTACHED = WM_USER + 701;
inline constexpr UINT UM_CHANNELS_CHANGED = WM_USER + 702;
// lParam: the sample index under the cursor, 64-bit (a long session has more than 2^31 samples).
inline constexpr UINT UM_CURSOR_POSITION = WM_USER + 703;

// Tool bar 1, one per button: the frame sends itself the matching menu command.
inline constexpr UINT UM_TB_FILE_CONVERT = WM_USER + 901;
inline constexpr UINT UM_TB_FILE_QUICK_CONVERT = WM_USER + 902;
inline constexpr UINT UM_TB_FILE_OPEN = WM_USER + 903;
inline constexpr UINT UM_TB_FILE_SAVE = WM_USER + 904;
inline constexpr UINT UM_TB_FORMAT_CARD = WM_USER + 905;
inline constexpr UINT UM_TB_SESSION_INFO = WM_USER + 906;
inline constexpr UINT UM_TB_CENTER_ACTIVE_CHANNEL = WM_USER + 907;
inline constexpr UINT UM_TB_CENTER_ALL_CHANNELS = WM_USER + 908;
inline constexpr UINT UM_TB_AUTOSCALE = WM_USER + 909;
inline constexpr UINT UM_TB_CHANNEL_PROPERTIES = WM_USER + 910;
inline constexpr UINT UM_TB_PROFILES = WM_USER + 911;
inline constexpr UINT UM_TB_MODULES = WM_USER + 912;
inline constexpr UINT UM_TB_USER_SETTINGS = WM_USER + 913;
inline constexpr UINT UM_TB_CALC_CHANNELS = WM_USER + 914;

inline constexpr UINT UM_CONTEXT_HELP = WM_USER + 1101;

// Tool bar 2. wParam: the button state, or the visible flag.
inline constexpr UINT UM_SET_VALUE_RULER_MODE = WM_USER + 1301;
inline constexpr UINT UM_SHOW_ANALOG_CHANNELS = WM_USER + 1302;
inline constexpr UINT UM_SHOW_DIGITAL_CHANNELS = WM_USER + 1303;

// The active channel, from the tool windows and tool bar 3. Pointers (to an int channel number, or to a
// double) are ignored when null.
inline constexpr UINT UM_SET_ACTIVE_CHANNEL = WM_USER + 1501;   // wParam: int*
inline constexpr UINT UM_SET_LINE_WIDTH = WM_USER + 1502;       // wParam: width
inline constexpr UINT UM_SET_LINE_STYLE = WM_USER + 1503;       // wParam: pen style
inline constexpr UINT UM_SET_CHANNEL_COLOR = WM_USER + 1504;    // wParam: COLORREF
inline constexpr UINT UM_SET_CHANNEL_SCALE = WM_USER + 1505;    // lParam: double* KY
inline constexpr UINT UM_SET_CHANNEL_POSITION = WM_USER + 1506; // lParam: double* KSeek
inline constexpr UINT UM_SET_CHANNEL_VISIBLE = WM_USER + 1507;  // wParam: visible flag
inline constexpr UINT UM_SET_CHANNEL_NOMINAL = WM_USER + 1508;  // lParam: double* nominal

// The status bar.
inline constexpr UINT UM_STATUSBAR_TEXT = WM_USER + 1701;           // lParam: const char* (UTF-8), copied
inline constexpr UINT UM_STATUSBAR_PROGRESS_RANGE = WM_USER + 1702; // wParam: upper bound
inline constexpr UINT UM_STATUSBAR_PROGRESS_POS = WM_USER + 1703;   // wParam: position
inline constexpr UINT UM_STATUSBAR_MOUSE_MODE = WM_USER + 1704;     // wParam: mouse mode 1..5
// lParam: the measured interval in microseconds, 64-bit (more than 36 minutes does not fit 32 bits).
inline constexpr UINT UM_STATUSBAR_SHOW_MEASURE = WM_USER + 1705;
inline constexpr UINT UM_STATUSBAR_CLEAR_MEASURE = WM_USER + 1706;

// Navigation from the status bar.
inline constexpr UINT UM_GO_HOME = WM_USER + 1911;
inline constexpr UINT UM_PAGE_LEFT = WM_USER + 1912;
inline constexpr UINT UM_PAGE_RIGHT = WM_USER + 1913;
inline constexpr UINT UM_GO_END = WM_USER + 1914;
inline constexpr UINT UM_SCROLL_BACK = WM_USER + 1915;
inline constexpr UINT UM_SCROLL_FORWARD = WM_USER + 1916;
inline constexpr UINT UM_PREV_LABEL = WM_USER + 2101;
inline constexpr UINT UM_NEXT_LABEL = WM_USER + 2102;

inline constexpr UINT UM_UPDATE_TITLE = WM_USER + 2301;
