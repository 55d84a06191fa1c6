/*
 * Builds the list box on a QListWidget: each row is an item holding its text and, under
 * kItemDataRole, its item data. RowDelegate sizes every row and, for an owner-drawn style, hands
 * painting to PaintOwnerDrawnRow, which fills a DRAWITEMSTRUCT for DrawItem. Mouse and key input
 * runs inside HandleUserInput, which compares the selection before and after to send
 * LBN_SELCHANGE; the program's own calls skip it and so never send one. Selection mode and owner
 * drawing are read back from GetStyle, so they follow the latest SetStyle.
 */
#include "platform/ui/controls/ListBox.h"

#include "platform/core/ControlNotifications.h"
#include "platform/core/SystemColors.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/controls/ControlKey.h"
#include "platform/ui/controls/OwnerDrawDC.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// CRect's right and bottom lie outside the rectangle: a QRect at 0 that is 10 wide gives right 10,
// where QRect::right() would give 9.
CRect ToCRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

constexpr int kItemDataRole = Qt::UserRole;
// The tallest row a list box accepts.
constexpr UINT kMaxItemHeight = 255;

} // namespace

// Draws the rows of an owner-drawn list through DrawItem, and gives every row the list's height.
class CListBox::RowDelegate : public QStyledItemDelegate {
public:
    // Parented to the list, so Qt deletes it with the list.
    explicit RowDelegate(CListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (m_list.IsOwnerDrawn())
            m_list.PaintOwnerDrawnRow(*painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
    }

    // A row is as wide as what it shows, so that the list scrolls across to the end of its widest row.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(m_list.GetItemWidth(index.row()));
        // Plain rows keep the style's height until SetItemHeight sets one.
        if (m_list.m_itemHeight > 0 || m_list.IsOwnerDrawn())
            size.setHeight(m_list.GetItemHeight(index.row()));
        return size;
    }

private:
    CListBox& m_list;
};

// m_delegate is built in the initializer list, before the body hands it to the view. Having no
// edit triggers keeps a double click from opening the row's text for editing.
CListBox::CListBox() : CWnd(this, /*attached=*/false), m_delegate(new RowDelegate(*this)) {
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

CListBox::~CListBox() = default;

BOOL CListBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return parent && parent->HasWindow() &&
           CreateControl(*parent->Widget(), static_cast<int>(id), style, rect);
}

void CListBox::SetStyle(DWORD style) {
    CWnd::SetStyle(style);
    // Extended selection wins when both selection bits are set.
    if (style & LBS_EXTENDEDSEL)
        setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (style & LBS_MULTIPLESEL)
        setSelectionMode(QAbstractItemView::MultiSelection);
    else
        setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled((style & LBS_SORT) != 0);
    setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setEnabled((style & WS_DISABLED) == 0);
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (parentWidget())
        setVisible((style & WS_VISIBLE) != 0);
    // Lays the rows out again, so sizeHint applies a changed owner-draw bit to the row heights.
    doItemsLayout();
}

bool CListBox::IsMultipleSelection() const {
    return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

bool CListBox::IsOwnerDrawn() const {
    return (GetStyle() & LBS_OWNERDRAWFIXED) != 0;
}

int CListBox::AddString(std::string_view text) {
    return InsertString(-1, text);
}

int CListBox::InsertString(int index, std::string_view text) {
    // index may equal count(), which appends just as -1 does.
    if (index < -1 || index > count())
        return LB_ERR;
    auto* row = new QListWidgetItem(ToQString(text));
    row->setData(kItemDataRole, QVariant::fromValue<qulonglong>(0));
    insertItem(index == -1 ? count() : index, row);
    // The row is looked up where the item ended: with LBS_SORT it may stand elsewhere than index.
    return QListWidget::row(row);
}

int CListBox::DeleteString(int index) {
    if (!HasRow(index))
        return LB_ERR;
    // takeItem only unlinks the row; the delete frees it.
    delete takeItem(index);
    return count();
}

void CListBox::ResetContent() {
    clear();
}

int CListBox::GetCount() const {
    return count();
}

int CListBox::GetCurSel() const {
    // A multiple-selection list answers its focused row whether or not that row is selected.
    if (IsMultipleSelection())
        return HasRow(currentRow()) ? currentRow() : LB_ERR;
    const std::vector<int> selected = GetSelItems();
    return selected.empty() ? LB_ERR : selected.front();
}

int CListBox::SetCurSel(int index) {
    if (IsMultipleSelection())
        return LB_ERR;
    if (!HasRow(index)) {
        // Any other index out of range leaves the selection as it was.
        if (index == -1)
            clearSelection();
        return LB_ERR;
    }
    // ClearAndSelect makes the row current and the only one selected. This sends no LBN_SELCHANGE
    // because it bypasses HandleUserInput.
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(index));
    return index;
}

