/*
 * Tests CKorvListBox inside a ListDialog that records the messages it receives. User clicks and
 * keys must reach the dialog as UWM_KORV_LIST_BOX_SELCHANGE, keys as UWM_KORV_LIST_BOX_KEYDOWN
 * with virtual key codes, and right clicks with screen points, while the program's own changes are
 * never reported. Further tests check row operations' return codes and owner-drawn rows.
 * ListBoxTest::Make creates, fills, settles and clears, so each test sees only what its own
 * actions caused. Two parameterised suites vary the selection style.
 */
#include "controls/KorvListBox.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WindowStyles.h"
#include "tests/controls/ListTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using listtest::ListDialog;

// The dialog expects this id in the wParam of every notification and in the low word of every
// WM_COMMAND.
constexpr UINT kListId = 1201;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY;

// A list box whose owner drawing records what it was asked to draw.
class RecordingListBox : public CKorvListBox {
public:
    void DrawItem(DRAWITEMSTRUCT* item) override {
        // Each DRAWITEMSTRUCT is stored by value for later checks; the blue fill lets a drawn row
        // be found by its pixel colour.
        drawn.push_back(*item);
        item->pDC->FillSolidRect(item->rcItem, RGB(0, 0, 255));
    }
    std::vector<DRAWITEMSTRUCT> drawn;
};

class ListBoxTest : public ::testing::Test {
protected:
    void Make(DWORD extraStyle, int rows = 6) {
        ASSERT_TRUE(list.Create(kListStyle | extraStyle, CRect{10, 10, 210, 210}, &dialog, kListId));
        for (int row = 0; row < rows; ++row)
            list.AddString("row " + std::to_string(row));
        dialog.ShowAndSettle();
        // Clearing after the list settles keeps creation and filling out of each test's record.
        dialog.ClearAll();
    }

    QPoint RowPoint(int row) const {
        CRect rect;
        list.GetItemRect(row, &rect);
        // Rows are clicked at their centre in viewport coordinates, where the list receives mouse
        // events.
        return listtest::CentreInViewport(list, rect);
    }

    std::vector<LPARAM> SelectionChanges() const { return dialog.ValuesOf(UWM_KORV_LIST_BOX_SELCHANGE); }

    ListDialog dialog;
    RecordingListBox list;
};

TEST_F(ListBoxTest, ReportsTheUsersSelectionChangesOnlyAndNeverTheNativeOne) {
    Make(0);
    list.SetCurSel(1);
    list.SetCurSel(-1);
    list.ResetContent();
    for (int row = 0; row < 4; ++row)
        list.AddString("again " + std::to_string(row));
    EXPECT_TRUE(dialog.Messages().empty()) << "the program's own changes are not reported";

    // Clicking row 2 twice, then pressing Down to reach row 3, should give exactly two reports,
    // because the second click changes nothing.
    listtest::Click(list, RowPoint(2));
    EXPECT_EQ(list.GetCurSel(), 2);
    listtest::Click(list, RowPoint(2));
    listtest::PressKey(list, Qt::Key_Down);
    EXPECT_EQ(list.GetCurSel(), 3);

    const auto changes = dialog.MessagesOf(UWM_KORV_LIST_BOX_SELCHANGE);
    ASSERT_EQ(changes.size(), 2u) << "a click on the selected row changes nothing";
    for (const auto& change : changes) {
        EXPECT_EQ(change.wParam, kListId);
        EXPECT_EQ(change.lParam, 0);
    }
    for (const WORD code : dialog.CommandCodes())
        EXPECT_NE(code, LBN_SELCHANGE);
}

// selected is the expected GetSelItems result and reported is the expected count of
// UWM_KORV_LIST_BOX_SELCHANGE messages.
struct SelectionCase {
    const char* name;
    DWORD style;
    // Clicked rows, each with its modifiers.
    std::vector<std::pair<int, Qt::KeyboardModifiers>> clicks;
    std::vector<int> selected;
    int reported;
    friend void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }
};

class ListBoxSelectionTest : public ListBoxTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(ListBoxSelectionTest, SelectsAsItsStyleSays) {
    const SelectionCase& c = GetParam();
    Make(c.style);
    for (const auto& [row, modifiers] : c.clicks)
        listtest::Click(list, RowPoint(row), Qt::LeftButton, modifiers);
    EXPECT_EQ(list.GetSelItems(), c.selected);
    EXPECT_EQ(static_cast<int>(SelectionChanges().size()), c.reported);
    // A single-selection list answers GetSelCount with LB_ERR, as the native list does.
    if (c.style == 0)
        EXPECT_EQ(list.GetSelCount(), LB_ERR);
    else
        EXPECT_EQ(list.GetSelCount(), static_cast<int>(c.selected.size()));
}

