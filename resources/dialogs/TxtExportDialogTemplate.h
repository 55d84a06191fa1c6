#pragma once

// Template 504, the text export: the preview of the session at the top, the file written, the range
// exported, and the export with its progress and status line.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kTxtExportDialogTemplate;
