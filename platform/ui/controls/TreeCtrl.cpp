/*
 * Presents a flat list of top-level items in a Qt tree widget as a tree control with opaque item
 * handles. Each change of the current item becomes TVN_SELCHANGED. Its action is by-mouse or
 * by-keyboard only while mousePressEvent or keyPressEvent runs Qt's handling. InsertItem and
 * focusInEvent block signals where Qt would pick a current item itself, so only the user and the
 * program select. Handles are item pointers, and ItemOf checks each against the current top-level
 * items.
 */
#include "platform/ui/controls/TreeCtrl.h"

#include "platform/core/WindowStyles.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

CTreeCtrl::CTreeCtrl() : CWnd(this, /*attached=*/false) {
    setColumnCount(1);
    setHeaderHidden(true);
    // Items are flat, with no branch decorations and no expansion.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                NotifySelectionChange(current, previous);
            });
    ApplySelectionPalette();
}

CTreeCtrl::~CTreeCtrl() {
    // Clearing the items while the widget goes away must not report a selection change to a window that is
    // being destroyed.
    blockSignals(true);
}

BOOL CTreeCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return parent && parent->HasWindow() &&
           CreateControl(*parent->Widget(), static_cast<int>(id), style, rect);
}

void CTreeCtrl::SetStyle(DWORD style) {
    CWnd::SetStyle(style);
    setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setEnabled((style & WS_DISABLED) == 0);
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    setFrameShape((style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    if (parentWidget())
        setVisible((style & WS_VISIBLE) != 0);
    // The palette is rebuilt after every style change, since TVS_SHOWSELALWAYS may have changed.
    ApplySelectionPalette();
}

void CTreeCtrl::ApplySelectionPalette() {
    QPalette colors = palette();
    const QPalette standard = style()->standardPalette();
    const bool always = (GetStyle() & TVS_SHOWSELALWAYS) != 0;
    // Without TVS_SHOWSELALWAYS the inactive highlight takes the base and text colours, so the
    // selection vanishes when focus leaves. With it, the style's standard inactive highlight
    // stays.
    colors.setColor(QPalette::Inactive, QPalette::Highlight,
                    always ? standard.color(QPalette::Inactive, QPalette::Highlight)
                           : colors.color(QPalette::Inactive, QPalette::Base));
    colors.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    always ? standard.color(QPalette::Inactive, QPalette::HighlightedText)
                           : colors.color(QPalette::Inactive, QPalette::Text));
    setPalette(colors);
}

HTREEITEM CTreeCtrl::InsertItem(std::string_view text) {
    auto* item =
        new QTreeWidgetItem(QStringList{QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))});
    // Qt makes the first item current by itself; the selection stays the program's to choose.
    const QSignalBlocker quiet(this);
    // The previous current item is remembered so it can be restored if Qt changes it during the
    // add.
    QTreeWidgetItem* const current = currentItem();
    addTopLevelItem(item);
    // The restore happens under the blocker, so the interim change sends no TVN_SELCHANGED.
    if (currentItem() != current)
        setCurrentItem(current);
    return HandleOf(item);
}

std::string CTreeCtrl::GetItemText(HTREEITEM item) const {
    const QTreeWidgetItem* own = ItemOf(item);
    return own ? own->text(0).toStdString() : std::string();
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
    QTreeWidgetItem* own = ItemOf(item);
    // A null handle succeeds and clears the selection, while a handle not among the items fails.
    if (item && !own)
        return FALSE;
    setCurrentItem(own);
    // setCurrentItem(nullptr) can leave items selected, so the selection is cleared explicitly.
    if (!own)
        clearSelection();
    return TRUE;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    QTreeWidgetItem* current = currentItem();
    // A current item that is not selected, as after clearSelection, counts as no selection.
    return current && current->isSelected() ? HandleOf(current) : nullptr;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, CRect* rect) const {
    const QTreeWidgetItem* own = ItemOf(item);
    if (!own || !rect)
        return FALSE;
    // visualItemRect is in viewport coordinates. Shifting by the viewport's offset gives control
    // coordinates, past the frame.
    const QRect row = visualItemRect(own).translated(viewport()->geometry().topLeft());
    *rect = {row.left(), row.top(), row.left() + row.width(), row.top() + row.height()};
    return TRUE;
}

QTreeWidgetItem* CTreeCtrl::ItemOf(HTREEITEM item) const {
    // Any pointer value is accepted, but it is returned only when it equals a current top-level
    // item. Unknown handles give null.
    auto* own = reinterpret_cast<QTreeWidgetItem*>(item);
    for (int index = 0; own && index < topLevelItemCount(); ++index)
        if (topLevelItem(index) == own)
            return own;
    return nullptr;
}

HTREEITEM CTreeCtrl::HandleOf(QTreeWidgetItem* item) {
    return reinterpret_cast<HTREEITEM>(item);
}

void CTreeCtrl::NotifySelectionChange(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    NMTREEVIEW change;
    change.hdr.code = TVN_SELCHANGED;
    // m_action is TVC_UNKNOWN outside mouse and key handling, so changes the program makes report
    // an unknown action.
    change.action = m_action;
    change.itemOld.hItem = HandleOf(previous);
    change.itemNew.hItem = HandleOf(current);
    NotifyParent(change.hdr);
}

bool CTreeCtrl::event(QEvent* event) {
    if (PreTranslateMessage(event))
        return true;
    return QTreeWidget::event(event);
}

void CTreeCtrl::mousePressEvent(QMouseEvent* event) {
    // The action is set before Qt's handling because the selection signal fires synchronously
    // inside it.
    m_action = TVC_BYMOUSE;
    QTreeWidget::mousePressEvent(event);
    m_action = TVC_UNKNOWN;
}

void CTreeCtrl::keyPressEvent(QKeyEvent* event) {
    m_action = TVC_BYKEYBOARD;
    QTreeWidget::keyPressEvent(event);
    m_action = TVC_UNKNOWN;
}

// Qt makes the first item current when a view without one gets the focus; the selection stays the user's
// and the program's to choose.
void CTreeCtrl::focusInEvent(QFocusEvent* event) {
    // With a current item already present, Qt keeps it, so nothing is blocked.
    if (currentItem()) {
        QTreeWidget::focusInEvent(event);
        return;
    }
    // Signals are blocked so the item Qt makes current raises no TVN_SELCHANGED. The current item
    // and the selection are then cleared again.
    const QSignalBlocker quiet(this);
    QTreeWidget::focusInEvent(event);
    setCurrentItem(nullptr);
    clearSelection();
}
