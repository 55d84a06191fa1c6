#pragma once

// How every library control reports to the window that holds it: one of the registered messages, sent at
// once (the handler runs before the control goes on), with the control's own id in wParam.

#include "platform/core/Types.h"

class CWnd;

// Sends message (id, lParam) to target when it has a window; nothing otherwise.
void SendKorvNotification(CWnd* target, const CWnd& control, UINT message, LPARAM lParam = 0);
// Sends it to the control's parent, else its owner.
void NotifyParentOf(const CWnd& control, UINT message, LPARAM lParam = 0);
