#pragma once

// Template 507, the session description: the two-column table above its close button.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kSessionInfoDialogTemplate;
