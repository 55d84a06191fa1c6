/*
 * Adapts a Qt tree widget into a flat, list-style control driven by window style bits and
 * row/column indexes. Rows are top-level items; each row's item data sits in column 0 under
 * kItemDataRole. Columns only ever widen to fit their heading and cells. Painting goes through
 * drawRow, which calls DrawItem for owner-drawn lists and adds grid lines. Mouse and key handlers
 * wrap Qt's own handling in HandleUserInput, which compares row states before and after and
 * reports each difference to the parent, followed by click notifications.
 */
#include "platform/ui/controls/ListCtrl.h"

#include "platform/core/ControlNotifications.h"
#include "platform/core/SystemColors.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/controls/OwnerDrawDC.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The right and bottom edges are exclusive, unlike QRect::right(): a rect at x 10 with width 5
// gives left 10 and right 15.
CRect ToCRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Splits the COLORREF into its red, green and blue channels; there is no alpha.
QColor ToQColor(COLORREF color) {
    return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

// Every alignment is vertically centred; any format other than right or centre aligns left.
Qt::Alignment AlignmentOf(int format) {
    switch (format) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Holds each row's item data, on column 0 only.
constexpr int kItemDataRole = Qt::UserRole;

} // namespace

// Turns the tree into a flat list: no root decoration, expansion or indentation, no in-place
// editing, and whole-row extended selection until SetStyle says otherwise.
CListCtrl::CListCtrl() : CWnd(this, /*attached=*/false) {
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // A minimum of 0 lets a section take any width it is given.
    header()->setMinimumSectionSize(0);
    ApplySelectionPalette();
}

CListCtrl::~CListCtrl() = default;

BOOL CListCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return parent && parent->HasWindow() &&
           CreateControl(*parent->Widget(), static_cast<int>(id), style, rect);
}

void CListCtrl::SetStyle(DWORD style) {
    CWnd::SetStyle(style);
    setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                             : QAbstractItemView::ExtendedSelection);
    // The header shows only in report view.
    setHeaderHidden((style & LVS_REPORT) == 0);
    setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setEnabled((style & WS_DISABLED) == 0);
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // A widget without a parent becomes a top-level window when shown, so visibility is applied
    // only once the list has a parent.
    if (parentWidget())
        setVisible((style & WS_VISIBLE) != 0);
    // Runs after CWnd::SetStyle because it reads LVS_SHOWSELALWAYS through GetStyle().
    ApplySelectionPalette();
    viewport()->update();
}

// Without LVS_SHOWSELALWAYS, the inactive highlight takes the base and text colours, so selected
// rows look unselected while another widget has focus. With it, the style's standard inactive
// highlight is restored.
void CListCtrl::ApplySelectionPalette() {
    QPalette colors = palette();
    const QPalette standard = style()->standardPalette();
    if (GetStyle() & LVS_SHOWSELALWAYS) {
        colors.setColor(QPalette::Inactive, QPalette::Highlight,
                        standard.color(QPalette::Inactive, QPalette::Highlight));
        colors.setColor(QPalette::Inactive, QPalette::HighlightedText,
                        standard.color(QPalette::Inactive, QPalette::HighlightedText));
    } else {
        colors.setColor(QPalette::Inactive, QPalette::Highlight,
                        colors.color(QPalette::Inactive, QPalette::Base));
        colors.setColor(QPalette::Inactive, QPalette::HighlightedText,
                        colors.color(QPalette::Inactive, QPalette::Text));
    }
    setPalette(colors);
}

bool CListCtrl::IsOwnerDrawn() const {
    return (GetStyle() & LVS_OWNERDRAWFIXED) != 0;
}

DWORD CListCtrl::SetExtendedStyle(DWORD extendedStyle) {
    const DWORD before = m_extendedStyle;
    m_extendedStyle = extendedStyle;
    // Grid lines are read in drawRow at paint time, so the viewport update below is enough to show
    // or hide them.
    setAllColumnsShowFocus((extendedStyle & LVS_EX_FULLROWSELECT) != 0);
    viewport()->update();
    return before;
}

