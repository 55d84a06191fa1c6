/*
 * Edit that lets its tool tip see each event first and turns its reflected EN_CHANGE into
 * UWM_KORV_EDIT_CHANGE through NotifyParentOf. It also gives the input filters of derived edits
 * the current text and selection as one TypingPlace.
 */
#include "controls/KorvEdit.h"

#include "controls/KorvNotify.h"
#include "platform/core/RegisteredMessages.h"

void CKorvEdit::SetToolTip(const std::string* text, BOOL activate) {
    m_toolTip.SetToolTip(text, activate);
}

void CKorvEdit::ActivateToolTip(BOOL activate) {
    m_toolTip.ActivateToolTip(activate);
}

BOOL CKorvEdit::PreTranslateMessage(QEvent* event) {
    if (m_toolTip.Relay(event))
        return TRUE;
    return CEdit::PreTranslateMessage(event);
}

const MessageMap* CKorvEdit::ThisMessageMap() {
    static constexpr MessageMap kMap{&CEdit::ThisMessageMap, {}};
    return &kMap;
}

BOOL CKorvEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        NotifyParentOf(*this, UWM_KORV_EDIT_CHANGE);
        // TRUE marks EN_CHANGE as handled, so the native notification is not processed further.
        return TRUE;
    }
    return CEdit::OnChildNotify(message, wParam, lParam, result);
}

TypingPlace CKorvEdit::TypingPlaceNow() const {
    const QString current = text();
    int start = 0;
    int end = 0;
    GetSel(start, end);
    // The text goes in as UTF-16 code units with its length in code units, together with GetSel's
    // start and end, so TypingPlaceOf sees the text and the selection from the same moment.
    return TypingPlaceOf(
        {reinterpret_cast<const char16_t*>(current.utf16()), static_cast<std::size_t>(current.size())}, start,
        end);
}
