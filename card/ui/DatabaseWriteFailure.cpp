/*
 * Shows an error box naming the profile database path held in the program globals.
 */
#include "card/ui/DatabaseWriteFailure.h"

#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "session/settings/ProgramGlobals.h"

void ReportDatabaseWriteFailure() {
    AfxMessageBox(FormatText("Не могу записать файл %s", g_strDatabasePath.c_str()), MB_OK | MB_ICONERROR);
}