int CListBox::GetSel(int index) const {
    if (!HasRow(index))
        return LB_ERR;
    return item(index)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select) {
    if (!IsMultipleSelection() || (index != -1 && !HasRow(index)))
        return LB_ERR;
    if (index == -1) {
        if (select)
            selectAll();
        else
            clearSelection();
    } else {
        item(index)->setSelected(select != FALSE);
    }
    return 0;
}

int CListBox::GetSelCount() const {
    if (!IsMultipleSelection())
        return LB_ERR;
    return static_cast<int>(GetSelItems().size());
}

std::vector<int> CListBox::GetSelItems() const {
    std::vector<int> selected;
    for (int row = 0; row < count(); ++row)
        if (item(row)->isSelected())
            selected.push_back(row);
    return selected;
}

int CListBox::GetText(int index, std::string& text) const {
    if (!HasRow(index))
        return LB_ERR;
    text = item(index)->text().toStdString();
    // The length counts UTF-8 bytes, so a row reading "é" answers 2.
    return static_cast<int>(text.size());
}

UINT_PTR CListBox::GetItemData(int index) const {
    // LB_ERR cast to UINT_PTR is the all-ones value.
    if (!HasRow(index))
        return static_cast<UINT_PTR>(LB_ERR);
    return static_cast<UINT_PTR>(item(index)->data(kItemDataRole).toULongLong());
}

