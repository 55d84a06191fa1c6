/*
 * Tests the coloured-entry list box: that it holds at most a hundred entries, that it refuses
 * indices it does not hold, that changing one entry repaints only that row, that mouse selection
 * leaves the picture unchanged, and where active and inactive marks and texts land in pixels.
 * RecordingCLListBox forwards each DrawItem to the real drawing after noting the row, so a test
 * can check both the pixels and which rows were painted. The fixture builds the list with fixed
 * 20-pixel rows on a recording dialog. ShowAndForget must run before a change is made, so the
 * painting caused by showing the window is not counted.
 */
#include "controls/KorvCLListBox.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/SystemColors.h"
#include "platform/core/WindowStyles.h"
#include "tests/controls/ListTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using listtest::ListDialog;

constexpr UINT kListId = 1401;
// Every pixel offset in the drawing test is worked from this height.
constexpr int kRowHeight = 20;
// All entries share this colour, so a mark's interior can be found by its colour alone.
constexpr COLORREF kEntryColor = RGB(10, 200, 30);

// The coloured-entry list, recording which rows it draws.
class RecordingCLListBox : public CKorvCLListBox {
public:
    // The row is noted before the base drawing runs, and the base drawing still runs, so pixel
    // checks see the real output.
    void DrawItem(DRAWITEMSTRUCT* item) override {
        drawnRows.insert(static_cast<int>(item->itemID));
        CKorvCLListBox::DrawItem(item);
    }
    // A multiset keeps repeats, so a comparison with {2} fails if row 2 is painted twice or if any
    // other row is painted at all.
    std::multiset<int> drawnRows;
};

class CLListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // LBS_EXTENDEDSEL is what lets the shift-click in the mouse test select a range, and
        // LBS_OWNERDRAWFIXED is what makes DrawItem get called.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                    LBS_EXTENDEDSEL,
                                CRect{10, 10, 210, 210}, &dialog, kListId));
        list.SetItemHeight(0, kRowHeight);
    }

    void AddEntries(int count) {
        for (int entry = 0; entry < count; ++entry)
            ASSERT_TRUE(list.AddItem({"entry " + std::to_string(entry), kEntryColor, entry % 2 == 0}));
    }

    CRect Row(int row) const {
        CRect rect;
        list.GetItemRect(row, &rect);
        return rect;
    }

    // Shows the list and forgets what was drawn so far.
    void ShowAndForget() {
        // The dialog is settled before the clearing, so paints and messages caused by showing it
        // are discarded rather than left pending.
        dialog.ShowAndSettle();
        list.drawnRows.clear();
        dialog.ClearAll();
    }

    ListDialog dialog;
    RecordingCLListBox list;
};

