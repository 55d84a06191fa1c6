#pragma once

// Templates 508 to 510, the label dialogs: the properties of one or several labels (the label list on the
// left, the name, the colour and the bound analog and digital channels on the right), going to a label and
// deleting labels (the label list with its two buttons beside it).

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kLabelSettingDialogTemplate;
extern const DialogTemplate kGoToLabelDialogTemplate;
extern const DialogTemplate kDelLabelDialogTemplate;
