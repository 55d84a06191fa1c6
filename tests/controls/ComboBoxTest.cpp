/*
 * Tests the framework's combo box and the library's CKorvComboBox, each placed by the shared
 * fixture in a window that records what it receives. The plain box's tests cover its item list
 * with texts and data, selection by the program and by the user, a search that ignores case and
 * wraps round, and which changes reach the window as notifications. An owner-drawn variant records
 * every DrawItem call to show how the face and the open list's rows are painted. The library box
 * is checked for replacing the native selection report with its own message, and for a tool tip
 * that keeps a single tool.
 */
#include "controls/KorvComboBox.h"
#include "platform/core/OwnerDraw.h"
#include "platform/core/RegisteredMessages.h"
#include "tests/controls/ComboTestSupport.h"
#include "tests/support/ProcessEvents.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace combotest;

using PlainBox = BoxInWindow<CComboBox>;

// Adds in the order given; the indices checked below show that the plain box keeps that order.
void Fill(CComboBox& box, const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        box.AddString(text);
}

// After the inserts the order is alpha, beta, gamma, delta, epsilon: -1 appends at 4, and 9,
// beyond the count, fails. Reads out of range give empty text or CB_ERR, and "epsilon" is 7 long.
TEST_F(PlainBox, KeepsItemsTextsAndDataInOrder) {
    Fill(box, {"beta", "delta"});
    EXPECT_EQ(box.InsertString(0, "alpha"), 0);
    EXPECT_EQ(box.InsertString(2, "gamma"), 2);
    EXPECT_EQ(box.InsertString(-1, "epsilon"), 4);
    EXPECT_EQ(box.InsertString(9, "beyond"), CB_ERR);
    ASSERT_EQ(box.GetCount(), 5);
    EXPECT_EQ(box.GetLBText(2), "gamma");
    EXPECT_EQ(box.GetLBText(5), "");
    EXPECT_EQ(box.GetLBTextLen(4), 7);
    EXPECT_EQ(box.GetLBTextLen(-1), CB_ERR);

    // SetItemData returns 0 on success and CB_ERR past the end, where GetItemData also answers
    // CB_ERR.
    EXPECT_EQ(box.SetItemData(3, 0xBEEF), 0);
    EXPECT_EQ(box.GetItemData(3), 0xBEEFu);
    EXPECT_EQ(box.SetItemData(7, 1), CB_ERR);
    EXPECT_EQ(box.GetItemData(7), static_cast<UINT_PTR>(CB_ERR));

    // DeleteString returns the remaining count, 4; delta moves from 3 to 2 with its data, and
    // index 4 no longer exists.
    EXPECT_EQ(box.DeleteString(0), 4);
    EXPECT_EQ(box.GetItemData(2), 0xBEEFu) << "the data moves with its item";
    EXPECT_EQ(box.DeleteString(4), CB_ERR);
    box.ResetContent();
    EXPECT_EQ(box.GetCount(), 0);
}

// Adding never selects. Deleting an item before the selection moves it from 2 to 1, and deleting
// the selected item clears it. SetCurSel(5) and SetCurSel(-1) return CB_ERR and also clear the
// selection.
TEST_F(PlainBox, SelectsOnlyWhatTheProgramSelects) {
    Fill(box, {"one", "two", "three"});
    EXPECT_EQ(box.GetCurSel(), CB_ERR) << "adding to an empty box selects nothing";
    EXPECT_EQ(box.SetCurSel(2), 2);
    EXPECT_EQ(box.GetWindowText(), "three");
    EXPECT_EQ(box.DeleteString(0), 2);
    EXPECT_EQ(box.GetCurSel(), 1) << "the selection stays on its item";
    EXPECT_EQ(box.DeleteString(1), 1);
    EXPECT_EQ(box.GetCurSel(), CB_ERR) << "deleting the selected item leaves nothing selected";
    EXPECT_EQ(box.SetCurSel(0), 0);
    EXPECT_EQ(box.SetCurSel(5), CB_ERR);
    EXPECT_EQ(box.GetCurSel(), CB_ERR);
    EXPECT_EQ(box.SetCurSel(0), 0);
    EXPECT_EQ(box.SetCurSel(-1), CB_ERR);
    EXPECT_EQ(box.GetCurSel(), CB_ERR);
}

