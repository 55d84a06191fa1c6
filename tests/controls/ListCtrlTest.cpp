/*
 * Tests report-style lists. A plain CListCtrl is used for native notifications and column
 * handling, CKorvListCtrl for its registered selection message, and RecordingListCtrl for owner
 * drawing. Fill creates a list with a 100-pixel Name column and a right-aligned 80-pixel Size
 * column, fills four rows holding "row N" and N*10, then shows the dialog and clears what it
 * recorded. The dialog copies the NMLISTVIEW of every WM_NOTIFY. Changes filters those copies down
 * to LVN_ITEMCHANGED entries, so the order of state losses and gains can be compared.
 */
#include "controls/KorvListCtrl.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/WindowStyles.h"
#include "tests/controls/ListTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>

#include <string>
#include <vector>

namespace {

using listtest::ListDialog;

constexpr UINT kListId = 1501;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;

// A list control whose owner drawing records what it was asked to draw.
class RecordingListCtrl : public CKorvListCtrl {
public:
    // The base drawing is replaced: the call is copied and the whole rectangle is painted blue, so
    // the pixel check can tell which coordinate system the drawing used.
    void DrawItem(DRAWITEMSTRUCT* item) override {
        drawn.push_back(*item);
        item->pDC->FillSolidRect(item->rcItem, RGB(0, 0, 255));
    }
    // The structures are stored by value because the item pointer is only valid during the call.
    std::vector<DRAWITEMSTRUCT> drawn;
};

// One state change as the dialog saw it: the row, its new state and its old one.
struct Change {
    int row;
    UINT newState;
    UINT oldState;
    // Defaulted equality lets whole vectors of changes be compared in one expectation.
    bool operator==(const Change&) const = default;
};

class ListCtrlTest : public ::testing::Test {
protected:
    // Written as a template so it works for all three list types. A failing ASSERT inside it
    // returns only from Fill, not from the test.
    template <typename List>
    static void Fill(List& list, ListDialog& dialog, DWORD extraStyle) {
        ASSERT_TRUE(list.Create(kListStyle | extraStyle, CRect{10, 10, 310, 210}, &dialog, kListId));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        list.InsertColumn(1, "Size", LVCFMT_RIGHT, 80);
        for (int row = 0; row < 4; ++row) {
            list.InsertItem(row, "row " + std::to_string(row));
            list.SetItemText(row, 1, std::to_string(row * 10));
        }
        dialog.ShowAndSettle();
        dialog.ClearAll();
    }

    template <typename List>
    static QPoint RowPoint(const List& list, int row) {
        CRect rect;
        // The point used is the centre of the row's label in column 0.
        list.GetSubItemRect(row, 0, LVIR_LABEL, rect);
        return listtest::CentreInViewport(list, rect);
    }

    std::vector<Change> Changes() const {
        std::vector<Change> changes;
        for (const NMLISTVIEW& record : dialog.records)
            if (record.hdr.code == LVN_ITEMCHANGED)
                changes.push_back({record.iItem, record.uNewState, record.uOldState});
        return changes;
    }

