/*
 * Tests the two value lists, CKorvACVListCtrl and CKorvBCVListCtrl. Each shows a name column and
 * an owner-drawn value column, one row per added channel. Recording wraps either list to note the
 * rows it paints. Show creates a list, calls InitColumns and shows the dialog. Forget settles
 * pending paints before clearing the drawn rows and messages, so only paints that follow a change
 * are counted. Cell gives a cell's bounds in client coordinates, and the pixel and click tests
 * locate everything through it. The tests cover column setup, how values are formatted, skipping
 * redundant repaints, value and mark colours, and click reports.
 */
#include "controls/KorvACVListCtrl.h"
#include "controls/KorvBCVListCtrl.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/SystemColors.h"
#include "platform/core/WindowStyles.h"
#include "tests/controls/ListTestSupport.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using listtest::ListDialog;

constexpr UINT kListId = 1601;
// Owner drawing sends every row through DrawItem, and single selection makes each click select
// exactly one row.
constexpr DWORD kValueListStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
constexpr COLORREF kChannelColor = RGB(200, 100, 0);

// A value list recording which rows it draws.
template <typename Base>
class Recording : public Base {
public:
    // The row is noted and then the list's own drawing runs, so pixel checks see real output.
    void DrawItem(DRAWITEMSTRUCT* item) override {
        drawnRows.insert(static_cast<int>(item->itemID));
        Base::DrawItem(item);
    }
    std::multiset<int> drawnRows;
};

class ValueListTest : public ::testing::Test {
protected:
    template <typename List>
    void Show(List& list) {
        ASSERT_TRUE(list.Create(kValueListStyle, CRect{10, 10, 260, 210}, &dialog, kListId));
        // Columns are set up only after Create has made the window.
        list.InitColumns();
        dialog.ShowAndSettle();
    }

    template <typename List>
    void Forget(List& list) {
        // Settling before clearing lets paints queued by earlier steps land first, so they do not
        // count against the next change.
        ListDialog::Settle();
        list.drawnRows.clear();
        dialog.ClearAll();
    }

    template <typename List>
    static CRect Cell(const List& list, int row, int column) {
        CRect rect;
        list.GetSubItemRect(row, column, LVIR_BOUNDS, rect);
        return rect;
    }

    ListDialog dialog;
    Recording<CKorvACVListCtrl> analog;
    Recording<CKorvBCVListCtrl> digital;
};

