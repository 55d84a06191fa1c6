/*
 * Tests the menu wrapper by building items with Win32-style flags and then either opening the
 * popup or querying item state. TrackPopupMenu runs its own modal loop, so keys are queued on a
 * zero-delay timer that fires inside that loop and are sent to the active popup. The chosen
 * command is read either as the returned id or as a WM_COMMAND recorded by a window. Menu lifetime
 * is checked by counting top-level QMenu widgets before and after: a submenu passes to the menu
 * that holds it, and the KorvI menu removes its menu when it goes out of scope.
 */
#include "controls/KorvIMenu.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <memory>

namespace {

using testsupport::RecordingWindow;

constexpr UINT kFirst = 32001;
constexpr UINT kSecond = 32002;
constexpr UINT kThird = 32003;

// Tests compare this count with one taken at their start, so menus left by other code do not
// affect the result.
int MenuCount() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<QMenu*>(widget) ? 1 : 0;
    return count;
}

// Once the menu is open, presses the keys in it.
void PressInOpenMenu(std::initializer_list<int> keys) {
    // The keys are copied into a vector because the initializer list does not outlive this call,
    // while the timer fires later.
    const std::vector<int> pressed(keys);
    // A zero-delay timer first fires once an event loop runs, which here is the loop inside
    // TrackPopupMenu, so the popup is already active.
    QTimer::singleShot(0, [pressed] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        for (const int key : pressed) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(menu, &press);
        }
    });
}

// The first item is greyed, so the Down key lands on the second.
void AddItems(CMenu& menu) {
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING | MF_GRAYED, kFirst, "Первый");
    menu.AppendMenu(MF_STRING | MF_CHECKED, kSecond, "Второй");
    // The separator still takes a position (2) and answers id 0 there, which
    // ChecksEnablesAndCountsItsItems counts on.
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kThird, "Третий");
}

TEST(Menu, AnswersTheChosenCommandWhenAskedTo) {
    CMenu menu;
    AddItems(menu);
    PressInOpenMenu({Qt::Key_Down, Qt::Key_Return});
    // With TPM_RETURNCMD the chosen id comes back as the return value: Down lands on kSecond and
    // Return picks it.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 100, 100, nullptr), static_cast<BOOL>(kSecond));
    // Choosing a checked command leaves its check mark.
    EXPECT_EQ(menu.CheckMenuItem(kSecond, MF_UNCHECKED), MF_CHECKED);
}

TEST(Menu, SendsTheChosenCommandToTheWindow) {
    RecordingWindow window;
    CMenu menu;
    AddItems(menu);
    // The first Down lands on the second item, the second Down passes the separator to the third,
    // and Return sends kThird.
    PressInOpenMenu({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 100, 100, &window));
    const auto commands = window.MessagesOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    // MAKEWPARAM puts the command id in the low word and 0 in the high word.
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(kThird, 0));
}

TEST(Menu, DismissedSendsNothing) {
    RecordingWindow window;
    CMenu menu;
    AddItems(menu);
    PressInOpenMenu({Qt::Key_Escape});
    // Escape closes the menu with no choice, so TrackPopupMenu answers false and the window
    // receives no message of any kind.
    EXPECT_FALSE(menu.TrackPopupMenu(0, 100, 100, &window));
    EXPECT_TRUE(window.Messages().empty());
}

TEST(Menu, ChecksEnablesAndCountsItsItems) {
    CMenu menu;
    AddItems(menu);
    EXPECT_EQ(menu.GetMenuItemCount(), 4);
    EXPECT_EQ(menu.GetMenuItemID(2), 0u);
    EXPECT_EQ(menu.GetMenuItemID(3), kThird);
    // Both calls answer the state before the change. MF_BYPOSITION addresses position 3, the
    // kThird item that was just checked.
    EXPECT_EQ(menu.CheckMenuItem(kThird, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(menu.CheckMenuItem(3, MF_BYPOSITION | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(menu.EnableMenuItem(kFirst, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(menu.EnableMenuItem(kFirst, MF_GRAYED), MF_ENABLED);
    // An id that is in no item answers kNoMenuItem instead of a state.
    EXPECT_EQ(menu.EnableMenuItem(99, MF_GRAYED), kNoMenuItem);
}

TEST(Menu, SubmenuBelongsToTheMenuThatHoldsIt) {
    const int before = MenuCount();
    CMenu menu;
    CMenu labels;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(labels.CreatePopupMenu());
    labels.AppendMenu(MF_STRING, kFirst, "Метка");
    ASSERT_TRUE(menu.AppendMenu(MF_POPUP, labels, "Метки"));
    // Once the popup is appended, labels no longer holds a menu. The popup item has no command id,
    // and GetSubMenu answers the same wrapper each time.
    EXPECT_FALSE(labels.HasMenu());
    EXPECT_EQ(menu.GetMenuItemID(0), kNoMenuItem);
    CMenu* subMenu = menu.GetSubMenu(0);
    ASSERT_NE(subMenu, nullptr);
    EXPECT_EQ(subMenu->GetMenuItemID(0), kFirst);
    EXPECT_EQ(menu.GetSubMenu(0), subMenu);
    // Both Qt menus exist until the parent is destroyed, and destroying it also removes the
    // submenu it took over.
    EXPECT_EQ(MenuCount(), before + 2);
    menu.DestroyMenu();
    EXPECT_EQ(MenuCount(), before);
}

TEST(KorvIMenu, DestroysItsMenuWithItself) {
    const int before = MenuCount();
    {
        CKorvIMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        EXPECT_EQ(MenuCount(), before + 1);
    }
    EXPECT_EQ(MenuCount(), before);
}

} // namespace