// Traces: Multiple selects 1, then 3, then clicks 1 again to drop it, leaving {3} with 3 reports.
// ExtendedWithShift selects 1, then Shift-clicks 3 to extend, giving {1, 2, 3}.
// ExtendedPlainClickReplaces builds {1, 3} with Ctrl, then a plain click on 4 leaves {4}.
INSTANTIATE_TEST_SUITE_P(
    Styles, ListBoxSelectionTest,
    ::testing::Values(SelectionCase{"Single", 0, {{1, Qt::NoModifier}, {3, Qt::NoModifier}}, {3}, 2},
                      SelectionCase{"MultipleTogglesEachRow",
                                    LBS_MULTIPLESEL,
                                    {{1, Qt::NoModifier}, {3, Qt::NoModifier}, {1, Qt::NoModifier}},
                                    {3},
                                    3},
                      SelectionCase{"ExtendedWithShift",
                                    LBS_EXTENDEDSEL,
                                    {{1, Qt::NoModifier}, {3, Qt::ShiftModifier}},
                                    {1, 2, 3},
                                    2},
                      SelectionCase{"ExtendedPlainClickReplaces",
                                    LBS_EXTENDEDSEL,
                                    {{1, Qt::NoModifier}, {3, Qt::ControlModifier}, {4, Qt::NoModifier}},
                                    {4},
                                    3}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts from 3 rows, so after the insert there are 4 (0 to 3). Index 9 is past the end, GetText
// returns the length 8 of "Inserted", and SetCurSel(5) is out of range. A search from -1 starts at
// the top, and one from 1 wraps round to reach row 1 itself. DeleteString returns the remaining
// count, 3.
TEST_F(ListBoxTest, RowOperationsAnswerAsTheNativeListDoes) {
    Make(0, 3);
    std::string text;
    EXPECT_EQ(list.InsertString(1, "Inserted"), 1);
    EXPECT_EQ(list.InsertString(9, "beyond"), LB_ERR);
    EXPECT_EQ(list.GetText(1, text), 8);
    EXPECT_EQ(text, "Inserted");
    EXPECT_EQ(list.GetText(4, text), LB_ERR);
    EXPECT_EQ(list.FindStringExact(-1, "inserted"), 1) << "case is ignored";
    EXPECT_EQ(list.FindStringExact(1, "INSERTED"), 1) << "the search goes round to the start row";
    EXPECT_EQ(list.FindStringExact(-1, "insert"), LB_ERR) << "only whole texts match";
    EXPECT_EQ(list.SetItemData(2, 0xC0FFEE), 0);
    EXPECT_EQ(list.GetItemData(2), 0xC0FFEEu);
    EXPECT_EQ(list.SetItemData(7, 1), LB_ERR);
    EXPECT_EQ(list.GetSel(7), LB_ERR);
    EXPECT_EQ(list.SetSel(0), LB_ERR) << "a single-selection list has no SetSel";
    EXPECT_EQ(list.SetCurSel(5), LB_ERR);
    EXPECT_EQ(list.DeleteString(0), 3);
    EXPECT_EQ(list.DeleteString(3), LB_ERR);
    EXPECT_EQ(list.GetCount(), 3);
}

// SetSel(-1, TRUE) selects all 4 rows, and clearing row 2 leaves {0, 1, 3}. None of this is
// reported, because the program made the changes.
TEST_F(ListBoxTest, MultipleSelectionIsSetRowByRowAndNotByCurSel) {
    Make(LBS_MULTIPLESEL, 4);
    EXPECT_EQ(list.SetCurSel(1), LB_ERR);
    EXPECT_EQ(list.SetSel(-1, TRUE), 0);
    EXPECT_EQ(list.GetSelCount(), 4);
    EXPECT_EQ(list.SetSel(2, FALSE), 0);
    EXPECT_EQ(list.GetSelItems(), (std::vector<int>{0, 1, 3}));
    EXPECT_GT(list.GetSel(3), 0);
    EXPECT_EQ(list.GetSel(2), 0);
    EXPECT_TRUE(SelectionChanges().empty());
}

TEST_F(ListBoxTest, RightClickSendsTheScreenPointBeforeAndWithoutSelecting) {
    Make(0);
    // Moving the dialog makes screen and client coordinates differ, so a point reported without
    // mapping to the screen would fail the check below.
    dialog.move(120, 80);
    ListDialog::Settle();
    list.SetCurSel(0);
    const QPoint inViewport = RowPoint(3);
    listtest::Click(list, inViewport, Qt::RightButton);

    const auto clicks = dialog.MessagesOf(UWM_KORV_LIST_BOX_RBUTTONDOWN);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].wParam, kListId);
    ASSERT_TRUE(clicks[0].point.has_value());
    const QPoint onScreen = list.viewport()->mapToGlobal(inViewport);
    EXPECT_EQ(clicks[0].point->x, onScreen.x());
    EXPECT_EQ(clicks[0].point->y, onScreen.y());
    EXPECT_EQ(list.GetCurSel(), 0) << "the right button does not select";
    EXPECT_TRUE(SelectionChanges().empty());
}

struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    UINT virtualKey;
};

TEST_F(ListBoxTest, KeysAreReportedByTheirVirtualKeyCodesBeforeTheListMoves) {
    Make(0);
    const std::vector<KeyCase> cases{
        {Qt::Key_Down, Qt::NoModifier, VK_DOWN},
        {Qt::Key_Up, Qt::NoModifier, VK_UP},
        {Qt::Key_Left, Qt::NoModifier, VK_LEFT},
        {Qt::Key_Right, Qt::NoModifier, VK_RIGHT},
        {Qt::Key_Home, Qt::NoModifier, VK_HOME},
        {Qt::Key_End, Qt::NoModifier, VK_END},
        {Qt::Key_PageUp, Qt::NoModifier, VK_PRIOR},
        {Qt::Key_PageDown, Qt::NoModifier, VK_NEXT},
        {Qt::Key_Delete, Qt::NoModifier, VK_DELETE},
        {Qt::Key_Insert, Qt::NoModifier, VK_INSERT},
        {Qt::Key_Return, Qt::NoModifier, VK_RETURN},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE},
        {Qt::Key_Space, Qt::NoModifier, VK_SPACE},
        {Qt::Key_F1, Qt::NoModifier, VK_F1},
        {Qt::Key_F5, Qt::NoModifier, VK_F1 + 4},
        {Qt::Key_F12, Qt::NoModifier, VK_F12},
        {Qt::Key_Q, Qt::NoModifier, 'Q'},
        {Qt::Key_7, Qt::NoModifier, '7'},
        {Qt::Key_7, Qt::KeypadModifier, VK_NUMPAD0 + 7},
        {Qt::Key_Minus, Qt::KeypadModifier, VK_SUBTRACT},
    };
    // The record is cleared for each key, so exactly one keydown with that key's virtual code must
    // appear. Keypad digits map to VK_NUMPAD codes, not to the digit's character.
    for (const KeyCase& c : cases) {
        dialog.ClearAll();
        listtest::PressKey(list, c.key, c.modifiers);
        EXPECT_EQ(dialog.ValuesOf(UWM_KORV_LIST_BOX_KEYDOWN),
                  std::vector<LPARAM>{static_cast<LPARAM>(c.virtualKey)})
            << "Qt key " << std::hex << c.key;
    }

    list.SetCurSel(1);
    dialog.ClearAll();
    listtest::PressKey(list, Qt::Key_Down);
    // With a row selected, Down yields two messages, and the keydown must come before the
    // selection change it causes.
    ASSERT_EQ(dialog.Messages().size(), 2u);
    EXPECT_EQ(dialog.Messages()[0].message, UWM_KORV_LIST_BOX_KEYDOWN) << "the key is reported first";
    EXPECT_EQ(dialog.Messages()[1].message, UWM_KORV_LIST_BOX_SELCHANGE);
}

// A window that answers Ctrl+A in its list as the program's dialogs do: it selects every row, or only the
// first when every row is selected already.
class SelectAllDialog : public ListDialog {
public:
    // Ctrl+A selects every row, or only row 0 when all are already selected. The message is then
    // passed on so the base dialog still records it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == UWM_KORV_LIST_BOX_KEYDOWN && lParam == 'A' && list) {
            if (list->GetSelCount() == list->GetCount()) {
                list->SetSel(-1, FALSE);
                list->SetSel(0);
            } else {
                list->SetSel(-1);
            }
        }
        return ListDialog::WindowProc(message, wParam, lParam);
    }

    // Set by the fixture before the list is created; the null check covers any key message that
    // arrives before that.
    CListBox* list = nullptr;
};

