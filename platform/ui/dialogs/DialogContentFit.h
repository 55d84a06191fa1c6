#pragma once

// Making room in a dialog built from a template for the contents its controls were given.
//
// A template fixes every control's width, but the texts a list, a combo box or a list control shows come from
// the session, the database or the desktop's font, and may need more. Each window that holds such texts
// tells the width it needs (CWnd::GetContentWidth); a control narrower than that is widened by the
// difference, and the dialog makes that much room at the control's right edge: whatever lies wholly right of
// that edge moves right, whatever reaches across it (a group box round the control, a frame, a wide edit
// below) widens, but for a push button, which keeps its width and moves, and the dialog itself widens. So the
// template's layout keeps its rows and columns, each only as much wider as its contents ask.
//
// A dialog grows no wider than its screen leaves room for: a control that scrolls across its contents then
// keeps the width there is room for and scrolls, others (a combo box's closed face) take the room they need.
// A child dialog (a page) grows the same way and then tells its new width as its own content width, so that
// the dialog holding it makes room for it in turn.

class QWidget;

// Makes room in dialog for every control among its direct children that needs more width than it has, in
// the order the children were made. Answers how much wider the dialog became, in pixels.
int FitDialogToContents(QWidget& dialog);
