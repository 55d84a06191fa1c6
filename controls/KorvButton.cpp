/*
 * Implements the plain button's notifications. A click comes back as OCM_COMMAND and is re-sent as
 * UWM_KORV_BUTTON_CLICKED. A press sends UWM_KORV_BUTTON_LBUTTON_DOWN and starts the repeat timer,
 * and each tick sends UWM_KORV_BUTTON_PRESSED until StopRepeating clears m_repeatTimer. Each
 * notification goes to whatever GetNotifyWnd picks at the moment it is sent.
 */
#include "controls/KorvButton.h"

#include "controls/KorvNotify.h"
#include "platform/core/RegisteredMessages.h"

CKorvButton::~CKorvButton() {
    StopRepeating();
}

void CKorvButton::SetNotifyWnd(CWnd* window) {
    m_notifyWnd = window;
    // The serial is kept with the pointer so that GetNotifyWnd can check, through
    // IsLiveMessageTarget, that this is still the window that was set.
    m_notifyWndSerial = window ? window->Serial() : 0;
}

CWnd* CKorvButton::GetNotifyWnd() const {
    if (m_notifyWnd && IsLiveMessageTarget(m_notifyWnd, m_notifyWndSerial))
        return m_notifyWnd;
    return GetParentOrOwner();
}

void CKorvButton::SetToolTip(const std::string* text, BOOL activate) {
    m_toolTip.SetToolTip(text, activate);
}

void CKorvButton::ActivateToolTip(BOOL activate) {
    m_toolTip.ActivateToolTip(activate);
}

BOOL CKorvButton::PreTranslateMessage(QEvent* event) {
    if (m_toolTip.Relay(event))
        return TRUE;
    return CButton::PreTranslateMessage(event);
}

const MessageMap* CKorvButton::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnMessage<WM_TIMER, &CKorvButton::OnTimer>(),
        OnMessage<OCM_COMMAND, &CKorvButton::OnClicked>(),
    };
    static constexpr MessageMap kMap{&CButton::ThisMessageMap, kEntries};
    return &kMap;
}

BOOL CKorvButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        // Routes the click through this class's own message map, so a subclass's OCM_COMMAND entry
        // takes the place of OnClicked. Returning TRUE skips the base class's handling.
        WindowProc(OCM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return CButton::OnChildNotify(message, wParam, lParam, result);
}

// The timer starts even when no window hears of the press: the held presses may find one later.
void CKorvButton::OnLeftButtonDown() {
    SendKorvNotification(GetNotifyWnd(), *this, UWM_KORV_BUTTON_LBUTTON_DOWN);
    m_repeatTimer = SetTimer(kRepeatTimerId, kRepeatMilliseconds);
}

void CKorvButton::OnLeftButtonUp() {
    StopRepeating();
}

void CKorvButton::OnPressLost() {
    StopRepeating();
}

LRESULT CKorvButton::OnTimer(WPARAM id, LPARAM) {
    // A tick from any other timer, or one arriving after StopRepeating, is ignored.
    if (m_repeatTimer != 0 && id == m_repeatTimer)
        SendKorvNotification(GetNotifyWnd(), *this, UWM_KORV_BUTTON_PRESSED);
    return 0;
}

LRESULT CKorvButton::OnClicked(WPARAM, LPARAM) {
    SendKorvNotification(GetNotifyWnd(), *this, UWM_KORV_BUTTON_CLICKED);
    return 0;
}

void CKorvButton::StopRepeating() {
    if (m_repeatTimer == 0)
        return;
    KillTimer(m_repeatTimer);
    m_repeatTimer = 0;
}
