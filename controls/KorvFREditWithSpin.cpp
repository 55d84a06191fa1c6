/*
 * Fixed-decimals edit that handles its spin button's change message by stepping its value.
 */
#include "controls/KorvFREditWithSpin.h"

#include "platform/core/RegisteredMessages.h"

const MessageMap* CKorvFREditWithSpin::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_SPIN_BUTTON_CTRL_CHANGE, &CKorvFREditWithSpin::OnSpinButtonChange>(),
    };
    static constexpr MessageMap kMap{&CKorvFREdit::ThisMessageMap, kEntries};
    return &kMap;
}

LRESULT CKorvFREditWithSpin::OnSpinButtonChange(WPARAM, LPARAM direction) {
    // direction is read as a signed multiplier. With step 0.5, a value of 2.00 and a down press,
    // the edit shows 1.50; SetValue then rounds to the decimals.
    SetValue(GetValue() + m_step * static_cast<double>(direction));
    return 0;
}
