#pragma once

// What the card file writer sends the card format dialog besides its bar's range and position
// (UM_PROGRESS_RANGE and UM_PROGRESS_POS). Every message is sent synchronously and answered 0.

#include "platform/core/Types.h"
#include "session/WorkerMessages.h"

// UM_STATUS_TEXT carries a line for the dialog's log.

// lParam one of the FormatResult codes, wParam 0: the writer has ended and closed the file.
inline constexpr UINT UM_FORMAT_DONE = WM_USER + 104;

enum FormatResult : LPARAM {
    kFormatDone = 0,
    kFormatStopped = 1, // the user pressed "Остановить"; the file stays as far as it was written
    kFormatError = 2,   // the file could not be created, written or closed; a file created is removed
};
