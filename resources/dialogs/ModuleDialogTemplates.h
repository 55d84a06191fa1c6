#pragma once

// Templates 518 to 520, the module dialogs: the module list with its four buttons beside it, and the two
// small dialogs that edit one module's name and coefficient.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kModuleDialogTemplate;
extern const DialogTemplate kAddModuleDialogTemplate;
extern const DialogTemplate kConfigModuleDialogTemplate;
