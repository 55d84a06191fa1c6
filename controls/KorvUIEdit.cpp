/*
 * Keeps an integer in the edit's text, writing it with "%d", reading it back with ParseInteger,
 * and letting only digits and backspace through while typing.
 */
#include "controls/KorvUIEdit.h"

#include "controls/KorvNumericInput.h"

void CKorvUIEdit::SetValue(int value) {
    SetWindowText(FormatInteger(value));
}

int CKorvUIEdit::GetValue() const {
    return ParseInteger(GetWindowText());
}

const MessageMap* CKorvUIEdit::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvEdit::ThisMessageMap, {}};
    return &kMap;
}

BOOL CKorvUIEdit::OnChar(UINT character) {
    // The caret and the current text do not matter here: whether a character is accepted depends
    // on the character alone.
    return AcceptsUnsignedIntegerChar(character);
}
