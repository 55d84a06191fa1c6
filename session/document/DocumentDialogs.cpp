/*
 * One global pointer holds the installed dialogs; installing replaces it, and null clears it.
 */
#include "session/document/DocumentDialogs.h"

namespace {

DocumentDialogs* g_dialogs = nullptr;

} // namespace

DocumentDialogs* InstalledDocumentDialogs() {
    return g_dialogs;
}

void InstallDocumentDialogs(DocumentDialogs* dialogs) {
    g_dialogs = dialogs;
}
