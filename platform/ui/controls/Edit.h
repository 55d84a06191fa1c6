#pragma once

// A single-line edit box. Styles: ES_LEFT, ES_CENTER, ES_RIGHT (alignment), ES_READONLY, ES_PASSWORD,
// WS_DISABLED, WS_TABSTOP (reached by the Tab key) and WS_VISIBLE; the text always scrolls sideways, so
// ES_AUTOHSCROLL changes nothing.
//
// It tells its window EN_CHANGE on every change of its text, typed or written by the program, even when the
// program writes the text it already holds, and EN_SETFOCUS / EN_KILLFOCUS when it gains and loses the
// keyboard focus.
//
// Every key press that types a character passes OnChar first: backspace is character 8, a control key typed
// with a letter its control character (Ctrl+V is 0x16), anything else the character the key types. Enter,
// Escape and Tab are no characters for an edit in a dialog: they go on to the dialog. A refused character is
// dropped with a beep.
//
// A subclass that wants to know when the mouse rests on the edit and when it leaves asks TrackMouseEvent on a
// mouse move: WM_MOUSEHOVER then arrives through WindowProc at once (the hover time is one millisecond), and
// WM_MOUSELEAVE when the mouse leaves the edit.

#include "platform/core/WindowStyles.h"
#include "platform/ui/Wnd.h"

#include <QLineEdit>

#include <string>
#include <string_view>

class CEdit : public QLineEdit, public CWnd {
public:
    CEdit();

    // Makes the edit as a child of parent at rect (parent's client coordinates).
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetStyle(DWORD style) override;

    void SetWindowText(std::string_view text) override;
    std::string GetWindowText() const override;

    // The selection as character indexes, end exclusive; both are the caret's index when nothing is selected.
    void GetSel(int& start, int& end) const;
    // Selects the characters from start to end (end -1: to the end of the text); start -1 only removes the
    // selection.
    void SetSel(int start, int end);
    // The character index at the caret.
    int GetCaretIndex() const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    // The most characters the edit takes; 0 lifts the limit.
    void LimitText(int maxCharacters = 0);

protected:
    // Whether the typed character goes on to the edit's own handling; the plain edit takes every one.
    virtual BOOL OnChar(UINT character);

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Counts the changes Qt reports, so that a write that changes nothing can be reported by the edit itself.
    unsigned m_reportedChanges = 0;
};
