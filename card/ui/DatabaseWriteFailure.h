#pragma once

// A profile or module the profile database did not take (a file the user may not write, a full disk): the
// dialogs tell the user, or the edit would look saved and be lost without a word.

void ReportDatabaseWriteFailure();