    ListDialog dialog;
    CListCtrl plain;
    CKorvListCtrl korv;
};

constexpr UINT kSelectedFocused = LVIS_SELECTED | LVIS_FOCUSED;

TEST_F(ListCtrlTest, TheUsersChangesAreReportedLossFirstThenGain) {
    // The first click only gains a row, because nothing was selected before it.
    Fill(plain, dialog, LVS_SINGLESEL);
    listtest::Click(plain, RowPoint(plain, 0));
    ASSERT_EQ(Changes().size(), 1u);
    EXPECT_EQ(Changes()[0].row, 0);
    EXPECT_EQ(Changes()[0].newState, kSelectedFocused);

    dialog.ClearAll();
    listtest::Click(plain, RowPoint(plain, 2));
    // Clicking row 2 reports row 0 losing selection and focus first, then row 2 gaining them.
    EXPECT_EQ(Changes(), (std::vector<Change>{{0, 0, kSelectedFocused}, {2, kSelectedFocused, 0}}));

    dialog.ClearAll();
    listtest::PressKey(plain, Qt::Key_Up);
    // The Up key from row 2 moves the selection to row 1 in the same loss-then-gain order.
    EXPECT_EQ(Changes(), (std::vector<Change>{{2, 0, kSelectedFocused}, {1, kSelectedFocused, 0}}));
    EXPECT_EQ(plain.GetNextItem(-1, LVNI_SELECTED), 1);
    // Every notification carries the list's control ID.
    for (const NMLISTVIEW& record : dialog.records)
        EXPECT_EQ(record.hdr.idFrom, kListId);
}

TEST_F(ListCtrlTest, TheProgramsChangesAreNotReported) {
    Fill(plain, dialog, LVS_SINGLESEL);
    plain.SetItemState(1, kSelectedFocused, kSelectedFocused);
    plain.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // In single-selection mode, selecting row 2 deselects row 1, but the focus stays on row 1, as
    // the next check shows.
    EXPECT_EQ(plain.GetNextItem(-1, LVNI_SELECTED), 2) << "a single-selection list keeps one selected row";
    EXPECT_EQ(plain.GetItemState(1, kSelectedFocused), LVIS_FOCUSED);
    // Row -1 applies the change to every row.
    plain.SetItemState(-1, 0, LVIS_SELECTED);
    plain.InsertItem(0, "new");
    plain.DeleteItem(3);
    plain.DeleteAllItems();
    // None of these program calls produced any message at all.
    EXPECT_TRUE(dialog.Messages().empty());
}

TEST_F(ListCtrlTest, ClicksDoubleClicksAndRightClicksReachTheDialogWithTheirRow) {
    Fill(plain, dialog, LVS_SINGLESEL);
    listtest::Click(plain, RowPoint(plain, 1), Qt::RightButton);
    listtest::DoubleClick(plain, RowPoint(plain, 3));
    std::vector<std::pair<UINT, int>> clicks;
    for (const NMLISTVIEW& record : dialog.records)
        if (record.hdr.code != LVN_ITEMCHANGED)
            clicks.emplace_back(record.hdr.code, record.iItem);
    // A double click also produces NM_CLICK for its first press, ahead of NM_DBLCLK on the same
    // row.
    EXPECT_EQ(clicks, (std::vector<std::pair<UINT, int>>{{NM_RCLICK, 1}, {NM_CLICK, 3}, {NM_DBLCLK, 3}}));
}

TEST_F(ListCtrlTest, TheLibraryListReportsRowsGainingAStateByItsRegisteredMessageOnly) {
    Fill(korv, dialog, LVS_SINGLESEL);
    listtest::Click(korv, RowPoint(korv, 1));
    listtest::Click(korv, RowPoint(korv, 2));
    listtest::DoubleClick(korv, RowPoint(korv, 0));
    korv.SetItemState(3, kSelectedFocused, kSelectedFocused);

    // Clicks on rows 1 and 2, then the double click on row 0, give 1, 2, 0. The SetItemState on
    // row 3 adds nothing.
    EXPECT_EQ(dialog.ValuesOf(UWM_KORV_LIST_CTRL_SELCHANGE), (std::vector<LPARAM>{1, 2, 0}))
        << "rows losing their state are not reported, nor the program's changes";
    for (const auto& message : dialog.MessagesOf(UWM_KORV_LIST_CTRL_SELCHANGE))
        EXPECT_EQ(message.wParam, kListId);
    // The three NM_CLICKs come from rows 1 and 2 and from the first press of the double click.
    EXPECT_EQ(dialog.NotifyCodes(), (std::vector<UINT>{NM_CLICK, NM_CLICK, NM_CLICK, NM_DBLCLK}))
        << "the native double click still reaches the dialog, LVN_ITEMCHANGED never does";
}

TEST_F(ListCtrlTest, AColumnInsertedBetweenOthersMovesTheirTextsRight) {
    // A zero extra style leaves this list multi-select.
    Fill(plain, dialog, 0);
    EXPECT_EQ(plain.InsertColumn(1, "M", LVCFMT_CENTER, 40), 1);
    // An index past the end lands at the end, which is column 3.
    EXPECT_EQ(plain.InsertColumn(9, "L", LVCFMT_LEFT, 30), 3);
    EXPECT_EQ(plain.GetItemText(2, 0), "row 2");
    EXPECT_EQ(plain.GetItemText(2, 1), "");
    // The former Size text "20" has moved to column 2, and the new column 1 is empty.
    EXPECT_EQ(plain.GetItemText(2, 2), "20");
    EXPECT_EQ(plain.GetColumnWidth(0), 100);
    EXPECT_EQ(plain.GetColumnWidth(1), 40);
    EXPECT_EQ(plain.GetColumnWidth(2), 80);
    EXPECT_EQ(plain.GetColumnWidth(3), 30);
    // Column 4 and row 4 are both one past the last that exists.
    EXPECT_FALSE(plain.SetItemText(2, 4, "no such column"));
    EXPECT_FALSE(plain.SetItemText(4, 0, "no such row"));
}

// A column is never narrower than its heading or a cell's text, whatever width the program gives it, and the
// columns beyond the list's width are scrolled to.
TEST_F(ListCtrlTest, AColumnIsAsWideAsItsHeadingAndItsCells) {
    Fill(plain, dialog, 0);
    const QString heading = QStringLiteral("Коэффициент модуля");
    const QString cell = QStringLiteral("Модуль входов тока нулевой последовательности ячеек");
    // The heading is measured with the header's font, and cell text with the list's font.
    const int headingWidth = plain.header()->fontMetrics().horizontalAdvance(heading);
    const int cellWidth = plain.fontMetrics().horizontalAdvance(cell);
    ASSERT_EQ(plain.InsertColumn(2, heading.toStdString(), LVCFMT_LEFT, 30), 2);
    EXPECT_GT(plain.GetColumnWidth(2), headingWidth);
    ASSERT_TRUE(plain.SetItemText(1, 2, cell.toStdString()));
    EXPECT_GT(plain.GetColumnWidth(2), cellWidth);
    ASSERT_TRUE(plain.SetColumnWidth(2, 20));
    // Asking for 20 pixels does not shrink the column below its widest cell.
    EXPECT_GT(plain.GetColumnWidth(2), cellWidth) << "the program's width is the least a column has";
    // 400 is wider than the 300-pixel list, which forces horizontal scrolling.
    ASSERT_TRUE(plain.SetColumnWidth(0, 400));
    EXPECT_EQ(plain.GetColumnWidth(0), 400);
    // Lets the scroll bar's range update to the new header length.
    QApplication::processEvents();
    // The visible width plus the scroll range covers every column, so each one can be scrolled
    // into view.
    EXPECT_GE(plain.viewport()->width() + plain.horizontalScrollBar()->maximum(), plain.header()->length());
}

TEST_F(ListCtrlTest, AnOwnerDrawnRowIsDrawnOnceOverItsWholeWidth) {
    RecordingListCtrl list;
    Fill(list, dialog, LVS_OWNERDRAWFIXED | LVS_SINGLESEL);
    // A distinctive value, so the test can check that item data reaches DrawItem.
    list.SetItemData(2, 0xABC);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    ListDialog::Settle();
    list.drawn.clear();
    // Grabbing the viewport repaints it. Because drawn was cleared just before, the calls counted
    // come only from this grab.
    const QImage rows = listtest::RowsImage(list);

    ASSERT_EQ(list.drawn.size(), 4u) << "one call per row, not per cell";
    const DRAWITEMSTRUCT& third = list.drawn[2];
    CRect bounds;
    ASSERT_TRUE(list.GetSubItemRect(2, 0, LVIR_BOUNDS, bounds));
    EXPECT_EQ(third.CtlType, ODT_LISTVIEW);
    EXPECT_EQ(third.itemID, 2u);
    // For column 0, LVIR_BOUNDS gives the whole row: 100 plus 80 is 180.
    EXPECT_EQ(third.rcItem, bounds);
    EXPECT_EQ(bounds.Width(), 180) << "both columns";
    EXPECT_EQ(third.itemData, 0xABCu);
    EXPECT_EQ(third.itemState & ODS_SELECTED, ODS_SELECTED);
    EXPECT_EQ(list.drawn[1].itemState & ODS_SELECTED, 0u);
    EXPECT_EQ(listtest::PixelAt(list, rows, {bounds.right - 2, bounds.top + 2}), qRgb(0, 0, 255))
        << "DrawItem paints in the list's client coordinates";

    list.drawn.clear();
    // Update on one row repaints only that row.
    list.Update(1);
    ListDialog::Settle();
    ASSERT_EQ(list.drawn.size(), 1u);
    EXPECT_EQ(list.drawn[0].itemID, 1u);
}

} // namespace