// A column beyond the last is clamped to the end: inserting at 7 into 3 columns gives column 3.
// Current section widths are saved first and reapplied after the count changes, with the new width
// slotted in. For example, widths {50, 80, 60} with 40 inserted at 1 become {50, 40, 80, 60}.
int CListCtrl::InsertColumn(int column, std::string_view heading, int format, int width) {
    if (column < 0)
        return -1;
    const int columns = columnCount();
    column = std::min(column, columns);
    std::vector<int> widths;
    for (int c = 0; c < columns; ++c)
        widths.push_back(header()->sectionSize(c));
    setColumnCount(columns + 1);
    // Every later column, in the header and in each row, moves one place right.
    QTreeWidgetItem* head = headerItem();
    // Walks from the new last column down to column, copying each text and alignment one place
    // right, then clears column. With 3 columns and column 1, 2 moves to 3, then 1 to 2.
    const auto shift = [&](QTreeWidgetItem* row) {
        for (int c = columns; c > column; --c) {
            row->setText(c, row->text(c - 1));
            row->setTextAlignment(c, Qt::Alignment::fromInt(row->textAlignment(c - 1)));
        }
        row->setText(column, QString());
    };
    shift(head);
    for (int row = 0; row < topLevelItemCount(); ++row) {
        shift(topLevelItem(row));
        // Existing rows take the new column's alignment; InsertItem later copies it from the
        // header item for new rows.
        topLevelItem(row)->setTextAlignment(column, AlignmentOf(format));
    }
    head->setText(column, ToQString(heading));
    head->setTextAlignment(column, AlignmentOf(format));
    widths.insert(widths.begin() + column, width >= 0 ? width : header()->defaultSectionSize());
    for (int c = 0; c <= columns; ++c)
        header()->resizeSection(c, widths[static_cast<std::size_t>(c)]);
    // The given width is only a minimum; a longer heading widens the column.
    WidenColumn(column, ColumnContentWidth(column));
    return column;
}

// Starts from the header's own size hint and takes the widest cell. This scans every row, and
// GetCellWidth is virtual, so subclasses' measurements count too.
int CListCtrl::ColumnContentWidth(int column) const {
    int width = header()->sectionSizeHint(column);
    for (int row = 0; row < topLevelItemCount(); ++row)
        width = std::max(width, GetCellWidth(row, column));
    return width;
}

void CListCtrl::WidenColumn(int column, int width) {
    if (width > header()->sectionSize(column))
        header()->resizeSection(column, width);
}

// Example: a text 40 pixels wide with a focus-frame margin of 2 gives a margin of 3 on each side,
// so 46.
int CListCtrl::GetCellWidth(int row, int column) const {
    if (!HasRow(row) || column < 0 || column >= columnCount())
        return 0;
    // The text margin of the style's item views, on either side.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return fontMetrics().horizontalAdvance(topLevelItem(row)->text(column)) + 2 * margin;
}

int CListCtrl::GetContentWidth() const {
    if (columnCount() == 0)
        return 0;
    const int scrollBar =
        (GetStyle() & WS_VSCROLL) ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
    // The sum of all sections, plus the frame on both sides, plus the scroll bar when WS_VSCROLL
    // is set: 200 + 2·1 + 16 gives 218.
    return header()->length() + 2 * frameWidth() + scrollBar;
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= columnCount() || width < 0)
        return FALSE;
    // A width below the content width is raised to it: asking 0 for a column whose content needs
    // 60 gives 60.
    header()->resizeSection(column, std::max(width, ColumnContentWidth(column)));
    return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const {
    if (column < 0 || column >= columnCount())
        return 0;
    return header()->sectionSize(column);
}