TEST_F(CLListBoxTest, HoldsAHundredEntriesAndRefusesTheNext) {
    AddEntries(100);
    // The 101st entry is refused and the count stays at 100. ResetContent then frees the capacity
    // again.
    EXPECT_FALSE(list.AddItem({"one too many", kEntryColor, TRUE}));
    EXPECT_EQ(list.GetCount(), 100);

    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(list.AddItem({"first again", kEntryColor, TRUE}));
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(CLListBoxTest, ChangesOnlyEntriesItHolds) {
    AddEntries(5);
    // Index 5 is one past the last of five entries, -1 is below zero, and 99 and 100 lie inside or
    // at the capacity but beyond the count. All four are refused by every setter.
    for (const int index : {5, -1, 99, 100}) {
        EXPECT_FALSE(list.SetItemActive(index, TRUE)) << index;
        EXPECT_FALSE(list.SetItemText(index, "x")) << index;
        EXPECT_FALSE(list.SetItemColor(index, RGB(1, 2, 3))) << index;
        EXPECT_FALSE(list.SetItem(index, {"x", RGB(1, 2, 3), TRUE})) << index;
    }
    // A held index still works after the refusals, and none of the refused calls added an entry.
    EXPECT_TRUE(list.SetItemActive(4, TRUE));
    EXPECT_EQ(list.GetCount(), 5);
}

TEST_F(CLListBoxTest, ChangingOneEntryRepaintsOnlyItsRow) {
    AddEntries(6);
    ShowAndForget();
    ASSERT_TRUE(list.SetItemActive(2, TRUE));
    // Settle gives queued paints a chance to run before the drawn rows are compared.
    ListDialog::Settle();
    EXPECT_EQ(list.drawnRows, std::multiset<int>{2});

    list.drawnRows.clear();
    ASSERT_TRUE(list.SetItemColor(4, RGB(200, 0, 0)));
    ListDialog::Settle();
    EXPECT_EQ(list.drawnRows, std::multiset<int>{4});
}

TEST_F(CLListBoxTest, SelectingWithTheMouseChangesNothingOnScreen) {
    AddEntries(6);
    ShowAndForget();
    const QImage before = listtest::RowsImage(list);
    listtest::Click(list, listtest::CentreInViewport(list, Row(1)));
    // Clicking row 1 and then shift-clicking row 3 extends the selection over rows 1 to 3.
    listtest::Click(list, listtest::CentreInViewport(list, Row(3)), Qt::LeftButton, Qt::ShiftModifier);
    ListDialog::Settle();
    EXPECT_EQ(list.GetSelItems(), (std::vector<int>{1, 2, 3}));
    // One selection report arrives per click.
    EXPECT_EQ(dialog.MessagesOf(UWM_KORV_LIST_BOX_SELCHANGE).size(), 2u);
    EXPECT_TRUE(listtest::RowsImage(list) == before) << "the active flag, not the selection, shows an entry";
}

TEST_F(CLListBoxTest, DrawsALargeHighlightFramedMarkForAnActiveEntryAndASmallGreyOneOtherwise) {
    AddEntries(2); // entry 0 active, entry 1 not
    ShowAndForget();
    const QImage rows = listtest::RowsImage(list);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const auto pixel = [&](int row, int dx, int dy) {
        const CRect r = Row(row);
        return listtest::PixelAt(list, rows, {r.left + dx, r.top + dy});
    };
    using listtest::ToQRgb;
    // With h = 20, the active mark's frame runs from (1,1) to (17,17), a side of h - 3. The
    // inactive mark's frame runs from (2,2) to (16,16), a side of h - 5. The centre (10,10) holds
    // the entry colour in both, and (18,10) and (17,10) fall just outside each mark.
    const int h = kRowHeight;

    // Active: side h - 3 from (1, 1); its frame in the highlight colour.
    EXPECT_EQ(pixel(0, 0, 0), ToQRgb(window));
    EXPECT_EQ(pixel(0, 1, 1), ToQRgb(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(pixel(0, h - 3, h - 3), ToQRgb(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(pixel(0, h / 2, h / 2), ToQRgb(kEntryColor));
    EXPECT_EQ(pixel(0, h - 2, h / 2), ToQRgb(window));
    // Inactive: side h - 5 from (2, 2), framed in grey.
    EXPECT_EQ(pixel(1, 1, 1), ToQRgb(window));
    EXPECT_EQ(pixel(1, 2, 2), ToQRgb(GetSysColor(COLOR_GRAYTEXT)));
    EXPECT_EQ(pixel(1, h - 4, h - 4), ToQRgb(GetSysColor(COLOR_GRAYTEXT)));
    EXPECT_EQ(pixel(1, h / 2, h / 2), ToQRgb(kEntryColor));
    EXPECT_EQ(pixel(1, h - 3, h / 2), ToQRgb(window));

    // The texts beside the marks: highlight colour when active, grey when not.
    CRect activeText = Row(0);
    // The text is searched from h pixels in, which is past either mark.
    activeText.left += h;
    CRect inactiveText = Row(1);
    inactiveText.left += h;
    // AreaHolds is true if any one pixel matches, so the active text must contain highlight pixels
    // and no grey pixels.
    EXPECT_TRUE(listtest::AreaHolds(list, rows, activeText, GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_FALSE(listtest::AreaHolds(list, rows, activeText, GetSysColor(COLOR_GRAYTEXT)));
    EXPECT_TRUE(listtest::AreaHolds(list, rows, inactiveText, GetSysColor(COLOR_GRAYTEXT)));
    EXPECT_FALSE(listtest::AreaHolds(list, rows, inactiveText, GetSysColor(COLOR_HIGHLIGHT)));
}

} // namespace
