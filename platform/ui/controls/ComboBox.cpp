/*
 * Implements the framework's combo box over QComboBox: the list calls map onto Qt's items, with
 * item data under Qt::UserRole and CB_ERR for indexes out of range. Program calls run inside
 * ProgramChange, so OnCurrentIndexChanged can tell them from the user's picks and OnActivated
 * sends CBN_SELCHANGE only for a user's real change. Owner-drawn boxes give the open list to
 * OwnerDrawnComboRows and paint the closed face in PaintOwnerDrawnFace, both filling a
 * DRAWITEMSTRUCT for DrawItem. event turns Qt's focus, mouse, leave and wheel events into the
 * parent's notifications and the virtual handlers.
 */
#include "platform/ui/controls/ComboBox.h"

#include "platform/core/OwnerDraw.h"
#include "platform/core/SystemColors.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/controls/OwnerDrawDC.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Stored as a qulonglong, wide enough for any UINT_PTR.
constexpr int kItemDataRole = Qt::UserRole;
// The frame around the closed face's item.
constexpr int kFaceFrame = 6;
// The room beside an item's text, in the closed face and in the open list.
constexpr int kItemTextRoom = 4;

// Focus moving between the box and its own open list carries PopupFocusReason; event uses this so
// opening or closing the list sends no CBN_SETFOCUS or CBN_KILLFOCUS.
bool IsPopupFocusChange(const QEvent* event) {
    return static_cast<const QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
}

} // namespace

// The rows of the open list of an owner-drawn box: each drawn by the box's DrawItem, all of one height.
class OwnerDrawnComboRows : public QAbstractItemDelegate {
public:
    // The box is the Qt parent, so the delegate is destroyed with it.
    explicit OwnerDrawnComboRows(CComboBox& box) : QAbstractItemDelegate(&box), m_box(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = static_cast<UINT>(m_box.GetDlgCtrlID());
        item.itemID = static_cast<UINT>(index.row());
        item.itemAction = ODA_DRAWENTIRE;
        // Qt's selected, focused and disabled view states become ODS_SELECTED, ODS_FOCUS and
        // ODS_DISABLED.
        if (option.state & QStyle::State_Selected)
            item.itemState |= ODS_SELECTED;
        if (option.state & QStyle::State_HasFocus)
            item.itemState |= ODS_FOCUS;
        if (!(option.state & QStyle::State_Enabled))
            item.itemState |= ODS_DISABLED;
        item.hwndItem = &m_box;
        // Qt's right and bottom are inclusive, so 1 is added: a 100-pixel row at x 0 gives right
        // 100.
        item.rcItem = {option.rect.left(), option.rect.top(), option.rect.right() + 1,
                       option.rect.bottom() + 1};
        item.itemData = m_box.GetItemData(index.row());
        COwnerDrawDC dc(*painter, m_box, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW));
        item.pDC = &dc;
        m_box.DrawItem(&item);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // GetItemHeight ignores its index for rows, so all rows share one height.
        return {option.rect.width(), m_box.GetItemHeight(0)};
    }

private:
    CComboBox& m_box;
};

// m_standardRows keeps Qt's own delegate, so SetStyle can restore it when owner drawing is turned
// off.
CComboBox::CComboBox()
    : CWnd(this, /*attached=*/false), m_ownerDrawnRows(new OwnerDrawnComboRows(*this)),
      m_standardRows(view()->itemDelegate()) {
    setMouseTracking(true);
    // Index changes record the selection and whether the program made it; activated follows a
    // user's pick and decides on CBN_SELCHANGE.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) { OnCurrentIndexChanged(index); });
    connect(this, &QComboBox::activated, this, [this](int) { OnActivated(); });
}

CComboBox::~CComboBox() = default;

// FALSE without a parent or when the parent has no window; otherwise CreateControl's result.
BOOL CComboBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return parent && parent->HasWindow() &&
           CreateControl(*parent->Widget(), static_cast<int>(id), style, rect);
}

