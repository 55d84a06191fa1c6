#pragma once

// Template 505, the picture export: the preview of the picture at the top, the file below it with its
// chooser, the range of the session the picture shows, the progress and status lines of the save, and the
// buttons.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kGExportDialogTemplate;
