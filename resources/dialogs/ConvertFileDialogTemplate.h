#pragma once

// Template 501, the conversion dialog: the card's sessions on the left, the chosen session's description and
// its choices (profile, output file, text table) on the right, the progress bars, the status line and the
// two buttons that start and close below.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kConvertFileDialogTemplate;
