#pragma once

// A multi-line edit box (ES_MULTILINE): its text holds "\n" line breaks and scrolls vertically. With
// ES_WANTRETURN, Enter starts a new line; without it, Enter goes on to the dialog as in a one-line edit.
// Escape and Tab always go on to the dialog. Other styles: ES_READONLY, WS_DISABLED, WS_TABSTOP and
// WS_VISIBLE.
//
// It tells its window EN_CHANGE on every change of its text, typed or written by the program, even when the
// program writes the text it already holds.

#include "platform/core/WindowStyles.h"
#include "platform/ui/Wnd.h"

#include <QPlainTextEdit>

#include <string>
#include <string_view>

class CMultiLineEdit : public QPlainTextEdit, public CWnd {
public:
    CMultiLineEdit();

    // Makes the edit as a child of parent at rect (parent's client coordinates).
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetStyle(DWORD style) override;

    void SetWindowText(std::string_view text) override;
    std::string GetWindowText() const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    unsigned m_reportedChanges = 0;
};
