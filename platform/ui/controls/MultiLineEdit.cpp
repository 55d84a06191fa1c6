/*
 * Wraps a plain-text editor as a dialog child control. The constructor turns each text change into
 * an EN_CHANGE notice to the parent. SetStyle maps window style bits onto editor properties.
 * keyPressEvent hands Escape, and Enter without ES_WANTRETURN, back to the dialog. SetWindowText
 * counts notices around setPlainText so that a write which raised none still reports a change.
 */
#include "platform/ui/controls/MultiLineEdit.h"

#include <QKeyEvent>

CMultiLineEdit::CMultiLineEdit() : CWnd(this, /*attached=*/false) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves the focus on, as in every other control of a dialog.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // The counter lets SetWindowText tell whether setPlainText already sent a notice.
        ++m_reportedChanges;
        NotifyParent(EN_CHANGE);
    });
}

BOOL CMultiLineEdit::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return parent && parent->HasWindow() &&
           CreateControl(*parent->Widget(), static_cast<int>(id), style, rect);
}

void CMultiLineEdit::SetStyle(DWORD style) {
    CWnd::SetStyle(style);
    setReadOnly((style & ES_READONLY) != 0);
    setEnabled((style & WS_DISABLED) == 0);
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // Visibility follows WS_VISIBLE only once the editor has a parent, so an unparented widget is
    // never shown as a window of its own.
    if (parentWidget())
        setVisible((style & WS_VISIBLE) != 0);
}

void CMultiLineEdit::SetWindowText(std::string_view text) {
    const unsigned changesBefore = m_reportedChanges;
    setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // A notice is sent only when setPlainText raised none, so a program write never goes
    // unreported.
    if (m_reportedChanges == changesBefore)
        NotifyParent(EN_CHANGE);
}

std::string CMultiLineEdit::GetWindowText() const {
    return toPlainText().toStdString();
}

bool CMultiLineEdit::event(QEvent* event) {
    // PreTranslateMessage looks first, and a true answer consumes the event before the editor sees
    // it.
    if (PreTranslateMessage(event))
        return true;
    return QPlainTextEdit::event(event);
}

void CMultiLineEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_Escape || (enter && !(GetStyle() & ES_WANTRETURN))) {
        // Left to the dialog.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