// The new row is selectable but never editable or expandable. Its item data starts at 0, and each
// cell takes the alignment its column was inserted with.
int CListCtrl::InsertItem(int row, std::string_view text) {
    if (row < 0)
        return -1;
    row = std::min(row, topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    for (int c = 0; c < columnCount(); ++c)
        item->setTextAlignment(c, Qt::Alignment::fromInt(headerItem()->textAlignment(c)));
    item->setText(0, ToQString(text));
    item->setData(0, kItemDataRole, QVariant::fromValue<qulonglong>(0));
    insertTopLevelItem(row, item);
    // Only column 0 gets text here, so only it can need widening; without columns there is no
    // section 0.
    if (columnCount() > 0)
        WidenColumn(0, GetCellWidth(row, 0));
    return row;
}

BOOL CListCtrl::SetItemText(int row, int column, std::string_view text) {
    if (!HasRow(row) || column < 0 || column >= columnCount())
        return FALSE;
    topLevelItem(row)->setText(column, ToQString(text));
    WidenColumn(column, GetCellWidth(row, column));
    // The cell is painted again even when its text stays the same.
    viewport()->update(visualRect(indexFromItem(topLevelItem(row), column)));
    return TRUE;
}

std::string CListCtrl::GetItemText(int row, int column) const {
    if (!HasRow(row) || column < 0 || column >= columnCount())
        return {};
    return topLevelItem(row)->text(column).toStdString();
}

BOOL CListCtrl::SetItemData(int row, UINT_PTR data) {
    if (!HasRow(row))
        return FALSE;
    // Stored as a 64-bit value so that a pointer-sized UINT_PTR fits whole.
    topLevelItem(row)->setData(0, kItemDataRole, QVariant::fromValue<qulonglong>(data));
    return TRUE;
}

UINT_PTR CListCtrl::GetItemData(int row) const {
    if (!HasRow(row))
        return 0;
    return static_cast<UINT_PTR>(topLevelItem(row)->data(0, kItemDataRole).toULongLong());
}

BOOL CListCtrl::DeleteItem(int row) {
    if (!HasRow(row))
        return FALSE;
    // takeTopLevelItem detaches the row and hands it over, so it is deleted here; later rows move
    // up by one.
    delete takeTopLevelItem(row);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    clear();
    return TRUE;
}

UINT CListCtrl::GetItemState(int row, UINT mask) const {
    if (!HasRow(row))
        return 0;
    UINT state = 0;
    // A row is focused when it holds the selection model's current index; mask then filters the
    // result, so a selected, focused row asked for LVIS_SELECTED answers only that bit.
    if (topLevelItem(row)->isSelected())
        state |= LVIS_SELECTED;
    if (currentIndex().isValid() && currentIndex().row() == row)
        state |= LVIS_FOCUSED;
    return state & mask;
}

BOOL CListCtrl::SetItemState(int row, UINT state, UINT mask) {
    // Row -1 applies the same state to every row through the single-row path.
    if (row == -1) {
        for (int each = 0; each < topLevelItemCount(); ++each)
            SetItemState(each, state, mask);
        return TRUE;
    }
    if (!HasRow(row))
        return FALSE;
    // Changes made here go straight to the selection model and not through HandleUserInput, so
    // they send no LVN_ITEMCHANGED.
    const QModelIndex index = indexFromItem(topLevelItem(row));
    if (mask & LVIS_SELECTED) {
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Rows;
        // In a single-selection list, selecting a row clears every other row's selection first.
        if (!(state & LVIS_SELECTED))
            flags |= QItemSelectionModel::Deselect;
        else if (GetStyle() & LVS_SINGLESEL)
            flags |= QItemSelectionModel::ClearAndSelect;
        else
            flags |= QItemSelectionModel::Select;
        selectionModel()->select(index, flags);
    }
    // Clearing focus only drops the current index when this row holds it; otherwise the focused
    // row stays as it is.
    if (mask & LVIS_FOCUSED) {
        if (state & LVIS_FOCUSED)
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        else if (currentIndex().isValid() && currentIndex().row() == row)
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    return TRUE;
}

int CListCtrl::GetNextItem(int start, UINT flags) const {
    // Start -1 searches from row 0. A row matches when all of flags' bits are among its states, so
    // flags 0 matches the first row searched.
    for (int row = std::max(start + 1, 0); row < topLevelItemCount(); ++row)
        if (GetItemState(row, flags) == flags)
            return row;
    return -1;
}

BOOL CListCtrl::EnsureVisible(int row, BOOL) {
    if (!HasRow(row))
        return FALSE;
    scrollToItem(topLevelItem(row));
    return TRUE;
}

BOOL CListCtrl::RedrawItems(int first, int last) {
    if (first > last)
        return FALSE;
    // First is clamped to 0 and rows past the end are skipped; FALSE comes only when first is
    // after last. Each row's band spans the whole viewport width, so every column repaints.
    for (int row = std::max(first, 0); row <= last && row < topLevelItemCount(); ++row) {
        const QRect cell = visualRect(indexFromItem(topLevelItem(row)));
        viewport()->update(QRect(0, cell.top(), viewport()->width(), cell.height()));
    }
    return TRUE;
}

BOOL CListCtrl::Update(int row) {
    return HasRow(row) && RedrawItems(row, row);
}

// The viewport's position inside the widget, below the header and frame; adding it turns viewport
// coordinates into client coordinates.
QPoint CListCtrl::ViewportOffset() const {
    return viewport()->geometry().topLeft();
}

BOOL CListCtrl::GetSubItemRect(int row, int column, int area, CRect& rect) const {
    if (!HasRow(row) || column < 0 || column >= columnCount())
        return FALSE;
    QRect bounds = visualRect(indexFromItem(topLevelItem(row), column));
    // For column 0 with LVIR_BOUNDS the rect covers every column, starting at section 0's scrolled
    // position. Other areas give the single cell.
    if (column == 0 && area == LVIR_BOUNDS)
        bounds =
            QRect(header()->sectionViewportPosition(0), bounds.top(), header()->length(), bounds.height());
    rect = ToCRect(bounds.translated(ViewportOffset()));
    return TRUE;
}

void CListCtrl::DrawItem(DRAWITEMSTRUCT*) {}

void CListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    // Grid lines are drawn after the row so that neither path paints over them.
    if (IsOwnerDrawn())
        PaintOwnerDrawnRow(*painter, option, index);
    else
        QTreeWidget::drawRow(painter, option, index);
    if (m_extendedStyle & LVS_EX_GRIDLINES)
        PaintGridLines(*painter, option);
}

void CListCtrl::PaintOwnerDrawnRow(QPainter& painter, const QStyleOptionViewItem&,
                                   const QModelIndex& index) const {
    const int row = index.row();
    DRAWITEMSTRUCT drawn;
    // A row whose bounds cannot be found is left unpainted.
    if (!GetSubItemRect(row, 0, LVIR_BOUNDS, drawn.rcItem))
        return;
    const QPoint offset = ViewportOffset();
    painter.save();
    // DrawItem draws in the list's client coordinates; the painter paints the viewport.
    painter.translate(-offset);
    {
        // The inner scope destroys the device context before painter.restore() puts back the
        // painter's state.
        COwnerDrawDC dc(painter, *this, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW));
        drawn.CtlType = ODT_LISTVIEW;
        drawn.CtlID = static_cast<UINT>(GetDlgCtrlID());
        drawn.itemID = static_cast<UINT>(row);
        drawn.itemAction = ODA_DRAWENTIRE;
        // Selection is shown under the same rule as ApplySelectionPalette: only with focus or
        // LVS_SHOWSELALWAYS.
        const bool selectionShown = hasFocus() || (GetStyle() & LVS_SHOWSELALWAYS);
        if (GetItemState(row, LVIS_SELECTED) && selectionShown)
            drawn.itemState |= ODS_SELECTED;
        if (GetItemState(row, LVIS_FOCUSED) && hasFocus())
            drawn.itemState |= ODS_FOCUS;
        if (!isEnabled())
            drawn.itemState |= ODS_DISABLED;
        drawn.hwndItem = const_cast<CListCtrl*>(this);
        drawn.pDC = &dc;
        drawn.itemData = GetItemData(row);
        // Painting is const in Qt; drawing an item changes nothing of the list.
        const_cast<CListCtrl*>(this)->DrawItem(&drawn);
    }
    painter.restore();
}

