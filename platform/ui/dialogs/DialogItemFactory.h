#pragma once

// The framework control class that stands for each kind of template item until the dialog binds its own
// member control to the item.

#include "platform/ui/dialogs/DialogTemplate.h"

#include <memory>

class CWnd;

// A new control of the item's kind, without a window and without a parent.
std::unique_ptr<CWnd> CreateDialogItemPlaceholder(DialogItemKind kind);
