/*
 * Gives a multi-line edit its own tool tip, relaying each pre-translated event to it first.
 */
#include "controls/KorvMultiLineEdit.h"

void CKorvMultiLineEdit::SetToolTip(const std::string* text, BOOL activate) {
    m_toolTip.SetToolTip(text, activate);
}

BOOL CKorvMultiLineEdit::PreTranslateMessage(QEvent* event) {
    if (m_toolTip.Relay(event))
        return TRUE;
    return CMultiLineEdit::PreTranslateMessage(event);
}
