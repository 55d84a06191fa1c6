/*
 * Adds real numbers to the signed-integer edit: the text is written with "%f" and read back as a
 * leading real number.
 */
#include "controls/KorvREdit.h"

#include "controls/KorvNumericInput.h"

void CKorvREdit::SetValue(double value) {
    SetWindowText(FormatReal(value));
}

double CKorvREdit::GetValue() const {
    return ParseReal(GetWindowText());
}

const MessageMap* CKorvREdit::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvSIEdit::ThisMessageMap, {}};
    return &kMap;
}

BOOL CKorvREdit::OnChar(UINT character) {
    // The filter judges the text with the selection removed and the caret at the selection's
    // start.
    const TypingPlace at = TypingPlaceNow();
    return AcceptsRealChar(character, at.text, at.caret);
}
