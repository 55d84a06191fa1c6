#pragma once

// A tree control holding a list of root items, each with a text. One item at most is selected.
// TVS_SHOWSELALWAYS keeps the selection shown while the tree has no focus.
//
// Every change of the selection, by the program (SelectItem; inserting items selects none) or by the user
// with the mouse or the keyboard, tells the tree's window TVN_SELCHANGED through NotifyParent with an
// NMTREEVIEW: the item that lost the selection, the one that gained it, and what caused the change.

#include "platform/core/ControlNotifications.h"
#include "platform/ui/Wnd.h"

#include <QTreeWidget>

#include <string>
#include <string_view>

class CTreeCtrl : public QTreeWidget, public CWnd {
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    // Makes the tree at run time, as a child of parent.
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetStyle(DWORD style) override;

    // Appends a root item with that text; answers its handle.
    HTREEITEM InsertItem(std::string_view text);
    // Empty for an item that is not the tree's.
    std::string GetItemText(HTREEITEM item) const;
    UINT GetCount() const { return static_cast<UINT>(topLevelItemCount()); }

    // Selects item (null clears the selection); FALSE for an item that is not the tree's.
    BOOL SelectItem(HTREEITEM item);
    // The selected item; null when none is.
    HTREEITEM GetSelectedItem() const;
    // The rectangle of the item's row in the tree's client coordinates; FALSE for an item that is not the
    // tree's.
    BOOL GetItemRect(HTREEITEM item, CRect* rect) const;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The tree's own item behind a handle; null for null or for a handle that is not the tree's.
    QTreeWidgetItem* ItemOf(HTREEITEM item) const;
    static HTREEITEM HandleOf(QTreeWidgetItem* item);
    void NotifySelectionChange(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void ApplySelectionPalette();

    // What is changing the selection now; TVC_UNKNOWN outside the user's input.
    UINT m_action = TVC_UNKNOWN;
};