int CListBox::SetItemData(int index, UINT_PTR data) {
    if (!HasRow(index))
        return LB_ERR;
    item(index)->setData(kItemDataRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

int CListBox::FindStringExact(int start, std::string_view text) const {
    const int rows = count();
    if (rows == 0)
        return LB_ERR;
    const QString wanted = ToQString(text);
    // A start outside the rows searches from row 0. With five rows and start 3, the order is 4, 0,
    // 1, 2, 3, with the start row last.
    const int first = HasRow(start) ? start + 1 : 0;
    for (int step = 0; step < rows; ++step) {
        const int row = (first + step) % rows;
        if (item(row)->text().compare(wanted, Qt::CaseInsensitive) == 0)
            return row;
    }
    return LB_ERR;
}

int CListBox::GetTopIndex() const {
    // indexAt takes viewport coordinates, so (0, 0) is the top-left of the shown rows; an empty
    // list answers 0.
    const QModelIndex top = indexAt(QPoint(0, 0));
    return top.isValid() ? top.row() : 0;
}

QPoint CListBox::ViewportOffset() const {
    return viewport()->geometry().topLeft();
}

int CListBox::GetItemRect(int index, CRect* rect) const {
    // visualItemRect is in viewport coordinates; adding ViewportOffset gives client coordinates.
    if (!HasRow(index) || !rect)
        return LB_ERR;
    *rect = ToCRect(visualItemRect(item(index)).translated(ViewportOffset()));
    return 0;
}

int CListBox::SetItemHeight(int, UINT height) {
    // The index is ignored: one height from 1 to 255 serves every row.
    if (height == 0 || height > kMaxItemHeight)
        return LB_ERR;
    m_itemHeight = static_cast<int>(height);
    // Makes the delegate's sizeHint pick up the new height.
    doItemsLayout();
    return 0;
}

int CListBox::GetItemHeight(int) const {
    if (m_itemHeight > 0)
        return m_itemHeight;
    // An owner-drawn list that was never told its height gives its rows the font's line and a pixel of air
    // above and below.
    if (IsOwnerDrawn())
        return fontMetrics().height() + 2;
    // Plain rows take the style's height for the first row, or the font's line when the list is
    // empty.
    return count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
}

int CListBox::GetItemWidth(int index) const {
    // Such rows have no text of their own to measure.
    if (!HasRow(index) || (IsOwnerDrawn() && !(GetStyle() & LBS_HASSTRINGS)))
        return 0;
    // The text margin of the style's item views, on either side.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // A text 100 pixels wide with a focus-frame margin of 2 gets 3 on each side, so 106.
    return fontMetrics().horizontalAdvance(item(index)->text()) + 2 * margin;
}

int CListBox::GetContentWidth() const {
    int widest = 0;
    for (int row = 0; row < count(); ++row)
        widest = std::max(widest, GetItemWidth(row));
    if (widest == 0)
        return 0;
    const int scrollBar =
        (GetStyle() & WS_VSCROLL) ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
    // The frame counts on both sides: a widest row of 106, a frame of 1 and a bar of 16 give 124.
    return widest + 2 * frameWidth() + scrollBar;
}

void CListBox::RedrawRow(int index) {
    // visualItemRect is already in viewport coordinates, which update takes as they are.
    if (HasRow(index))
        viewport()->update(visualItemRect(item(index)));
}

void CListBox::DrawItem(DRAWITEMSTRUCT*) {}

void CListBox::PaintOwnerDrawnRow(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    const QPoint offset = ViewportOffset();
    painter.save();
    // DrawItem draws in the list's client coordinates; the painter paints the viewport.
    painter.translate(-offset);
    {
        // The inner block ends the DC's life before painter.restore() undoes the translation.
        COwnerDrawDC dc(painter, *this, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW));
        DRAWITEMSTRUCT drawn;
        drawn.CtlType = ODT_LISTBOX;
        drawn.CtlID = static_cast<UINT>(GetDlgCtrlID());
        drawn.itemID = static_cast<UINT>(index.row());
        drawn.itemAction = ODA_DRAWENTIRE;
        if (option.state.testFlag(QStyle::State_Selected))
            drawn.itemState |= ODS_SELECTED;
        // ODS_FOCUS marks only the current row, and only while the list itself has the focus.
        if (index == currentIndex() && hasFocus())
            drawn.itemState |= ODS_FOCUS;
        if (!isEnabled())
            drawn.itemState |= ODS_DISABLED;
        drawn.hwndItem = this;
        drawn.pDC = &dc;
        // option.rect is in viewport coordinates; adding the offset gives client coordinates, and
        // the painter's -offset brings DrawItem's strokes back onto the row.
        drawn.rcItem = ToCRect(option.rect.translated(offset));
        drawn.itemData = static_cast<UINT_PTR>(index.data(kItemDataRole).toULongLong());
        DrawItem(&drawn);
    }
    painter.restore();
}

template <typename Handling>
void CListBox::HandleUserInput(Handling handling) {
    // The whole selection is compared, not only GetCurSel, so a Ctrl+click that adds a second row
    // in an extended list still counts. A click on the row already selected changes nothing and
    // sends nothing.
    const std::vector<int> before = GetSelItems();
    const int selectionBefore = GetCurSel();
    handling();
    if (GetSelItems() == before)
        return;
    // m_previousSelection moves only on a real change, so it still names the row left while
    // LBN_SELCHANGE is handled.
    m_previousSelection = selectionBefore;
    NotifyParent(LBN_SELCHANGE);
}

bool CListBox::event(QEvent* event) {
    if (PreTranslateMessage(event))
        return true;
    return QListWidget::event(event);
}

bool CListBox::viewportEvent(QEvent* event) {
    // Mouse events arrive on the viewport, so they too pass PreTranslateMessage.
    if (PreTranslateMessage(event))
        return true;
    return QListWidget::viewportEvent(event);
}

void CListBox::mousePressEvent(QMouseEvent* event) {
    // The right button never changes the selection of a list box; the list only reports it.
    if (event->button() == Qt::RightButton) {
        // Event positions are in viewport coordinates; the offset turns them into client ones.
        const QPoint point = event->position().toPoint() + ViewportOffset();
        OnRButtonDown(CPoint{point.x(), point.y()});
        event->accept();
        return;
    }
    HandleUserInput([&] { QListWidget::mousePressEvent(event); });
}

void CListBox::mouseMoveEvent(QMouseEvent* event) {
    HandleUserInput([&] { QListWidget::mouseMoveEvent(event); });
}

void CListBox::mouseReleaseEvent(QMouseEvent* event) {
    HandleUserInput([&] { QListWidget::mouseReleaseEvent(event); });
}

void CListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // A right double click counts as one more right press: it is reported and selects nothing.
        mousePressEvent(event);
        return;
    }
    HandleUserInput([&] { QListWidget::mouseDoubleClickEvent(event); });
    // Sent only when the click lands on a row, and after the selection handling, so LBN_SELCHANGE
    // comes first.
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        NotifyParent(LBN_DBLCLK);
}

void CListBox::keyPressEvent(QKeyEvent* event) {
    // Keys with no virtual code (0) are not reported to OnKeyDown.
    if (const UINT virtualKey = ControlVirtualKeyOf(*event))
        OnKeyDown(virtualKey);
    // Choosing every row is the window's own answer to the key it was just told of; were the list to
    // select every row as well, that would undo whatever the window chose.
    if (IsMultipleSelection() && event->matches(QKeySequence::SelectAll)) {
        event->accept();
        return;
    }
    HandleUserInput([&] { QListWidget::keyPressEvent(event); });
}

void CListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    NotifyParent(LBN_SETFOCUS);
}

void CListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    NotifyParent(LBN_KILLFOCUS);
}

void CListBox::OnRButtonDown(CPoint) {}

// The plain list does nothing with the key; the list's own handling follows either way.
void CListBox::OnKeyDown(UINT) {}
