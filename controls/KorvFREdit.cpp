/*
 * Adds a decimal count to the real-number edit. The count bounds what may be typed after the point
 * and is used to format written values and to compare shown ones.
 */
#include "controls/KorvFREdit.h"

#include "controls/KorvNumericInput.h"

#include <algorithm>
#include <cctype>

void CKorvFREdit::SetDecimals(unsigned decimals) {
    // Counts above kMaxEditDecimals leave m_decimals unchanged.
    if (decimals <= kMaxEditDecimals)
        m_decimals = decimals;
}

void CKorvFREdit::SetValue(double value) {
    SetWindowText(FormatFixedReal(value, m_decimals));
}

bool CKorvFREdit::ShowsValue(double value) const {
    const std::string text = GetWindowText();
    const bool hasDigit = std::ranges::any_of(
        text, [](char character) { return std::isdigit(static_cast<unsigned char>(character)); });
    // Both sides are formatted to the edit's decimals before comparing. With 2 decimals, a text of
    // "2.504" formats as "2.50" and so shows 2.5.
    return hasDigit && FormatFixedReal(GetValue(), m_decimals) == FormatFixedReal(value, m_decimals);
}

const MessageMap* CKorvFREdit::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvREdit::ThisMessageMap, {}};
    return &kMap;
}

BOOL CKorvFREdit::OnChar(UINT character) {
    const TypingPlace at = TypingPlaceNow();
    // Each typed character is judged against the text and caret as they are before it lands, and
    // the current decimal count.
    return AcceptsFixedRealChar(character, at.text, at.caret, m_decimals);
}
