/*
 * Fixed command numbers for the menu items the document handles: the file commands from 57601, and
 * the export, channel and label commands in separate lower ranges, no two sharing a number.
 */
#pragma once

// The command numbers of the viewer's menu that the document handles.

#include "platform/core/Types.h"

inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
inline constexpr UINT ID_FILE_PRINT_SETUP = 57606;
inline constexpr UINT ID_EXPORT_TEXT = 32003;
inline constexpr UINT ID_EXPORT_PICTURE = 32004;
inline constexpr UINT ID_CENTER_ACTIVE_CHANNEL = 33004;
inline constexpr UINT ID_CENTER_ALL_CHANNELS = 33005;
inline constexpr UINT ID_AUTOSCALE = 33006;
inline constexpr UINT ID_SESSION_INFO = 33007;
inline constexpr UINT ID_ADD_LABEL = 33008;
inline constexpr UINT ID_LABEL_PROPERTIES = 33009;
inline constexpr UINT ID_DELETE_LABELS = 33010;
inline constexpr UINT ID_GO_TO_LABEL = 33011;
