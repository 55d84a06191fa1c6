/*
 * Combo box that lets its tool tip see each event first. It turns its own CBN_SELCHANGE, reflected
 * back to it, into UWM_KORV_COMBO_BOX_SELCHANGE sent through NotifyParentOf.
 */
#include "controls/KorvComboBox.h"

#include "controls/KorvNotify.h"
#include "platform/core/RegisteredMessages.h"

void CKorvComboBox::SetToolTip(const std::string* text, BOOL activate) {
    m_toolTip.SetToolTip(text, activate);
}

void CKorvComboBox::ActivateToolTip(BOOL activate) {
    m_toolTip.ActivateToolTip(activate);
}

BOOL CKorvComboBox::PreTranslateMessage(QEvent* event) {
    // An event the tool tip takes is not passed on to the combo box.
    if (m_toolTip.Relay(event))
        return TRUE;
    return CComboBox::PreTranslateMessage(event);
}

const MessageMap* CKorvComboBox::ThisMessageMap() {
    static constexpr MessageMap kMap{&CComboBox::ThisMessageMap, {}};
    return &kMap;
}

bool CKorvComboBox::IsSelChange(UINT message, WPARAM wParam) {
    return message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE;
}

BOOL CKorvComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (!IsSelChange(message, wParam))
        return CComboBox::OnChildNotify(message, wParam, lParam, result);
    NotifyParentOf(*this, UWM_KORV_COMBO_BOX_SELCHANGE);
    // Returning TRUE marks the reflected CBN_SELCHANGE as handled, so only the custom message is
    // reported.
    return TRUE;
}