void CComboBox::SetStyle(DWORD style) {
    CWnd::SetStyle(style);
    // Editable only when the bits under CBS_DROPDOWNLIST equal CBS_DROPDOWN exactly.
    setEditable((style & CBS_DROPDOWNLIST) == CBS_DROPDOWN);
    view()->setItemDelegate(IsOwnerDrawn() ? m_ownerDrawnRows : m_standardRows);
    setEnabled(!(style & WS_DISABLED));
    setFocusPolicy(style & WS_TABSTOP ? Qt::StrongFocus : Qt::ClickFocus);
    // Clearing WS_VISIBLE hides the box, but setting it does not show it here.
    if (!(style & WS_VISIBLE))
        hide();
}

void CComboBox::SetWindowText(std::string_view text) {
    // An editable box takes any text; otherwise only an item matching case-insensitively is
    // selected, and unmatched text changes nothing.
    if (isEditable()) {
        setEditText(ToQString(text));
        return;
    }
    if (const int found = FindStringExact(-1, text); found != CB_ERR)
        SetCurSel(found);
}

std::string CComboBox::GetWindowText() const {
    return currentText().toStdString();
}

bool CComboBox::IsOwnerDrawn() const {
    return (GetStyle() & CBS_OWNERDRAWFIXED) != 0;
}

// Owner-drawn boxes keep item texts only with CBS_HASSTRINGS; without it the text argument's
// address becomes the item data.
bool CComboBox::KeepsStrings() const {
    return !IsOwnerDrawn() || (GetStyle() & CBS_HASSTRINGS) != 0;
}

template <typename Change>
auto CComboBox::ProgramChange(Change change) {
    const bool outer = !m_programChanging;
    m_programChanging = true;
    const auto result = change();
    if (outer)
        m_programChanging = false;
    return result;
}

void CComboBox::OnCurrentIndexChanged(int index) {
    // Runs for every change, user's or program's; the user flag stays true only when no
    // ProgramChange was running.
    m_previousSelection = m_selection;
    m_selection = index < 0 ? CB_ERR : index;
    m_userChangedSelection = !m_programChanging;
}

void CComboBox::OnActivated() {
    // Qt reports a choice even when it chose the item already selected; the native box reports changes.
    if (!m_userChangedSelection)
        return;
    // Cleared so activating the same item again is not reported twice.
    m_userChangedSelection = false;
    NotifyParent(CBN_SELCHANGE);
}

int CComboBox::AddString(std::string_view text) {
    return InsertString(-1, text);
}

int CComboBox::InsertString(int index, std::string_view text) {
    // -1 or the count appends; anything larger fails with CB_ERR.
    const int count = GetCount();
    if (index > count)
        return CB_ERR;
    const int at = index < 0 ? count : index;
    return ProgramChange([&] {
        const int selection = GetCurSel();
        // Without kept strings the row gets empty text and its data is the address of the
        // characters passed in, which GetItemData later returns.
        const UINT_PTR data = KeepsStrings() ? 0 : reinterpret_cast<UINT_PTR>(text.data());
        insertItem(at, KeepsStrings() ? ToQString(text) : QString(), QVariant::fromValue<qulonglong>(data));
        // Qt selects the first item put into an empty box; the native box selects nothing by itself.
        if (selection == CB_ERR)
            setCurrentIndex(-1);
        return at;
    });
}

int CComboBox::DeleteString(int index) {
    if (index < 0 || index >= GetCount())
        return CB_ERR;
    return ProgramChange([&] {
        // Removing the selected item leaves no selection instead of Qt's move to a neighbour;
        // returns the number of items left.
        const bool wasSelected = index == GetCurSel();
        removeItem(index);
        if (wasSelected)
            setCurrentIndex(-1);
        return GetCount();
    });
}

void CComboBox::ResetContent() {
    ProgramChange([&] {
        clear();
        return 0;
    });
}

