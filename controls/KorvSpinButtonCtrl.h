#pragma once

// The library's spin button: every arrow press (mouse or arrow key) goes to its buddy edit as
// UWM_KORV_SPIN_BUTTON_CTRL_CHANGE (the spin's id, +1 for the up arrow, -1 for the down arrow) instead of
// UDN_DELTAPOS to the window; a spin without a live buddy sends nothing. The spin's own position moves as
// usual but means nothing: the edit holds the value.

#include "platform/ui/controls/SpinButtonCtrl.h"

class CKorvSpinButtonCtrl : public CSpinButtonCtrl {
public:
    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
