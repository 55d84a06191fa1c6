/*
 * Gives a list box a tool tip and turns its selection changes, right clicks and key presses into
 * the library's registered messages to its parent, each sent before the list box's own handling.
 */
#include "controls/KorvListBox.h"

#include "controls/KorvNotify.h"
#include "platform/core/RegisteredMessages.h"

const MessageMap* CKorvListBox::ThisMessageMap() {
    static constexpr MessageMap kMap{&CListBox::ThisMessageMap, {}};
    return &kMap;
}

void CKorvListBox::SetToolTip(const std::string* text, BOOL activate) {
    m_toolTip.SetToolTip(text, activate);
}

void CKorvListBox::ActivateToolTip(BOOL activate) {
    m_toolTip.ActivateToolTip(activate);
}

BOOL CKorvListBox::PreTranslateMessage(QEvent* event) {
    // An event the tip consumes goes no further.
    if (m_toolTip.Relay(event))
        return TRUE;
    return CListBox::PreTranslateMessage(event);
}

BOOL CKorvListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Answering TRUE keeps the list's own LBN_SELCHANGE from reaching the parent; other commands
    // pass on.
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
        NotifyParentOf(*this, UWM_KORV_LIST_BOX_SELCHANGE);
        return TRUE;
    }
    return CListBox::OnChildNotify(message, wParam, lParam, result);
}

void CKorvListBox::OnRButtonDown(CPoint point) {
    CPoint onScreen = point;
    // The parent is given screen coordinates, ready for placing a context menu.
    ClientToScreen(&onScreen);
    // The point lives on this stack frame; the send is synchronous, so the address holds only
    // while the parent handles it.
    NotifyParentOf(*this, UWM_KORV_LIST_BOX_RBUTTONDOWN, reinterpret_cast<LPARAM>(&onScreen));
    CListBox::OnRButtonDown(point);
}

void CKorvListBox::OnKeyDown(UINT virtualKey) {
    NotifyParentOf(*this, UWM_KORV_LIST_BOX_KEYDOWN, static_cast<LPARAM>(virtualKey));
    CListBox::OnKeyDown(virtualKey);
}
