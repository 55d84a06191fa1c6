#pragma once

// Templates 408, 409 and 410, the channel tool windows: the analog and the digital values windows, each one
// value list that the window keeps filling its client area, and the active channel window, a column of the
// active channel's properties under their labels. All three are made hidden; the main window shows them.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kAnalogValuesWindowTemplate;
extern const DialogTemplate kDigitalValuesWindowTemplate;
extern const DialogTemplate kActiveChannelWindowTemplate;
