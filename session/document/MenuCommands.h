/*
 * Command numbers of the viewer's menus and tool-bar buttons, grouped under the menu that holds
 * them. Вид, Настройки and Помощь each number their commands consecutively from their own
 * thousand: 33001, 34001 and 35001. A new command needs a number no other command uses, since two
 * commands sharing one could not be told apart.
 */
#pragma once

// The command numbers of the viewer's menu and tool-bar buttons.

#include "platform/core/Types.h"

// "Файл"
inline constexpr UINT ID_FILE_CONVERT = 32001;
inline constexpr UINT ID_FILE_QUICK_CONVERT = 32002;
// Open, close, save and print take numbers in the 5760x range, apart from the 3200x run of Файл's
// other commands.
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
inline constexpr UINT ID_EXPORT_TEXT = 32003;
inline constexpr UINT ID_EXPORT_PICTURE = 32004;
inline constexpr UINT ID_FILE_PRINT_SETUP = 57606;
inline constexpr UINT ID_FILE_PRINT = 57607;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr UINT ID_FORMAT_CARD = 32005;
// "Вид"
inline constexpr UINT ID_VIEW_ACTIVE_CHANNEL_WINDOW = 33001;
inline constexpr UINT ID_VIEW_ANALOG_VALUES_WINDOW = 33002;
inline constexpr UINT ID_VIEW_DIGITAL_VALUES_WINDOW = 33003;
inline constexpr UINT ID_CENTER_ACTIVE_CHANNEL = 33004;
inline constexpr UINT ID_CENTER_ALL_CHANNELS = 33005;
inline constexpr UINT ID_AUTOSCALE = 33006;
inline constexpr UINT ID_SESSION_INFO = 33007;
inline constexpr UINT ID_ADD_LABEL = 33008;
inline constexpr UINT ID_LABEL_PROPERTIES = 33009;
inline constexpr UINT ID_DELETE_LABELS = 33010;
inline constexpr UINT ID_GO_TO_LABEL = 33011;
// "Настройки"
inline constexpr UINT ID_CHANNEL_PROPERTIES = 34001;
inline constexpr UINT ID_USER_SETTINGS = 34002;
inline constexpr UINT ID_MODULES = 34003;
inline constexpr UINT ID_CALC_CHANNELS = 34004;
inline constexpr UINT ID_PROFILES = 34005;
// "Помощь"
inline constexpr UINT ID_HELP_CONTENTS = 35001;
inline constexpr UINT ID_APP_ABOUT = 35002;