class ListBoxSelectAllTest : public ::testing::TestWithParam<DWORD> {
protected:
    void SetUp() override {
        dialog.list = &list;
        ASSERT_TRUE(list.Create(kListStyle | GetParam(), CRect{10, 10, 210, 210}, &dialog, kListId));
        for (int row = 0; row < 6; ++row)
            list.AddString("row " + std::to_string(row));
        dialog.ShowAndSettle();
        // Focus is given so the key presses reach the list.
        list.setFocus();
        dialog.ClearAll();
    }

    SelectAllDialog dialog;
    CKorvListBox list;
};

// Starting from {1, 3}, the first Ctrl+A selects all 6 rows, and the second finds all selected and
// leaves {0}.
TEST_P(ListBoxSelectAllTest, CtrlAIsTheWindowsToAnswerAndTheListSelectsNothingItself) {
    list.SetSel(1);
    list.SetSel(3);

    listtest::PressKey(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list.GetSelItems(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    listtest::PressKey(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list.GetSelItems(), std::vector<int>{0}) << "the list undid the window's choice";

    EXPECT_EQ(dialog.ValuesOf(UWM_KORV_LIST_BOX_KEYDOWN), (std::vector<LPARAM>{'A', 'A'}));
    EXPECT_TRUE(dialog.ValuesOf(UWM_KORV_LIST_BOX_SELCHANGE).empty())
        << "the window's own choice is no change of the user's";
}

INSTANTIATE_TEST_SUITE_P(MultipleAndExtended, ListBoxSelectAllTest,
                         ::testing::Values(LBS_MULTIPLESEL, LBS_EXTENDEDSEL), [](const auto& info) {
                             return std::string(info.param == LBS_MULTIPLESEL ? "Multiple" : "Extended");
                         });

TEST_F(ListBoxTest, DoubleClicksAndFocusChangesStillReachTheDialog) {
    Make(0);
    listtest::DoubleClick(list, RowPoint(1));
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(&list, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(&list, &out);

    // The dialog must receive these three commands in this order, each from the list's id.
    EXPECT_EQ(dialog.CommandCodes(), (std::vector<WORD>{LBN_DBLCLK, LBN_SETFOCUS, LBN_KILLFOCUS}));
    for (const auto& command : dialog.MessagesOf(WM_COMMAND))
        EXPECT_EQ(LOWORD(command.wParam), kListId);
    EXPECT_EQ(SelectionChanges().size(), 1u) << "the first click of the two selected the row";
}

TEST_F(ListBoxTest, OwnerDrawnRowsAreDrawnWithTheirDataStateAndRectangle) {
    Make(LBS_OWNERDRAWFIXED, 0);
    // Three empty rows carry data 11, 22 and 33, so row r's data is 11 × (r + 1).
    for (UINT_PTR data : {UINT_PTR{11}, UINT_PTR{22}, UINT_PTR{33}})
        list.SetItemData(list.AddString({}), data);
    // With fixed-height owner-drawn rows the one height serves every row, so each drawn rectangle
    // below is 21 high.
    EXPECT_EQ(list.SetItemHeight(0, 21), 0);
    list.SetCurSel(1);
    list.drawn.clear();
    const QImage rows = listtest::RowsImage(list);

    ASSERT_EQ(list.drawn.size(), 3u);
    for (const DRAWITEMSTRUCT& item : list.drawn) {
        const int row = static_cast<int>(item.itemID);
        CRect expected;
        list.GetItemRect(row, &expected);
        EXPECT_EQ(item.CtlType, ODT_LISTBOX);
        EXPECT_EQ(item.CtlID, kListId);
        EXPECT_EQ(item.rcItem, expected);
        EXPECT_EQ(item.rcItem.Height(), 21);
        EXPECT_EQ(item.itemData, static_cast<UINT_PTR>(11 * (row + 1)));
        EXPECT_EQ((item.itemState & ODS_SELECTED) != 0, row == 1);
    }
    CRect second;
    list.GetItemRect(1, &second);
    // A pixel 3 units inside row 1's rectangle must be the blue that DrawItem filled, which holds
    // only when rcItem is in the list's client coordinates.
    EXPECT_EQ(listtest::PixelAt(list, rows, {second.left + 3, second.top + 3}), qRgb(0, 0, 255))
        << "DrawItem paints in the list's client coordinates";
}

} // namespace
