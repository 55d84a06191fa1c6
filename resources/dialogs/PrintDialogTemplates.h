#pragma once

// The print dialogs: the print setup (the printer and its orientation; the dialog adds the print options
// below them at run time), the editor of a page text (502) and the legend's channel chooser (503).

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kPrintSetupDialogTemplate;
extern const DialogTemplate kDefinePrintCaptionDialogTemplate;
extern const DialogTemplate kDefinePrintLegendDialogTemplate;
