#pragma once

// Making a control the window of a dialog item: the one sequence that both the dialog builder (for the
// placeholders it creates) and DDX_Control (for a dialog's member that takes a placeholder's place) run, so a
// control is set up the same way whichever made it.

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

#include <string_view>

class CWnd;
class QWidget;

struct DialogItemState {
    int id = 0;
    DWORD style = 0;
    // UTF-8.
    std::string_view text;
    // In the dialog's client coordinates, in pixels.
    CRect rect;
};

// Places control in dialog as the item described: parent, id, style bits, text, geometry; the control then
// counts as made, and is shown when its style holds WS_VISIBLE. control must be a control class (a widget and
// a CWnd bound to itself) without a window yet.
void BindToDialogItem(CWnd& control, QWidget& dialog, const DialogItemState& item);
