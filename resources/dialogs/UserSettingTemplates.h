#pragma once

// Templates 521 to 524, the user settings: the dialog with its tree of pages on the left, the frame the pages
// are placed on and the two buttons below; the pages themselves (paths, profile, interface) are child
// dialogs as large as the frame.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kUserSettingDialogTemplate;
extern const DialogTemplate kUserSettingPage1Template;
extern const DialogTemplate kUserSettingPage2Template;
extern const DialogTemplate kUserSettingPage3Template;
