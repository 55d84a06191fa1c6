/*
 * Adds the spin button's registered change message to this edit's message map and passes every
 * other message on to the base edit's map.
 */
#include "controls/KorvUIEditWithSpin.h"

#include "platform/core/RegisteredMessages.h"

const MessageMap* CKorvUIEditWithSpin::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_SPIN_BUTTON_CTRL_CHANGE, &CKorvUIEditWithSpin::OnSpinButtonChange>(),
    };
    static constexpr MessageMap kMap{&CKorvUIEdit::ThisMessageMap, kEntries};
    return &kMap;
}

LRESULT CKorvUIEditWithSpin::OnSpinButtonChange(WPARAM, LPARAM direction) {
    // For example, with step 5 and value 2, a down press (direction -1) sets 2 + (-1)·5 = -3.
    SetValue(GetValue() + static_cast<int>(direction) * m_step);
    return 0;
}
