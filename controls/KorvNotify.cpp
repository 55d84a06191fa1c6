/*
 * Delivers every library notification synchronously, with the sending control's id in wParam, to a
 * given window or the control's parent.
 */
#include "controls/KorvNotify.h"

#include "platform/ui/Wnd.h"

void SendKorvNotification(CWnd* target, const CWnd& control, UINT message, LPARAM lParam) {
    // A null target or one without a window drops the message silently.
    if (target && target->HasWindow())
        target->SendMessage(message, static_cast<WPARAM>(control.GetDlgCtrlID()), lParam);
}

void NotifyParentOf(const CWnd& control, UINT message, LPARAM lParam) {
    SendKorvNotification(control.GetParentOrOwner(), control, message, lParam);
}
