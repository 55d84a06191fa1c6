/*
 * Narrows the unsigned edit's typing rules to the signed-integer filter; the value is still set
 * and read as an int.
 */
#include "controls/KorvSIEdit.h"

#include "controls/KorvNumericInput.h"

const MessageMap* CKorvSIEdit::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvUIEdit::ThisMessageMap, {}};
    return &kMap;
}

BOOL CKorvSIEdit::OnChar(UINT character) {
    // The minus check needs the text and caret that typing would produce, not the raw selection.
    const TypingPlace at = TypingPlaceNow();
    return AcceptsSignedIntegerChar(character, at.text, at.caret);
}