TEST_F(ValueListTest, ColumnsAreNameAndValueWithFullRowSelectionAndGridLines) {
    Show(analog);
    EXPECT_EQ(analog.GetColumnCount(), 2);
    EXPECT_EQ(analog.GetColumnWidth(0), 150);
    // At least 60 pixels, and room for a wide value and the title at the list's font.
    const QFontMetrics metrics(analog.font());
    EXPECT_GE(analog.GetColumnWidth(1), 60);
    // The value column fits the widest four-decimal text and the title, and is never narrower than
    // 60 pixels.
    EXPECT_GT(analog.GetColumnWidth(1), metrics.horizontalAdvance("-00000.0000"));
    EXPECT_GT(analog.GetColumnWidth(1), metrics.horizontalAdvance("Значение"));
    EXPECT_EQ(analog.headerItem()->text(0).toStdString(), "Название");
    EXPECT_EQ(analog.headerItem()->text(1).toStdString(), "Значение");
    EXPECT_EQ(analog.GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

struct FormatCase {
    double value;
    const char* analogText;
    const char* digitalText;
};

TEST_F(ValueListTest, RowsShowTheLabelAndTheValueInTheirFormats) {
    Show(analog);
    Show(digital);
    // Analog values are rounded to four decimals, so 1.23456 shows as 1.2346. Digital values drop
    // the fraction towards zero, so -2.5 shows as -2, 0.4 as 0 and 1234.5 as 1234.
    const std::vector<FormatCase> cases{
        {1.23456, "1.2346", "1"}, {0.0, "0.0000", "0"},          {0.4, "0.4000", "0"},
        {-2.5, "-2.5000", "-2"},  {1234.5, "1234.5000", "1234"},
    };
    for (const FormatCase& c : cases) {
        analog.AddChannel("U1", "V", c.value, kChannelColor);
        digital.AddChannel("D1", c.value, kChannelColor);
        // Both lists gain one row per case, so they share the same row index.
        const int row = analog.GetItemCount() - 1;
        EXPECT_EQ(analog.GetItemText(row, 1), c.analogText) << c.value;
        EXPECT_EQ(digital.GetItemText(row, 1), c.digitalText) << c.value;
    }
    // The analog label joins the name and the unit with a comma. The digital label is the name
    // alone.
    EXPECT_EQ(analog.GetRowText(0), "U1,V");
    EXPECT_EQ(digital.GetRowText(0), "D1");
    // The value read back is the rounded 1.2346, not the 1.23456 that was passed in.
    EXPECT_DOUBLE_EQ(analog.GetRowValue(0), 1.2346);
    EXPECT_EQ(analog.GetRowColor(0), kChannelColor);
    EXPECT_EQ(digital.GetRowColor(0), kChannelColor);
}

TEST_F(ValueListTest, AnUnchangedRowIsNeitherRewrittenNorRepainted) {
    Show(analog);
    for (const char* name : {"U0", "U1", "U2"})
        analog.AddChannel(name, "V", 1.2345, kChannelColor);
    Forget(analog);
    // Writing the same values again, setting row 3 of three rows, and setting row -1 each leave
    // every row unpainted.
    analog.UpdateChannel(1, "U1", "V", 1.2345, kChannelColor);
    analog.SetRowValue(3, 9.0);
    analog.SetRowText(-1, "x", "y");
    ListDialog::Settle();
    EXPECT_TRUE(analog.drawnRows.empty());

    // 1.23451 shows the same text as before, yet the row is still repainted because the value
    // itself changed.
    analog.SetRowValue(1, 1.23451);
    ListDialog::Settle();
    EXPECT_EQ(analog.GetItemText(1, 1), "1.2345") << "the same four decimals";
    EXPECT_EQ(analog.drawnRows, std::multiset<int>{1}) << "rewritten all the same";

    for (const auto& change : std::vector<std::function<void()>>{
             [&] { analog.SetRowText(2, "U2", "mV"); },
             [&] { analog.SetRowColor(2, RGB(1, 2, 3)); },
         }) {
        // Forget runs before each change, so each check sees only what that one change caused.
        Forget(analog);
        change();
        ListDialog::Settle();
        EXPECT_EQ(analog.drawnRows, std::multiset<int>{2});
    }
    EXPECT_EQ(analog.GetRowText(2), "U2,mV");
    EXPECT_EQ(analog.GetRowColor(2), RGB(1, 2, 3));
}

TEST_F(ValueListTest, DigitalValuesAreGreenForZeroBlueOtherwiseAndRedWhenSelected) {
    Show(digital);
    digital.AddChannel("D0", 0.0, kChannelColor);
    digital.AddChannel("D1", 1.0, kChannelColor);
    digital.AddChannel("D2", 0.0, kChannelColor);
    // Row 2 is selected by the program, so its value is drawn in the selected colour.
    digital.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    Forget(digital);
    const QImage rows = listtest::RowsImage(digital);
    const auto valueHolds = [&](int row, COLORREF color) {
        return listtest::AreaHolds(digital, rows, Cell(digital, row, 1), color);
    };
    const COLORREF green = RGB(0, 255, 0);
    const COLORREF blue = RGB(0, 0, 255);
    const COLORREF red = RGB(255, 0, 0);
    EXPECT_TRUE(valueHolds(0, green));
    EXPECT_FALSE(valueHolds(0, blue));
    EXPECT_TRUE(valueHolds(1, blue));
    EXPECT_FALSE(valueHolds(1, green));
    EXPECT_TRUE(valueHolds(2, red));
    EXPECT_FALSE(valueHolds(2, green));
}

TEST_F(ValueListTest, AnAnalogRowShowsItsColourMarkLabelAndValueAsSelectedOrNot) {
    Show(analog);
    analog.AddChannel("U0", "V", 1.5, kChannelColor);
    analog.AddChannel("U1", "V", 2.5, kChannelColor);
    analog.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    Forget(analog);
    const QImage rows = listtest::RowsImage(analog);
    using listtest::ToQRgb;
    const auto pixel = [&](int row, int dx, int dy) {
        const CRect r = Cell(analog, row, 0);
        return listtest::PixelAt(analog, rows, {r.left + dx, r.top + dy});
    };
    // The mark's size follows the row height, read here from a cell.
    const int h = Cell(analog, 0, 0).Height();

    // Unselected row 0 has a grey frame starting at (2,2), and selected row 1 has a highlight
    // frame starting at (1,1). Both have the channel colour at their centre.
    EXPECT_EQ(pixel(0, 2, 2), ToQRgb(GetSysColor(COLOR_GRAYTEXT))) << "a small grey-framed mark";
    EXPECT_EQ(pixel(0, h / 2, h / 2), ToQRgb(kChannelColor));
    EXPECT_EQ(pixel(1, 1, 1), ToQRgb(GetSysColor(COLOR_HIGHLIGHT))) << "a large highlight-framed mark";
    EXPECT_EQ(pixel(1, h / 2, h / 2), ToQRgb(kChannelColor));
    // Selection colours the mark and the value only, and leaves the row's background as it was.
    EXPECT_EQ(pixel(1, 0, h / 2), ToQRgb(GetSysColor(COLOR_WINDOW))) << "no highlighted background";

    CRect label = Cell(analog, 0, 0);
    label.left += h;
    // The label lies between the end of the mark and the start of the value column.
    label.right = Cell(analog, 0, 1).left;
    EXPECT_TRUE(listtest::AreaHolds(analog, rows, label, GetSysColor(COLOR_GRAYTEXT)));
    EXPECT_TRUE(listtest::AreaHolds(analog, rows, Cell(analog, 0, 1), GetSysColor(COLOR_WINDOWTEXT)));
    // The selected row's value is red and contains no normal text colour.
    EXPECT_TRUE(listtest::AreaHolds(analog, rows, Cell(analog, 1, 1), RGB(255, 0, 0)));
    EXPECT_FALSE(listtest::AreaHolds(analog, rows, Cell(analog, 1, 1), GetSysColor(COLOR_WINDOWTEXT)));
}

TEST_F(ValueListTest, AClickOnARowReportsItsIndexAndADoubleClickStillReachesTheDialog) {
    Show(digital);
    digital.AddChannel("D0", 0, kChannelColor);
    digital.AddChannel("D1", 1, kChannelColor);
    digital.AddChannel("D2", 1, kChannelColor);
    Forget(digital);
    listtest::Click(digital, listtest::CentreInViewport(digital, Cell(digital, 2, 1)));
    // A click on row 2's value cell reports row 2 in lParam.
    EXPECT_EQ(dialog.ValuesOf(UWM_KORV_LIST_CTRL_SELCHANGE), std::vector<LPARAM>{2});

    dialog.ClearAll();
    listtest::DoubleClick(digital, listtest::CentreInViewport(digital, Cell(digital, 1, 1)));
    // The double click on row 1 reports it once. After that, NM_DBLCLK for row 1 is the last
    // notification the dialog received.
    EXPECT_EQ(dialog.ValuesOf(UWM_KORV_LIST_CTRL_SELCHANGE), std::vector<LPARAM>{1});
    ASSERT_FALSE(dialog.records.empty());
    EXPECT_EQ(dialog.records.back().hdr.code, NM_DBLCLK);
    EXPECT_EQ(dialog.records.back().iItem, 1);
}

} // namespace
