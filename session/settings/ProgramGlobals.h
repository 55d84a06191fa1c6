#pragma once

// The program-wide state the viewer's windows share: where its files are, the settings loaded from the
// settings file, and the mouse mode of the views.

#include "platform/core/Types.h"

#include <string>
#include <string_view>

// The program's name: the title of its main window and the caption of its message boxes.
inline constexpr const char* kProgramTitle = "TAVIK_3";

// A message box of the program (its name as the caption); answers the button chosen.
int AfxMessageBox(std::string_view text, UINT type);

// The running executable, and the settings file and profile database beside it.
extern std::string g_strExePath;
extern std::string g_strIniPath;
extern std::string g_strDatabasePath;
// The .gv of the open session; empty when none is open.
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
inline constexpr int MOUSE_MODE_SELECT = 1;
inline constexpr int MOUSE_MODE_PAN = 2;
inline constexpr int MOUSE_MODE_ZOOM_IN = 3;
inline constexpr int MOUSE_MODE_ZOOM_OUT = 4;
inline constexpr int MOUSE_MODE_MEASURE = 5;
inline constexpr int MOUSE_MODE_LABEL_DRAG = 6;
inline constexpr int MOUSE_MODE_ADD_LABEL = 7;

extern int g_nMouseMode;
