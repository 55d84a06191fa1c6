#pragma once

// Template 5110, the active channel chooser: a small dialog with a sizing frame whose only control is the
// channel list, which the dialog keeps filling its client area.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kSelectActiveChannelDialogTemplate;