void CListCtrl::PaintGridLines(QPainter& painter, const QStyleOptionViewItem& option) const {
    painter.save();
    painter.setPen(ToQColor(GetSysColor(COLOR_BTNFACE)));
    // Each row draws its own bottom line and a line at the last pixel of every section: a section
    // at 0 that is 100 wide gets a line at x 99.
    const int bottom = option.rect.bottom();
    painter.drawLine(option.rect.left(), bottom, option.rect.right(), bottom);
    for (int column = 0; column < columnCount(); ++column) {
        const int right = header()->sectionViewportPosition(column) + header()->sectionSize(column) - 1;
        painter.drawLine(right, option.rect.top(), right, bottom);
    }
    painter.restore();
}

std::vector<UINT> CListCtrl::RowStates() const {
    std::vector<UINT> states;
    states.reserve(static_cast<std::size_t>(topLevelItemCount()));
    for (int row = 0; row < topLevelItemCount(); ++row)
        states.push_back(GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED));
    return states;
}

template <typename Handling>
void CListCtrl::HandleUserInput(Handling handling) {
    const std::vector<UINT> before = RowStates();
    handling();
    const std::vector<UINT> after = RowStates();
    // Rows beyond the shorter snapshot are not compared, so rows added or removed by the handling
    // are not reported.
    const std::size_t rows = std::min(before.size(), after.size());
    std::vector<NMLISTVIEW> lost;
    std::vector<NMLISTVIEW> gained;
    for (std::size_t row = 0; row < rows; ++row) {
        if (before[row] == after[row])
            continue;
        NMLISTVIEW change;
        change.hdr.code = LVN_ITEMCHANGED;
        change.iItem = static_cast<int>(row);
        change.uNewState = after[row];
        change.uOldState = before[row];
        change.uChanged = LVIF_STATE;
        change.lParam = static_cast<LPARAM>(GetItemData(static_cast<int>(row)));
        ((after[row] & ~before[row]) != 0 ? gained : lost).push_back(change);
    }
    for (NMLISTVIEW& change : lost)
        NotifyParent(change.hdr);
    for (NMLISTVIEW& change : gained)
        NotifyParent(change.hdr);
}

