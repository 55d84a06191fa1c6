/*
 * Icon toggle button: the reflected command flips m_state, repaints and tells the parent the new
 * state. SetState stores a state without telling anyone.
 */
#include "controls/KorvFlatSICButton.h"

#include "controls/KorvNotify.h"
#include "platform/core/RegisteredMessages.h"

const MessageMap* CKorvFlatSICButton::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnMessage<OCM_COMMAND, &CKorvFlatSICButton::OnClicked>(),
    };
    static constexpr MessageMap kMap{&CKorvFlatSIButton::ThisMessageMap, kEntries};
    return &kMap;
}

void CKorvFlatSICButton::SetState(BOOL state) {
    // Any nonzero BOOL counts as set.
    m_state = state != FALSE;
    Invalidate();
}

void CKorvFlatSICButton::DrawItem(DRAWITEMSTRUCT* item) {
    DrawStateItem(item, m_state);
}

LRESULT CKorvFlatSICButton::OnClicked(WPARAM, LPARAM) {
    m_state = !m_state;
    Invalidate();
    // The state is flipped before the notification, so the parent receives the new value: 1 after
    // a click on a cleared button.
    NotifyParentOf(*this, UWM_KORV_BUTTON_CLICKED, m_state ? 1 : 0);
    return 0;
}