int CComboBox::GetCount() const {
    return count();
}

int CComboBox::GetCurSel() const {
    return currentIndex() < 0 ? CB_ERR : currentIndex();
}

int CComboBox::SetCurSel(int index) {
    const bool inRange = index >= 0 && index < GetCount();
    return ProgramChange([&] {
        // Any index out of range, -1 included, clears the selection and returns CB_ERR.
        setCurrentIndex(inRange ? index : -1);
        return inRange ? index : CB_ERR;
    });
}

std::string CComboBox::GetLBText(int index) const {
    return index < 0 || index >= GetCount() ? std::string() : itemText(index).toStdString();
}

int CComboBox::GetLBTextLen(int index) const {
    // Counts UTF-8 bytes of the converted text, not characters.
    return index < 0 || index >= GetCount() ? CB_ERR : static_cast<int>(GetLBText(index).size());
}

UINT_PTR CComboBox::GetItemData(int index) const {
    if (index < 0 || index >= GetCount())
        return static_cast<UINT_PTR>(CB_ERR);
    return static_cast<UINT_PTR>(itemData(index, kItemDataRole).toULongLong());
}

int CComboBox::SetItemData(int index, UINT_PTR data) {
    if (index < 0 || index >= GetCount())
        return CB_ERR;
    setItemData(index, QVariant::fromValue<qulonglong>(data), kItemDataRole);
    return 0;
}

namespace {

// The first item after startAfter, wrapping round, whose text matches.
template <typename Matches>
int FindItem(const QComboBox& box, int startAfter, Matches matches) {
    const int count = box.count();
    // A startAfter of -1 or out of range starts at item 0; otherwise the search starts after it
    // and wraps, reaching startAfter last. Example: 5 items, startAfter 3 checks 4, 0, 1, 2, 3. An
    // empty box returns CB_ERR.
    const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        if (matches(box.itemText(index)))
            return index;
    }
    return CB_ERR;
}

} // namespace

int CComboBox::FindString(int startAfter, std::string_view text) const {
    const QString wanted = ToQString(text);
    // A case-insensitive prefix match, so an empty text matches the first item checked.
    return FindItem(*this, startAfter,
                    [&](const QString& item) { return item.startsWith(wanted, Qt::CaseInsensitive); });
}

int CComboBox::FindStringExact(int startAfter, std::string_view text) const {
    const QString wanted = ToQString(text);
    return FindItem(*this, startAfter,
                    [&](const QString& item) { return item.compare(wanted, Qt::CaseInsensitive) == 0; });
}

int CComboBox::SelectString(int startAfter, std::string_view text) {
    const int found = FindString(startAfter, text);
    // Goes through SetCurSel, a program change, so no CBN_SELCHANGE follows.
    return found == CB_ERR ? CB_ERR : SetCurSel(found);
}

int CComboBox::SetItemHeight(int index, UINT height) {
    // Index -1 sizes the closed face to the height plus kFaceFrame; any other index sets the one
    // height of every row and lays the open list out again.
    if (height == 0 || height > 255)
        return CB_ERR;
    if (index < 0) {
        resize(width(), static_cast<int>(height) + kFaceFrame);
    } else {
        m_rowHeight = static_cast<int>(height);
        view()->doItemsLayout();
    }
    return 0;
}

int CComboBox::GetItemHeight(int index) const {
    if (index < 0)
        return height() - kFaceFrame;
    // Without SetItemHeight rows are the font's height plus 2.
    return m_rowHeight > 0 ? m_rowHeight : fontMetrics().height() + 2;
}

int CComboBox::GetItemWidth(int index) const {
    // 0 for an index out of range or for owner-drawn items that keep no strings.
    if (index < 0 || index >= GetCount() || !KeepsStrings())
        return 0;
    return fontMetrics().horizontalAdvance(itemText(index)) + kItemTextRoom;
}