// iItem is -1 and iSubItem 0 when no cell is under the mouse; ptAction is in client coordinates.
void CListCtrl::NotifyMouse(UINT code, const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    const QModelIndex index = indexAt(at);
    NMLISTVIEW click;
    click.hdr.code = code;
    click.iItem = index.isValid() ? index.row() : -1;
    click.iSubItem = index.isValid() ? index.column() : 0;
    const QPoint client = at + ViewportOffset();
    click.ptAction = CPoint{client.x(), client.y()};
    NotifyParent(click.hdr);
}

// PreTranslateMessage sees each event first and may consume it. Viewport events are routed the
// same way, since mouse events reach the viewport rather than the list.
bool CListCtrl::event(QEvent* event) {
    if (PreTranslateMessage(event))
        return true;
    return QTreeWidget::event(event);
}

bool CListCtrl::viewportEvent(QEvent* event) {
    if (PreTranslateMessage(event))
        return true;
    return QTreeWidget::viewportEvent(event);
}

void CListCtrl::mousePressEvent(QMouseEvent* event) {
    m_pressedButtons |= event->button();
    HandleUserInput([&] { QTreeWidget::mousePressEvent(event); });
}

void CListCtrl::mouseMoveEvent(QMouseEvent* event) {
    HandleUserInput([&] { QTreeWidget::mouseMoveEvent(event); });
}

// State notifications go out before NM_CLICK. A release counts as a click only when the same
// button was pressed in this list.
void CListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    HandleUserInput([&] { QTreeWidget::mouseReleaseEvent(event); });
    const Qt::MouseButton button = event->button();
    if (!m_pressedButtons.testFlag(button))
        return;
    m_pressedButtons &= ~Qt::MouseButtons(button);
    if (button == Qt::LeftButton)
        NotifyMouse(NM_CLICK, *event);
    else if (button == Qt::RightButton)
        NotifyMouse(NM_RCLICK, *event);
}

void CListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The release that ends a double click is no click of its own.
    m_pressedButtons &= ~Qt::MouseButtons(event->button());
    HandleUserInput([&] { QTreeWidget::mouseDoubleClickEvent(event); });
    if (event->button() == Qt::LeftButton)
        NotifyMouse(NM_DBLCLK, *event);
}

// Keyboard navigation changes selection and focus, so it is reported the same way as the mouse.
void CListCtrl::keyPressEvent(QKeyEvent* event) {
    HandleUserInput([&] { QTreeWidget::keyPressEvent(event); });
}