TEST_F(PlainBox, FindsByPrefixOrWholeTextIgnoringCaseAndWrapsRound) {
    Fill(box, {"Аналог 1", "digital", "Analog", "аналог 2", "DIGITAL"});
    struct Case {
        int startAfter;
        std::string text;
        int prefix;
        int exact;
    };
    // Searches begin after startAfter and wrap. The Cyrillic prefix finds 3 when starting after 0
    // and wraps to 0 when starting after 3, and never matches item 2; "digital" finds 4 after 1
    // and wraps to 1 after 4. An empty text matches as a prefix at item 0 but never as a whole
    // text.
    const Case cases[] = {
        {-1, "аналог", 0, CB_ERR}, {0, "АНАЛОГ", 3, CB_ERR}, {3, "аналог", 0, CB_ERR},
        {-1, "digital", 1, 1},     {1, "Digital", 4, 4},     {4, "digital", 1, 1},
        {-1, "analog", 2, 2},      {-1, "", 0, CB_ERR},      {-1, "nothing", CB_ERR, CB_ERR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.FindString(c.startAfter, c.text), c.prefix) << c.startAfter << " " << c.text;
        EXPECT_EQ(box.FindStringExact(c.startAfter, c.text), c.exact) << c.startAfter << " " << c.text;
    }
    // A failed SelectString keeps selection 1; "ANA" then selects the first prefix match, item 2.
    box.SetCurSel(1);
    EXPECT_EQ(box.SelectString(-1, "nothing"), CB_ERR);
    EXPECT_EQ(box.GetCurSel(), 1) << "a failed search leaves the selection";
    EXPECT_EQ(box.SelectString(-1, "ANA"), 2);
    EXPECT_EQ(box.GetCurSel(), 2);
}

// None of the program's changes notify. SelectString moves to 2, SetWindowText("two") moves to 1,
// and the insert and delete at 0 shift it away and back.
TEST_F(PlainBox, ReportsTheUsersChoicesAndNeverTheProgramsChanges) {
    Fill(box, {"one", "two", "three", "four"});
    box.SetCurSel(0);
    box.SelectString(-1, "three");
    box.SetWindowText("two");
    box.InsertString(0, "zero");
    box.DeleteString(0);
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_EQ(NativeNotifications(CBN_SELCHANGE), 0);

    // The down key, the upward wheel and the choice in the list each give one CBN_SELCHANGE;
    // GetPreviousSel returns the selection before the last change.
    PressKey(box, Qt::Key_Down);
    EXPECT_EQ(box.GetCurSel(), 2);
    EXPECT_EQ(NativeNotifications(CBN_SELCHANGE), 1);
    TurnWheel(box, /*down=*/false);
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_EQ(NativeNotifications(CBN_SELCHANGE), 2);
    ChooseInOpenList(box, 3);
    EXPECT_EQ(box.GetCurSel(), 3);
    EXPECT_EQ(NativeNotifications(CBN_SELCHANGE), 3);
    EXPECT_EQ(box.GetPreviousSel(), 1);

    // Choosing item 3 again, or pressing End when 3 is already last, sends nothing.
    ChooseInOpenList(box, 3);
    PressKey(box, Qt::Key_End);
    EXPECT_EQ(NativeNotifications(CBN_SELCHANGE), 3) << "choosing the item already selected changes nothing";
    box.ResetContent();
    EXPECT_EQ(NativeNotifications(CBN_SELCHANGE), 3);
}

// A wheel meant for the window under the box leaves an unfocused box alone when it is told to turn only
// while focused.
TEST_F(PlainBox, TurnsWithTheWheelOnlyWhileFocusedWhenToldTo) {
    // Unfocused, the box ignores the wheel; once the window is active and the box has focus, the
    // same wheel moves from 0 to 1 and notifies.
    Fill(box, {"one", "two", "three"});
    box.SetCurSel(0);
    box.SetWheelOnlyWhileFocused(true);
    TurnWheel(box, /*down=*/true);
    EXPECT_EQ(box.GetCurSel(), 0);
    EXPECT_EQ(NativeNotifications(CBN_SELCHANGE), 0);

    window.activateWindow();
    box.setFocus();
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return box.hasFocus(); }));
    TurnWheel(box, /*down=*/true);
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_EQ(NativeNotifications(CBN_SELCHANGE), 1);
}

// Focus notices are set aside; what remains must start with CBN_DROPDOWN and hold exactly one
// drop-down, one close-up and one selection change.
TEST_F(PlainBox, TellsOfTheListOpeningAndClosingInTurn) {
    Fill(box, {"one", "two"});
    ChooseInOpenList(box, 1);
    std::vector<WORD> codes;
    for (const testsupport::ReceivedMessage& received : window.MessagesOf(WM_COMMAND))
        if (HIWORD(received.wParam) != CBN_SETFOCUS && HIWORD(received.wParam) != CBN_KILLFOCUS)
            codes.push_back(HIWORD(received.wParam));
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), CBN_DROPDOWN);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_DROPDOWN), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_CLOSEUP), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 1);
    box.hidePopup();
    EXPECT_EQ(NativeNotifications(CBN_CLOSEUP), 1) << "a list that is not open does not close again";
}

// A focus loss with PopupFocusReason, as when the open list takes focus, is not reported; only the
// plain focus in and out are.
TEST_F(PlainBox, TellsOfFocusButNotOfTheListTakingIt) {
    SendFocus(box, QEvent::FocusIn);
    QFocusEvent popupOut(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&box, &popupOut);
    SendFocus(box, QEvent::FocusOut);
    EXPECT_EQ(NativeNotifications(CBN_SETFOCUS), 1);
    EXPECT_EQ(NativeNotifications(CBN_KILLFOCUS), 1);
}

