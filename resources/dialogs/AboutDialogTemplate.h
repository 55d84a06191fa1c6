#pragma once

// Template 542, the about box: the program's icon at the left, its name, version and web address beside it,
// and the close button.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kAboutDialogTemplate;
