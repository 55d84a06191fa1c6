#pragma once

// Template 506, the card format dialog: the removable drives with their two buttons, the progress bar and the
// log on the left; the file's size and its sections (BAT, SHT, EXT and the data ring DAT) on the right, with
// the buttons that start and close below them.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kMMCFormatDialogTemplate;
