#pragma once

// Templates 401, 406, 403 and 407: the main window's three tool bars and its status bar, child windows one
// row of icon buttons high. The bars' controls draw themselves; the edits of the status bar only show.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kToolBar1Template;
extern const DialogTemplate kToolBar2Template;
extern const DialogTemplate kToolBar3Template;
extern const DialogTemplate kStatusBarTemplate;
