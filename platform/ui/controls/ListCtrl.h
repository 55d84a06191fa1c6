#pragma once

// A list control in report view: rows of texts under a header of columns, each row with a number of the
// program's (item data) and a state (LVIS_SELECTED, LVIS_FOCUSED). LVS_SINGLESEL allows one selected row;
// LVS_SHOWSELALWAYS keeps the selection shown while the list has no focus; an owner-drawn list
// (LVS_OWNERDRAWFIXED) has DrawItem draw each whole row once. The extended styles LVS_EX_FULLROWSELECT and
// LVS_EX_GRIDLINES select whole rows and draw lines between rows and columns.
//
// It tells its window, through NotifyParent with an NMLISTVIEW, of every change of a row's state that the
// user makes with the mouse or the keyboard (LVN_ITEMCHANGED: first the rows that lost a state, then the
// rows that gained one; never for the program's own calls), and of clicks (NM_CLICK), double clicks
// (NM_DBLCLK) and right clicks (NM_RCLICK), with the row under the mouse or -1.
//
// A column is never narrower than its heading and the texts of its cells: the width the program gives it is
// the least it has, and it widens as longer texts arrive; columns wider than the list are scrolled across.
//
// Coordinates (GetSubItemRect, DrawItem's rcItem, ptAction) are the list's client coordinates, those of
// CWnd::GetClientRect; the rows start below the header.

#include "platform/core/OwnerDraw.h"
#include "platform/ui/Wnd.h"

#include <QTreeWidget>

#include <string>
#include <string_view>
#include <vector>

// Column formats.
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;

// What GetSubItemRect measures: the bounds of the cell (of the whole row for column 0), or its label.
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_LABEL = 2;

// What GetNextItem looks for.
inline constexpr UINT LVNI_ALL = 0x0;
inline constexpr UINT LVNI_FOCUSED = 0x1;
inline constexpr UINT LVNI_SELECTED = 0x2;

class CListCtrl : public QTreeWidget, public CWnd {
public:
    CListCtrl();
    ~CListCtrl() override;

    // Makes the list at run time, as a child of parent.
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetStyle(DWORD style) override;

    // Answers the styles before.
    DWORD SetExtendedStyle(DWORD extendedStyle);
    DWORD GetExtendedStyle() const { return m_extendedStyle; }

    // Inserts a column before column (at the end when column is beyond the last); answers its index, -1 for
    // a negative column. A width of -1 leaves the header's default.
    int InsertColumn(int column, std::string_view heading, int format = LVCFMT_LEFT, int width = -1);
    BOOL SetColumnWidth(int column, int width);
    // 0 for a column that does not exist.
    int GetColumnWidth(int column) const;
    int GetColumnCount() const { return columnCount(); }

    // Inserts a row with the text of column 0 before row (at the end when row is beyond the last); answers
    // its index, -1 for a negative row.
    int InsertItem(int row, std::string_view text);
    BOOL SetItemText(int row, int column, std::string_view text);
    // Empty for a cell that does not exist.
    std::string GetItemText(int row, int column) const;
    BOOL SetItemData(int row, UINT_PTR data);
    // 0 for a row that does not exist.
    UINT_PTR GetItemData(int row) const;
    int GetItemCount() const { return topLevelItemCount(); }
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();

    // The row's states within mask.
    UINT GetItemState(int row, UINT mask) const;
    // Sets the states within mask to those of state, for one row or, with row -1, for every row.
    BOOL SetItemState(int row, UINT state, UINT mask);
    // The first row after start (-1: from the top) with every state of flags; -1 when none has.
    int GetNextItem(int start, UINT flags) const;

    // Scrolls the row into view.
    BOOL EnsureVisible(int row, BOOL partialOK);
    // Paints those rows again, and nothing else.
    BOOL RedrawItems(int first, int last);
    BOOL Update(int row);

    // The bounds of a cell (of the whole row for column 0 and LVIR_BOUNDS); FALSE when the cell does not
    // exist.
    BOOL GetSubItemRect(int row, int column, int area, CRect& rect) const;

    // The width a cell needs to show its text whole, with the room around it; 0 for a cell that does not
    // exist. An owner-drawn list's classes measure what they draw.
    virtual int GetCellWidth(int row, int column) const;
    // Every column at its width, beside the vertical scroll bar; 0 without columns.
    int GetContentWidth() const override;
    bool ScrollsAcross() const override { return true; }

    // Draws one whole row of an owner-drawn list.
    virtual void DrawItem(DRAWITEMSTRUCT* item);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool HasRow(int row) const { return row >= 0 && row < topLevelItemCount(); }
    // The width the column's heading and every cell of it need.
    int ColumnContentWidth(int column) const;
    // Widens the column to width; a wider column stays as it is.
    void WidenColumn(int column, int width);
    bool IsOwnerDrawn() const;
    // Every row's state, in row order.
    std::vector<UINT> RowStates() const;
    // Runs the list's own handling of a user's input and tells the window of every row whose state it
    // changed.
    template <typename Handling>
    void HandleUserInput(Handling handling);
    // Sends a click-like notification for the row under the mouse.
    void NotifyMouse(UINT code, const QMouseEvent& event);
    void PaintOwnerDrawnRow(QPainter& painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const;
    void PaintGridLines(QPainter& painter, const QStyleOptionViewItem& option) const;
    // Keeps the selection shown, or not, while the list has no focus.
    void ApplySelectionPalette();
    QPoint ViewportOffset() const;

    DWORD m_extendedStyle = 0;
    // Whether the left or right button went down in this list, so that its release is a click.
    Qt::MouseButtons m_pressedButtons;
};
