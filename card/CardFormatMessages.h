#pragma once

// What the card file writer tells the card format dialog at its end (UM_FORMAT_DONE): the results.

#include "messages/PrivateMessages.h"
#include "platform/core/Types.h"

enum FormatResult : LPARAM {
    kFormatDone = 0,
    kFormatStopped = 1, // the user pressed "Остановить"; the file stays as far as it was written
    kFormatError = 2,   // the file could not be created, written or closed; a file created is removed
};
