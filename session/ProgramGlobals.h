#pragma once

// The program-wide state the viewer's windows share: where its files are, the settings loaded from the
// settings file, and the mouse mode of the views.

#include "platform/core/Types.h"

#include <string>

// The settings file beside the executable.
extern std::string g_strIniPath;
extern std::string g_strDatabasePath;
extern std::string g_strSessionPath;

// --- Loaded from the settings file (LoadSettings) ---
extern std::string g_strFlashCardDriveName;
extern std::string g_strDefaultDataFilePath;
extern int g_nDefaultProfileID;
extern COLORREF g_crViewColor;
extern COLORREF g_crPrnColor;
extern COLORREF g_crViewRuleTextAndScaleColor;
extern COLORREF g_crPrnRuleTextAndScaleColor;
extern BOOL g_bRealVRule;
extern BOOL g_bDrawScale;
extern int g_nScaleStyle;
extern BOOL g_bBlackPrint;
extern BOOL g_bUseGraphStyle;
extern BOOL g_bOpenFilePreView;

// What a drag with the mouse does in the views.
inline constexpr int MOUSEMODE_SELECT = 1;
inline constexpr int MOUSEMODE_PAN = 2;
inline constexpr int MOUSEMODE_ZOOMIN = 3;
inline constexpr int MOUSEMODE_ZOOMOUT = 4;
inline constexpr int MOUSEMODE_MEASURE = 5;
inline constexpr int MOUSEMODE_LABELDRAG = 6;
inline constexpr int MOUSEMODE_ADDLABEL = 7;

extern int g_nMouseMode;
