#pragma once

// A combo box: a drop-down list (CBS_DROPDOWNLIST), or an edit with a drop-down list (CBS_DROPDOWN). Items
// are texts, each with a number of the program's own (its item data). An owner-drawn box (CBS_OWNERDRAWFIXED)
// draws its rows and its closed face through DrawItem, all rows of one height; when it keeps no strings (no
// CBS_HASSTRINGS) an item has no text of its own and its data is the address of the text it was added with,
// which DrawItem gets as itemData.
//
// The box tells its window, through NotifyParent, of CBN_SELCHANGE when the user chooses another item (a
// click in the open list, the arrow keys or the wheel on the closed box; never a change by the program),
// CBN_DROPDOWN and CBN_CLOSEUP around the open list, and CBN_SETFOCUS / CBN_KILLFOCUS. Classes built on it
// get the mouse moves, the focus changes and the end of each painting through hooks, and ask for one
// WM_MOUSEHOVER and one WM_MOUSELEAVE through TrackMouseEvent; both arrive through WindowProc.
//
// The wheel over a closed box chooses another item even when the box has no focus, so a wheel meant for the
// window under it would silently change a choice the window acts on at once. A box told to turn only while
// focused passes the wheel on to its window unless it has the keyboard focus.

#include "platform/core/Types.h"
#include "platform/ui/Wnd.h"

#include <QComboBox>

#include <string>
#include <string_view>

class CDC;
struct DRAWITEMSTRUCT;
class OwnerDrawnComboRows;

inline constexpr int CB_ERR = -1;

class CComboBox : public QComboBox, public CWnd {
public:
    CComboBox();
    ~CComboBox() override;

    // Makes the box at run time: a child of parent with that style, place and id.
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    // The kind (drop-down list or editable), owner drawing, WS_DISABLED, WS_VISIBLE and WS_TABSTOP.
    void SetStyle(DWORD style) override;
    // Editable: the edit's text. A drop-down list selects the item with that whole text, if there is one.
    void SetWindowText(std::string_view text) override;
    std::string GetWindowText() const override;

    // Each answers the new item's index, CB_ERR when index is beyond the end; -1 inserts at the end.
    int AddString(std::string_view text);
    int InsertString(int index, std::string_view text);
    // Answers the number of items left, CB_ERR for an index out of range. Deleting the selected item leaves
    // nothing selected.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;

    // The selected index, CB_ERR when nothing is selected.
    int GetCurSel() const;
    // Selects index and answers it; -1 or an index out of range clears the selection and answers CB_ERR.
    int SetCurSel(int index);
    // The selection before the latest change, CB_ERR when there was none: while CBN_SELCHANGE is handled, the
    // item the user left.
    int GetPreviousSel() const { return m_previousSelection; }

    // The item's text; empty for an index out of range.
    std::string GetLBText(int index) const;
    // The length of the item's text in bytes, CB_ERR for an index out of range.
    int GetLBTextLen(int index) const;
    // CB_ERR (as unsigned) for an index out of range.
    UINT_PTR GetItemData(int index) const;
    int SetItemData(int index, UINT_PTR data);

    // The first item after startAfter (-1: from the first item), wrapping round to the start, whose text
    // begins with text, ignoring case; CB_ERR when none does.
    int FindString(int startAfter, std::string_view text) const;
    // The same for the whole text.
    int FindStringExact(int startAfter, std::string_view text) const;
    // Selects the item FindString finds and answers its index; CB_ERR, the selection unchanged, when none.
    int SelectString(int startAfter, std::string_view text);

    // index -1: the height of the closed face; otherwise the height of every row of the list.
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;

    // The width of one item as the box shows it: its text with the room around it; 0 for an index out of
    // range, and for every item of an owner-drawn box that keeps no strings unless the class built on it
    // measures what it draws.
    virtual int GetItemWidth(int index) const;
    // The box's width that shows its widest item whole on the closed face; 0 when no item has a width.
    int GetContentWidth() const override;

    // Draws one item of an owner-drawn box: a row of the list, or the closed face (ODS_COMBOBOXEDIT, itemID
    // -1 when nothing is selected). The surface holds the box's font, COLOR_WINDOWTEXT on COLOR_WINDOW.
    virtual void DrawItem(DRAWITEMSTRUCT* item);

    // Whether the wheel over the closed box chooses items only while the box has the keyboard focus.
    void SetWheelOnlyWhileFocused(bool onlyWhileFocused) { m_wheelOnlyWhileFocused = onlyWhileFocused; }

    void showPopup() override;
    void hidePopup() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // After the box's own handling of a mouse move (client coordinates), of gaining and of losing the
    // keyboard focus; the list opening takes no focus from the box.
    virtual void OnMouseMove(CPoint point);
    virtual void OnSetFocus();
    virtual void OnKillFocus();
    // After the box's own painting, on a surface over the whole box.
    virtual void OnPaintOver(CDC& dc);

private:
    int WidestItemWidth() const;
    bool IsOwnerDrawn() const;
    bool KeepsStrings() const;
    void PaintOwnerDrawnFace();
    // Runs a change the program makes, so that the selection changes it causes are not the user's.
    template <typename Change>
    auto ProgramChange(Change change);
    void OnCurrentIndexChanged(int index);
    void OnActivated();

    friend class OwnerDrawnComboRows;

    OwnerDrawnComboRows* m_ownerDrawnRows;
    QAbstractItemDelegate* m_standardRows;
    int m_rowHeight = 0;
    int m_selection = CB_ERR;
    int m_previousSelection = CB_ERR;
    bool m_programChanging = false;
    bool m_userChangedSelection = false;
    bool m_dropped = false;
    bool m_wheelOnlyWhileFocused = false;
};
