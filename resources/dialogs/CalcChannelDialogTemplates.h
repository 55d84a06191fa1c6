#pragma once

// Templates 525 and 526, the calculated channels: the list of channels with the buttons that edit it and the
// writer of a new session below it; and one channel's properties, with the preview of its curve at the top,
// its type, source, line, colour, name and unit in the middle, and the frame its type's page fills.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kCalcChannelDialogTemplate;
extern const DialogTemplate kCalcChannelSheetTemplate;
