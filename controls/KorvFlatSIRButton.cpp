/*
 * Icon radio button: the reflected command always sets m_state, repaints and sends 1 to the
 * parent, even when the button was already set. Clearing happens only through SetState.
 */
#include "controls/KorvFlatSIRButton.h"

#include "controls/KorvNotify.h"
#include "platform/core/RegisteredMessages.h"

const MessageMap* CKorvFlatSIRButton::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnMessage<OCM_COMMAND, &CKorvFlatSIRButton::OnClicked>(),
    };
    static constexpr MessageMap kMap{&CKorvFlatSIButton::ThisMessageMap, kEntries};
    return &kMap;
}

// Any nonzero BOOL counts as set; no notification is sent.
void CKorvFlatSIRButton::SetState(BOOL state) {
    m_state = state != FALSE;
    Invalidate();
}

void CKorvFlatSIRButton::DrawItem(DRAWITEMSTRUCT* item) {
    DrawStateItem(item, m_state);
}

LRESULT CKorvFlatSIRButton::OnClicked(WPARAM, LPARAM) {
    m_state = true;
    Invalidate();
    NotifyParentOf(*this, UWM_KORV_BUTTON_CLICKED, 1);
    return 0;
}
