#pragma once

// How a conversion run ended: the lParam of UM_CONVERT_DONE, and what each step of a session hands back to
// the run.

#include "platform/core/Types.h"

enum ConvertResult : LPARAM {
    // Every selected session handled: converted, or skipped after a question or for a faulty header.
    kConvertDone = 0,
    kConvertCannotOpen = 1, // data.rgd does not open (the worker has shown the message box)
    // Stopped by the user: the second press of the button, or Yes to a question that offers to stop.
    kConvertStopped = 2,
    kConvertReadError = 3,          // a block of the run is not in data.rgd, or its read failed
    kConvertBlockNumberJump = 5,    // a step of more than 100 block numbers, or one backwards
    kConvertSessionWriteError = 31, // writing the .gv or the .txt failed
    kConvertSummaryWriteError = 32, // writing the .ext failed
};