int CComboBox::WidestItemWidth() const {
    int widest = 0;
    for (int index = 0; index < GetCount(); ++index)
        widest = std::max(widest, GetItemWidth(index));
    return widest;
}

int CComboBox::GetContentWidth() const {
    // 0 when no item has a measurable text; otherwise the style grows the widest text into a whole
    // box width.
    const int widest = WidestItemWidth();
    if (widest == 0)
        return 0;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, fontMetrics().height()), this)
        .width();
}

void CComboBox::DrawItem(DRAWITEMSTRUCT*) {}

void CComboBox::showPopup() {
    // Notified before the list opens, so items the parent adds then count in the width below;
    // m_dropped pairs it with one CBN_CLOSEUP.
    NotifyParent(CBN_DROPDOWN);
    m_dropped = true;
    // The open list shows every item whole even where the closed box is narrower than its items; Qt widens
    // it only for the texts it keeps.
    view()->setMinimumWidth(WidestItemWidth() + 2 * view()->frameWidth() +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    QComboBox::showPopup();
}

void CComboBox::hidePopup() {
    QComboBox::hidePopup();
    // hidePopup can run without an open list; CBN_CLOSEUP follows only one that showPopup opened.
    if (m_dropped) {
        m_dropped = false;
        NotifyParent(CBN_CLOSEUP);
    }
}

bool CComboBox::event(QEvent* event) {
    // PreTranslateMessage sees every event first and can consume it.
    if (PreTranslateMessage(event))
        return true;
    if (event->type() == QEvent::Wheel && m_wheelOnlyWhileFocused && !hasFocus()) {
        // Ignored, the wheel goes on to the widgets under the box.
        event->ignore();
        return false;
    }
    // Qt handles the event before the notifications below, so their handlers see the updated box.
    const bool handled = QComboBox::event(event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        OnMouseMove({at.x(), at.y()});
        break;
    }
    case QEvent::Leave:
        DeliverMouseLeave();
        break;
    case QEvent::FocusIn:
        if (!IsPopupFocusChange(event)) {
            NotifyParent(CBN_SETFOCUS);
            OnSetFocus();
        }
        break;
    case QEvent::FocusOut:
        if (!IsPopupFocusChange(event)) {
            NotifyParent(CBN_KILLFOCUS);
            OnKillFocus();
        }
        break;
    default:
        break;
    }
    return handled;
}

void CComboBox::paintEvent(QPaintEvent* event) {
    // OnPaintOver draws last, over either kind of face.
    if (IsOwnerDrawn())
        PaintOwnerDrawnFace();
    else
        QComboBox::paintEvent(event);
    QPainter painter(this);
    CPainterDC dc(painter);
    OnPaintOver(dc);
}

void CComboBox::PaintOwnerDrawnFace() {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws frame and arrow with no text or icon, leaving the edit field to DrawItem.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect face =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);

    DRAWITEMSTRUCT item;
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    // With nothing selected itemID is CB_ERR converted to UINT and itemData is 0.
    item.itemID = static_cast<UINT>(GetCurSel());
    item.itemState = ODS_COMBOBOXEDIT;
    // The closed face shows its item selected while the box has the focus, as the native box does.
    if (hasFocus())
        item.itemState |= ODS_SELECTED | ODS_FOCUS;
    if (!isEnabled())
        item.itemState |= ODS_DISABLED;
    item.hwndItem = this;
    item.rcItem = {face.left(), face.top(), face.right() + 1, face.bottom() + 1};
    item.itemData = GetCurSel() == CB_ERR ? 0 : GetItemData(GetCurSel());
    COwnerDrawDC dc(painter, *this, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW));
    item.pDC = &dc;
    DrawItem(&item);
}

void CComboBox::OnMouseMove(CPoint) {}

void CComboBox::OnSetFocus() {}

void CComboBox::OnKillFocus() {}

void CComboBox::OnPaintOver(CDC&) {}
