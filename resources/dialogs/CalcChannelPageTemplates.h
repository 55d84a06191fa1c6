#pragma once

// Templates 527 to 541, the pages of the calculated-channel sheet: 527 the empty page the others share the
// size of, 528 + type the page of each type 0 .. 12, 541 the empty page of an unknown type. Each page is a
// child of the sheet, with the operand channels on the left and the numbers, each with its spin button, on
// the right, under the type's formula.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

#include <span>

extern const std::span<const DialogTemplate> kCalcChannelPageTemplates;
