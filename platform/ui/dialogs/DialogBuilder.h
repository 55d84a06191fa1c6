#pragma once

// Building a dialog's controls from its template.

#include "platform/ui/dialogs/DialogTemplate.h"

class QWidget;

// Creates one placeholder control per template item in dialog, in template order (so creation order, tab
// order and stacking order agree), placed at the item's rectangle converted with units. An up-down item with
// UDS_AUTOBUDDY then takes the item created just before it as its buddy, once every item exists.
void BuildDialogItems(QWidget& dialog, const DialogTemplate& dialogTemplate, const DialogBaseUnits& units);