// An owner-drawn box that keeps what it is asked to draw.
class DrawingBox : public CComboBox {
public:
    struct Drawn {
        DRAWITEMSTRUCT item;
        std::string text; // what itemData points to
    };
    // Item data is read as a text pointer; a null pointer is stored as an empty string.
    void DrawItem(DRAWITEMSTRUCT* item) override {
        const auto* text = reinterpret_cast<const char*>(item->itemData);
        drawn.push_back({*item, text ? text : ""});
    }
    std::vector<Drawn> drawn;
};

class OwnerDrawnBox : public BoxInWindow<DrawingBox> {
protected:
    DWORD Style() const override { return kOwnerDrawnList; }
};

// The items keep only each std::string's text address as data. Drawing the face passes itemID -1
// with ODS_COMBOBOXEDIT while nothing is selected, and item 1 once it is selected.
TEST_F(OwnerDrawnBox, DrawsItsFaceAndRowsThroughDrawItemWithTheAddressesItWasGiven) {
    const std::string names[] = {"first", "second"};
    for (const std::string& name : names)
        box.AddString(name);
    EXPECT_EQ(box.GetLBText(1), "") << "the items keep no text of their own";
    EXPECT_EQ(box.GetItemData(1), reinterpret_cast<UINT_PTR>(names[1].c_str()));

    box.grab();
    ASSERT_FALSE(box.drawn.empty());
    EXPECT_EQ(box.drawn.back().item.itemID, static_cast<UINT>(-1)) << "nothing selected";
    EXPECT_TRUE(box.drawn.back().item.itemState & ODS_COMBOBOXEDIT);
    EXPECT_EQ(box.drawn.back().item.CtlType, ODT_COMBOBOX);
    EXPECT_EQ(box.drawn.back().item.CtlID, kBoxId);

    box.SetCurSel(1);
    box.drawn.clear();
    box.grab();
    ASSERT_FALSE(box.drawn.empty());
    EXPECT_EQ(box.drawn.back().item.itemID, 1u);
    EXPECT_EQ(box.drawn.back().text, "second");

    // SetItemHeight with index 0 sets the list rows: each row drawn in the open list is 21 high,
    // lacks ODS_COMBOBOXEDIT and gets its own name's address, and both rows appear.
    box.SetItemHeight(0, 21);
    box.drawn.clear();
    box.showPopup();
    box.view()->viewport()->grab();
    box.hidePopup();
    std::vector<UINT> rows;
    for (const DrawingBox::Drawn& drawn : box.drawn) {
        EXPECT_FALSE(drawn.item.itemState & ODS_COMBOBOXEDIT);
        EXPECT_EQ(drawn.item.rcItem.Height(), 21);
        EXPECT_EQ(drawn.text, names[drawn.item.itemID]);
        rows.push_back(drawn.item.itemID);
    }
    EXPECT_NE(std::find(rows.begin(), rows.end(), 0u), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), 1u), rows.end());
}

using LibraryBox = BoxInWindow<CKorvComboBox>;

// The program's SetCurSel reports nothing. The choice in the list and the up key give two library
// reports and no CBN_SELCHANGE, while drop-down and close-up still reach the window.
TEST_F(LibraryBox, ReplacesTheNativeSelectionReportButLetsTheOthersThrough) {
    Fill(box, {"one", "two"});
    box.SetCurSel(0);
    EXPECT_EQ(SelChangeReports(UWM_KORV_COMBO_BOX_SELCHANGE), 0);
    ChooseInOpenList(box, 1);
    PressKey(box, Qt::Key_Up);
    EXPECT_EQ(SelChangeReports(UWM_KORV_COMBO_BOX_SELCHANGE), 2);
    EXPECT_EQ(NativeNotifications(CBN_SELCHANGE), 0);
    EXPECT_EQ(NativeNotifications(CBN_DROPDOWN), 1);
    EXPECT_EQ(NativeNotifications(CBN_CLOSEUP), 1);
}

// The tip window exists after the first mouse move but is inactive with no tool, so activating it
// does nothing yet. Two texts leave one tool, 101, with the newer text; FALSE deactivates it, and
// a null text neither reactivates it nor clears the text.
TEST_F(LibraryBox, ToolTipStartsInactiveAndKeepsOneTool) {
    MoveMouseOver(box);
    const CToolTipCtrl& tip = box.ToolTip().Tip();
    EXPECT_TRUE(tip.HasWindow());
    EXPECT_FALSE(tip.IsActive());
    EXPECT_EQ(tip.GetToolCount(), 0);
    box.ActivateToolTip(TRUE);
    EXPECT_FALSE(tip.IsActive()) << "a tip without its tool stays as it is";

    const std::string first = "Толщина линии";
    const std::string second = "Ширина";
    box.SetToolTip(&first, TRUE);
    box.SetToolTip(&second, TRUE);
    EXPECT_EQ(tip.GetToolCount(), 1);
    EXPECT_EQ(tip.GetToolText(&box, 101), second);
    EXPECT_TRUE(tip.IsActive());
    box.SetToolTip(&second, FALSE);
    box.SetToolTip(nullptr, TRUE);
    EXPECT_FALSE(tip.IsActive());
    EXPECT_EQ(tip.GetToolText(&box, 101), second);
}

} // namespace
