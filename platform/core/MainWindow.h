#pragma once

// The program's main window: the receiver of the messages through which the rest of the program tells the
// main frame what happened. None before the frame exists and after it is gone; senders then send nothing.

#include "platform/core/MessageTarget.h"

CMessageTarget* AfxGetMainWnd();
// Called by the main frame when it is created (with itself) and destroyed (with null).
void SetMainWindow(CMessageTarget* window);

// Sends to the main window when there is one; 0 otherwise.
LRESULT SendToMainWindow(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
