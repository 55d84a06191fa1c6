#pragma once

// Template 514, "Управление профилем": the list of profile names with the five buttons beside it.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kProfileDialogTemplate;
