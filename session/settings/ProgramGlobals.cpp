/*
 * Defines the program-wide state declared in ProgramGlobals.h. Every setting starts as zero or
 * FALSE until LoadSettings fills it, and the mouse mode starts as select. AfxMessageBox shows its
 * text through the shell with kProgramTitle as caption.
 */
#include "session/settings/ProgramGlobals.h"

#include "platform/core/ShellServices.h"

std::string g_strExePath;
std::string g_strIniPath;
std::string g_strDatabasePath;
std::string g_strSessionPath;

std::string g_strFlashCardDriveName;
std::string g_strDefaultDataFilePath;
int g_nDefaultProfileID = 0;
COLORREF g_crViewColor = 0;
COLORREF g_crPrnColor = 0;
COLORREF g_crViewRuleTextAndScaleColor = 0;
COLORREF g_crPrnRuleTextAndScaleColor = 0;
BOOL g_bRealVRule = FALSE;
BOOL g_bDrawScale = FALSE;
int g_nScaleStyle = 0;
BOOL g_bBlackPrint = FALSE;
BOOL g_bUseGraphStyle = FALSE;
BOOL g_bOpenFilePreView = FALSE;

int g_nMouseMode = MOUSE_MODE_SELECT;

int AfxMessageBox(std::string_view text, UINT type) {
    return platform::Shell().MessageBox(text, kProgramTitle, type);
}
