/*
 * Builds the edit control on a QLineEdit: every event passes PreTranslateMessage first, and each
 * key press is turned by TypedCharacter into the character that OnChar may refuse. Each
 * textChanged signal bumps a counter before sending EN_CHANGE, and SetWindowText reads that
 * counter around setText, so a write that Qt does not report is still reported once. Focus changes
 * send their notifications after Qt's own handling.
 */
#include "platform/ui/controls/Edit.h"

#include "platform/core/ShellServices.h"

#include <QKeyEvent>

#include <optional>

namespace {

constexpr UINT kBackspace = 8;

// The character the key press types, as the edit's character hook sees it; none for keys that type nothing
// and for the keys a dialog keeps (Enter, Escape, Tab).
std::optional<UINT> TypedCharacter(const QKeyEvent& event) {
    // Delete also goes straight to the edit without passing OnChar.
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return std::nullopt;
    case Qt::Key_Backspace:
        return kBackspace;
    default:
        break;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Ctrl with A to Z gives the control character: Ctrl+A is 1, Ctrl+V is 22. With Alt also held,
    // the key falls through to the text it types.
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && event.key() >= Qt::Key_A &&
        event.key() <= Qt::Key_Z)
        return static_cast<UINT>(event.key() - Qt::Key_A + 1);
    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    // toUcs4 joins a surrogate pair, so a character beyond the 16-bit range reaches OnChar whole.
    return static_cast<UINT>(text.toUcs4().value(0));
}

} // namespace

CEdit::CEdit() : CWnd(this, /*attached=*/false) {
    setMouseTracking(true);
    connect(this, &QLineEdit::textChanged, this, [this] {
        ++m_reportedChanges;
        NotifyParent(EN_CHANGE);
    });
}

BOOL CEdit::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return parent && parent->HasWindow() &&
           CreateControl(*parent->Widget(), static_cast<int>(id), style, rect);
}

void CEdit::SetStyle(DWORD style) {
    CWnd::SetStyle(style);
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (style & ES_CENTER)
        horizontal = Qt::AlignHCenter;
    else if (style & ES_RIGHT)
        horizontal = Qt::AlignRight;
    setAlignment(horizontal | Qt::AlignVCenter);
    setReadOnly((style & ES_READONLY) != 0);
    setEchoMode((style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
    setEnabled((style & WS_DISABLED) == 0);
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (parentWidget())
        setVisible((style & WS_VISIBLE) != 0);
}

void CEdit::SetWindowText(std::string_view text) {
    // If setText emits textChanged, the lambda has already sent EN_CHANGE and moved the counter;
    // only when the count is unchanged does the edit send it here.
    const unsigned changesBefore = m_reportedChanges;
    setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // The edit reports a write of the text it already holds, as the window that wrote it expects.
    if (m_reportedChanges == changesBefore)
        NotifyParent(EN_CHANGE);
}

std::string CEdit::GetWindowText() const {
    return text().toStdString();
}

void CEdit::GetSel(int& start, int& end) const {
    if (!hasSelectedText()) {
        start = end = cursorPosition();
        return;
    }
    start = selectionStart();
    end = selectionEnd();
}

void CEdit::SetSel(int start, int end) {
    if (start < 0) {
        deselect();
        return;
    }
    const int length = static_cast<int>(text().size());
    // With a five-character text, SetSel(2, -1) becomes setSelection(2, 3).
    if (end < 0 || end > length)
        end = length;
    setSelection(start, end - start);
}

int CEdit::GetCaretIndex() const {
    return cursorPosition();
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
    setReadOnly(readOnly != FALSE);
    // Keeps the stored style in step, so GetStyle reports ES_READONLY.
    CWnd::SetStyle(readOnly ? GetStyle() | ES_READONLY : GetStyle() & ~ES_READONLY);
    return TRUE;
}

void CEdit::LimitText(int maxCharacters) {
    // 32767 is also the limit a QLineEdit starts with.
    constexpr int kUnlimited = 32767;
    setMaxLength(maxCharacters > 0 ? maxCharacters : kUnlimited);
}

BOOL CEdit::OnChar(UINT) {
    return TRUE;
}

bool CEdit::event(QEvent* event) {
    if (PreTranslateMessage(event))
        return true;
    return QLineEdit::event(event);
}

void CEdit::keyPressEvent(QKeyEvent* event) {
    const std::optional<UINT> character = TypedCharacter(*event);
    // Keys with no character go to QLineEdit unasked, so Enter, Escape and Tab reach its handling
    // and the dialog; a refused key is accepted so it stops here.
    if (!character || OnChar(*character)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    platform::Shell().Beep();
}

void CEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    NotifyParent(EN_SETFOCUS);
}

void CEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    NotifyParent(EN_KILLFOCUS);
}

void CEdit::leaveEvent(QEvent* event) {
    QLineEdit::leaveEvent(event);
    DeliverMouseLeave();
}
