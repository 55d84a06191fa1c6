#include "controls/KorvFREdit.h"

#include "controls/KorvNumericInput.h"

void CKorvFREdit::SetDecimals(unsigned decimals) {
    if (decimals <= kMaxEditDecimals)
        m_decimals = decimals;
}

void CKorvFREdit::SetValue(double value) {
    SetWindowText(FormatFixedReal(value, m_decimals));
}

const MessageMap* CKorvFREdit::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvREdit::ThisMessageMap, {}};
    return &kMap;
}

BOOL CKorvFREdit::OnChar(UINT character) {
    const TypingPlace at = TypingPlaceNow();
    return AcceptsFixedRealChar(character, at.text, at.caret, m_decimals);
}
