#pragma once

// A list box: a column of rows, each with a text and a number of the program's (item data), with single,
// multiple (LBS_MULTIPLESEL: a click toggles a row) or extended (LBS_EXTENDEDSEL: Shift and Ctrl extend)
// selection. An owner-drawn list (LBS_OWNERDRAWFIXED) has rows of one height that DrawItem draws; without
// LBS_HASSTRINGS its rows carry only their item data.
//
// It tells its window, through NotifyParent, of the user's selection changes (LBN_SELCHANGE: by mouse or
// keyboard, never for the program's own calls), of double clicks on a row (LBN_DBLCLK) and of focus changes
// (LBN_SETFOCUS, LBN_KILLFOCUS). The right button and keys going down reach OnRButtonDown and OnKeyDown
// before the list handles them. A multiple or extended list leaves Ctrl+A to its window: it reports the key
// and selects nothing itself.
//
// A row wider than the list can be scrolled across (GetItemWidth).
//
// Coordinates (the hooks' points, GetItemRect, DrawItem's rcItem) are the list's client coordinates, those
// of CWnd::GetClientRect.

#include "platform/core/OwnerDraw.h"
#include "platform/ui/Wnd.h"

#include <QListWidget>

#include <string>
#include <string_view>
#include <vector>

inline constexpr int LB_ERR = -1;

class CListBox : public QListWidget, public CWnd {
public:
    CListBox();
    ~CListBox() override;

    // Makes the list at run time, as a child of parent.
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetStyle(DWORD style) override;

    // Each answers the new row's index, or LB_ERR; InsertString with -1 appends.
    int AddString(std::string_view text);
    int InsertString(int index, std::string_view text);
    // Answers the number of rows left, or LB_ERR for a row that does not exist.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;

    // A single-selection list's selected row; a multiple-selection list's focused row; LB_ERR for none.
    int GetCurSel() const;
    // Selects the row of a single-selection list (-1 clears the selection and answers LB_ERR); LB_ERR for a
    // row that does not exist or a multiple-selection list.
    int SetCurSel(int index);
    // The selection before the user's latest change, LB_ERR when there was none: while LBN_SELCHANGE is
    // handled, the row the user left.
    int GetPreviousSel() const { return m_previousSelection; }
    // Positive when the row is selected, 0 when not, LB_ERR for a row that does not exist.
    int GetSel(int index) const;
    // Selects or deselects a row (-1: every row) of a multiple-selection list; LB_ERR for a single-selection
    // list or a row that does not exist.
    int SetSel(int index, BOOL select = TRUE);
    // The number of selected rows of a multiple-selection list; LB_ERR for a single-selection list.
    int GetSelCount() const;
    // The selected rows in order.
    std::vector<int> GetSelItems() const;

    // The row's text into text; answers its length in bytes, LB_ERR for a row that does not exist.
    int GetText(int index, std::string& text) const;
    // LB_ERR (as a number) for a row that does not exist.
    UINT_PTR GetItemData(int index) const;
    int SetItemData(int index, UINT_PTR data);
    // The first row with that text, ignoring case, searched after the row start and round to it (-1: from
    // the top); LB_ERR when none has it.
    int FindStringExact(int start, std::string_view text) const;

    // The first row shown.
    int GetTopIndex() const;
    // The row's rectangle; LB_ERR for a row that does not exist.
    int GetItemRect(int index, CRect* rect) const;
    // The height of every row.
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;
    // Paints that row again, and nothing else.
    void RedrawRow(int index);

    // The width of one row as the list shows it: its text with the room around it; 0 for a row that does
    // not exist, and for every row of an owner-drawn list that keeps no strings unless the class built on it
    // measures what it draws. Rows wider than the list can be scrolled across.
    virtual int GetItemWidth(int index) const;
    // The list's width that shows its widest row whole beside the vertical scroll bar; 0 when no row has a
    // width.
    int GetContentWidth() const override;
    bool ScrollsAcross() const override { return true; }

    // Draws one row of an owner-drawn list.
    virtual void DrawItem(DRAWITEMSTRUCT* item);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // The right button went down at point, before the list handles it.
    virtual void OnRButtonDown(CPoint point);
    // A key went down, before the list handles it: its virtual-key code.
    virtual void OnKeyDown(UINT virtualKey);

private:
    class RowDelegate;

    bool IsMultipleSelection() const;
    bool IsOwnerDrawn() const;
    bool HasRow(int index) const { return index >= 0 && index < count(); }
    // Runs the list's own handling of a user's input and tells the window when the selection changed.
    template <typename Handling>
    void HandleUserInput(Handling handling);
    // Draws a row through DrawItem, on the painter of the list's viewport.
    void PaintOwnerDrawnRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index);
    // The offset of the viewport in the list's client area.
    QPoint ViewportOffset() const;

    RowDelegate* m_delegate;
    // 0: the style's own height (plain rows) or the font's (owner-drawn rows).
    int m_itemHeight = 0;
    int m_previousSelection = LB_ERR;
};
