/*
 * Gives the flat edit a real value with a fixed count of decimals. SetValue formats with
 * m_decimals, GetValue parses the text, and OnChar accepts a typed character only when
 * AcceptsFixedRealChar allows it for the current text and caret.
 */
#include "controls/KorvFlatFREdit.h"

#include "controls/KorvNumericInput.h"

// A new count affects only later SetValue calls and typing, not the text already shown.
void CKorvFlatFREdit::SetDecimals(unsigned decimals) {
    if (decimals <= kMaxEditDecimals)
        m_decimals = decimals;
}

void CKorvFlatFREdit::SetValue(double value) {
    SetWindowText(FormatFixedReal(value, m_decimals));
}

double CKorvFlatFREdit::GetValue() const {
    return ParseReal(GetWindowText());
}

const MessageMap* CKorvFlatFREdit::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvFlatEdit::ThisMessageMap, {}};
    return &kMap;
}

BOOL CKorvFlatFREdit::OnChar(UINT character) {
    const TypingPlace at = TypingPlaceNow();
    return AcceptsFixedRealChar(character, at.text, at.caret, m_decimals);
}
