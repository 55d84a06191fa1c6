#include "controls/KorvSpinButtonCtrl.h"

#include "controls/KorvNotify.h"
#include "platform/core/RegisteredMessages.h"

const MessageMap* CKorvSpinButtonCtrl::ThisMessageMap() {
    static constexpr MessageMap kMap{&CSpinButtonCtrl::ThisMessageMap, {}};
    return &kMap;
}

BOOL CKorvSpinButtonCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != UDN_DELTAPOS)
        return CSpinButtonCtrl::OnChildNotify(message, wParam, lParam, result);
    const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
    // The default range runs downwards, so the up arrow's delta is -1: the buddy is told +1 for it.
    SendKorvNotification(GetBuddy(), *this, UWM_KORV_SPIN_BUTTON_CTRL_CHANGE, -change->iDelta);
    *result = 0;
    return TRUE;
}
