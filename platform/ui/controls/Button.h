#pragma once

// The framework's button: one widget for every kind its style bits name, as a dialog template gives them.
// Push buttons (BS_DEFPUSHBUTTON: the dialog's default), check boxes (two-state, and three-state in the
// desktop's order unchecked -> checked -> indeterminate; the BS_AUTO kinds change their state on a click,
// the others leave it to the program), radio buttons (an auto radio clears the other auto radios of its
// WS_GROUP run), group boxes (a titled frame that takes neither focus nor clicks) and owner-drawn buttons
// (BS_OWNERDRAW: DrawItem paints them). The other kinds are painted by the Qt style.
//
// A user's click (a release over the button, the space bar, Enter on a default button through its dialog)
// is reported as BN_CLICKED through NotifyParent; a program's SetCheck reports nothing. The second click of
// a double click is a click as well, but not a new press: OnLeftButtonDown sees real presses only.

#include "platform/core/OwnerDraw.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/Wnd.h"

#include <QPushButton>

#include <string>
#include <string_view>

inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;
inline constexpr int BST_PUSHED = 0x4;
inline constexpr int BST_FOCUS = 0x8;

class CButton : public QPushButton, public CWnd {
public:
    CButton();

    // Makes the button at run time as a child of parentWnd: its caption, style bits, rectangle (in the
    // parent's client coordinates) and id. FALSE when the parent has no window.
    BOOL Create(std::string_view text, DWORD style, const CRect& rect, CWnd* parentWnd, UINT id);

    void SetStyle(DWORD style) override;
    void SetWindowText(std::string_view text) override;
    std::string GetWindowText() const override;

    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; always unchecked for push buttons and group boxes.
    int GetCheck() const { return m_check; }
    // Sets the check state of a check box or radio button and repaints; sends nothing.
    void SetCheck(int check);
    // The check state with BST_PUSHED while the button is held down and BST_FOCUS while it has the focus.
    int GetState() const;

    // Paints an owner-drawn button; the default paints nothing.
    virtual void DrawItem(DRAWITEMSTRUCT* item);

protected:
    // The left button went down on the button: a real press, not the second click of a double click.
    // Called before the button's own handling.
    virtual void OnLeftButtonDown() {}
    // The left button went up; called after the button's own handling, during which a click is reported.
    virtual void OnLeftButtonUp() {}
    // A press ended without its release reaching the button: it lost the mouse, or was disabled, hidden or
    // moved to another parent while held.
    virtual void OnPressLost() {}
    // Asks for one WM_MOUSEHOVER after the current mouse move and a WM_MOUSELEAVE when the mouse leaves,
    // both through WindowProc (the hover comes at once: the program's hover time is 1 ms). TRUE.
    BOOL TrackMouseEvent();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    DWORD Kind() const { return GetStyle() & BS_TYPEMASK; }
    bool IsCheckKind() const;
    bool IsRadioKind() const;
    void OnClicked();
    // The next state of an auto check box or radio button after a click.
    void AdvanceAutoState();
    void ClearGroupRadios();
    void LosePress();
    void PaintOwnerDrawn();

    int m_check = BST_UNCHECKED;
    // Whether a real left-button press is held on the button.
    bool m_pressed = false;
    bool m_hoverRequested = false;
    bool m_leaveRequested = false;
};
