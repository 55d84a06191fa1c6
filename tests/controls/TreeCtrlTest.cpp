// The tree control as a dialog's page chooser uses it: root items, the selection, and TVN_SELCHANGED with
// the item that lost the selection, the one that gained it and the cause.

#include "platform/ui/controls/TreeCtrl.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/dialogs/DialogItemFactory.h"
#include "tests/controls/ListTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr UINT kTreeId = 3401;

// One selection change as the window heard it.
struct Change {
    // action holds the TVC_ cause. oldItem and newItem are the items losing and gaining the
    // selection, with nullptr where there is none.
    UINT action;
    HTREEITEM oldItem;
    HTREEITEM newItem;
    bool operator==(const Change&) const = default;
};

class TreeWindow : public testsupport::RecordingWindow {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // lParam is read as an NMHDR first and as an NMTREEVIEW only for this tree's
        // TVN_SELCHANGED. Every message is still passed on to be recorded.
        if (message == WM_NOTIFY && lParam != 0) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->code == TVN_SELCHANGED && header->idFrom == kTreeId) {
                const auto* change = reinterpret_cast<const NMTREEVIEW*>(lParam);
                changes.push_back({change->action, change->itemOld.hItem, change->itemNew.hItem});
            }
        }
        return RecordingWindow::WindowProc(message, wParam, lParam);
    }
    std::vector<Change> changes;
};

class TreeCtrlTest : public testing::Test {
protected:
    TreeCtrlTest() {
        window.resize(300, 200);
        EXPECT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_SHOWSELALWAYS,
                                CRect{10, 10, 210, 160}, &window, kTreeId));
        // Three root items are inserted with none selected. The window is shown and settled so
        // that item rectangles are laid out before any click.
        for (const char* name : {"first", "second", "third"})
            items.push_back(tree.InsertItem(name));
        window.show();
        listtest::ListDialog::Settle();
    }

    // Answers the centre of the item's rectangle in viewport coordinates, where a mouse click has
    // to land.
    QPoint CentreOf(HTREEITEM item) const {
        CRect rect;
        EXPECT_TRUE(tree.GetItemRect(item, &rect));
        return listtest::CentreInViewport(tree, rect);
    }

    TreeWindow window;
    CTreeCtrl tree;
    std::vector<HTREEITEM> items;
};

TEST_F(TreeCtrlTest, InsertedRootItemsKeepTheirTextsAndNoneIsSelected) {
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_EQ(tree.GetItemText(items[1]), "second");
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_TRUE(window.changes.empty());
}

TEST_F(TreeCtrlTest, EveryChangeOfTheSelectionIsReportedWithBothItemsAndItsCause) {
    // Selecting in code reports TVC_UNKNOWN with no old item. The click reports TVC_BYMOUSE, and
    // Up from the third item reports TVC_BYKEYBOARD onto the second. Selecting the second item
    // again adds nothing, so there are exactly three records.
    ASSERT_TRUE(tree.SelectItem(items[0]));
    listtest::Click(tree, CentreOf(items[2]));
    tree.setFocus();
    listtest::PressKey(tree, Qt::Key_Up);
    // Selecting the selected item again changes nothing.
    ASSERT_TRUE(tree.SelectItem(items[1]));

    EXPECT_EQ(window.changes, (std::vector<Change>{{TVC_UNKNOWN, nullptr, items[0]},
                                                   {TVC_BYMOUSE, items[0], items[2]},
                                                   {TVC_BYKEYBOARD, items[2], items[1]}}));
    EXPECT_EQ(tree.GetSelectedItem(), items[1]);
}

TEST_F(TreeCtrlTest, AnItemOfAnotherTreeIsRefused) {
    CTreeCtrl other;
    // A handle from another tree is refused by SelectItem and reads as empty text, and no change
    // is reported.
    const HTREEITEM foreign = other.InsertItem("elsewhere");
    EXPECT_FALSE(tree.SelectItem(foreign));
    EXPECT_EQ(tree.GetItemText(foreign), "");
    EXPECT_TRUE(window.changes.empty());
}

TEST_F(TreeCtrlTest, ATemplateItemOfTheTreeKindIsATreeControl) {
    // The dialog item factory builds a CTreeCtrl for template items of the TreeView kind.
    const std::unique_ptr<CWnd> placeholder = CreateDialogItemPlaceholder(DialogItemKind::TreeView);
    EXPECT_NE(dynamic_cast<CTreeCtrl*>(placeholder.get()), nullptr);
}

} // namespace
