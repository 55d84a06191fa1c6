// The framework's button: its kinds by style bits, the clicks it reports and the ones it does not.

#include "platform/ui/controls/Button.h"
#include "platform/core/DeviceContext.h"
#include "tests/controls/ButtonTestEvents.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <vector>

namespace {

using namespace buttontests;
using testsupport::RecordingWindow;

constexpr UINT kId = 1001;
// A visible child with a tab stop; the style test drops WS_TABSTOP to see the focus policy change.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Each WM_COMMAND's wParam holds the control id in its low word and the notification code in its
// high word.
std::vector<WPARAM> Commands(const RecordingWindow& window) {
    std::vector<WPARAM> commands;
    for (const auto& message : window.MessagesOf(WM_COMMAND))
        commands.push_back(message.wParam);
    return commands;
}

class Button : public testing::Test {
protected:
    void Make(DWORD kind, UINT id = kId) {
        ASSERT_TRUE(button.Create("Кнопка", kChild | kind, {10, 10, 110, 40}, &window, id));
    }

    RecordingWindow window;
    CButton button;
};

// Create takes left, top, right and bottom, so {10, 10, 110, 40} becomes a 100 by 30 geometry;
// Create fails with FALSE when there is no parent.
TEST_F(Button, ACreatedButtonIsAWindowWithItsIdTextAndPlace) {
    Make(BS_PUSHBUTTON);
    EXPECT_TRUE(button.HasWindow());
    EXPECT_EQ(button.GetDlgCtrlID(), static_cast<int>(kId));
    EXPECT_EQ(button.GetWindowText(), "Кнопка");
    EXPECT_EQ(button.geometry(), QRect(10, 10, 100, 30));
    EXPECT_EQ(button.GetParent(), &window);
    EXPECT_EQ(CButton().Create("x", kChild, {0, 0, 10, 10}, nullptr, 1), FALSE);
}

TEST_F(Button, AUserClickIsReportedToTheParentAsBnClicked) {
    Make(BS_PUSHBUTTON);
    Click(button);
    EXPECT_EQ(Commands(window), std::vector<WPARAM>{MAKEWPARAM(kId, BN_CLICKED)});
}

// A release at (500, 500), outside the 100 by 30 button, reports nothing.
TEST_F(Button, AReleaseAwayFromTheButtonIsNoClick) {
    Make(BS_PUSHBUTTON);
    Press(button);
    Release(button, QPoint(500, 500));
    EXPECT_TRUE(Commands(window).empty());
}

// Space on the focused button gives the same BN_CLICKED as a mouse click.
TEST_F(Button, TheSpaceBarClicksAButtonWithTheFocus) {
    Make(BS_PUSHBUTTON);
    PressKey(button, Qt::Key_Space);
    EXPECT_EQ(Commands(window), std::vector<WPARAM>{MAKEWPARAM(kId, BN_CLICKED)});
}

// The recording window has the dialog as its parent, so the dialog deletes it. With focus on the
// checkbox, Return still clicks the default push button; events are processed until the command
// arrives.
TEST(ButtonInDialog, EnterClicksTheDefaultPushButton) {
    QDialog dialog;
    auto* window = new RecordingWindow(&dialog);
    CButton other;
    CButton ok;
    ASSERT_TRUE(other.Create("Другая", kChild | BS_AUTOCHECKBOX, {0, 0, 80, 20}, window, 2));
    ASSERT_TRUE(ok.Create("OK", kChild | BS_DEFPUSHBUTTON, {0, 30, 80, 50}, window, kId));
    dialog.show();
    other.setFocus();
    PressKey(dialog, Qt::Key_Return);
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return !Commands(*window).empty(); }));
    EXPECT_EQ(Commands(*window), std::vector<WPARAM>{MAKEWPARAM(kId, BN_CLICKED)});
}

// The second click comes as a double-click event, yet each of the two clicks produces its own
// WM_COMMAND.
TEST_F(Button, BothClicksOfADoubleClickAreReported) {
    Make(BS_PUSHBUTTON);
    Click(button);
    DoubleClickPress(button);
    Release(button);
    EXPECT_EQ(Commands(window).size(), 2u);
}

// Each kind's states after one click after another, and what GetCheck shows; every click is reported.
struct ClickOrder {
    const char* name;
    DWORD kind;
    // GetCheck after each click, in order; the length also sets how many clicks are made.
    std::vector<int> checks;
};

class ButtonClickOrder : public Button, public testing::WithParamInterface<ClickOrder> {};

// Every kind, including those whose check never changes, sends one WM_COMMAND per click.
TEST_P(ButtonClickOrder, ClicksStepThroughTheKindsStatesInTheDesktopsOrder) {
    Make(GetParam().kind);
    std::vector<int> checks;
    for (std::size_t click = 0; click < GetParam().checks.size(); ++click) {
        Click(button);
        checks.push_back(button.GetCheck());
    }
    EXPECT_EQ(checks, GetParam().checks);
    EXPECT_EQ(Commands(window).size(), GetParam().checks.size());
}

// Automatic three-state boxes cycle 1, 2, 0, 1; checkboxes, three-state boxes and radios without
// the automatic style stay 0, since the program must change them; an automatic radio stays at 1.
INSTANTIATE_TEST_SUITE_P(Kinds, ButtonClickOrder,
                         testing::Values(ClickOrder{"AutoCheckBox", BS_AUTOCHECKBOX, {1, 0, 1}},
                                         ClickOrder{"AutoThreeState", BS_AUTO3STATE, {1, 2, 0, 1}},
                                         ClickOrder{"CheckBoxLeftToTheProgram", BS_CHECKBOX, {0, 0}},
                                         ClickOrder{"ThreeStateLeftToTheProgram", BS_3STATE, {0, 0}},
                                         ClickOrder{"AutoRadioStaysSet", BS_AUTORADIOBUTTON, {1, 1}},
                                         ClickOrder{"RadioLeftToTheProgram", BS_RADIOBUTTON, {0, 0}},
                                         ClickOrder{"PushButton", BS_PUSHBUTTON, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A three-state box keeps BST_INDETERMINATE, but a two-state box turns it into BST_CHECKED;
// neither posts a message.
TEST_F(Button, SetCheckChangesTheStateSilentlyWithinTheKindsStates) {
    Make(BS_3STATE);
    button.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(button.GetCheck(), BST_INDETERMINATE);
    CButton twoState;
    ASSERT_TRUE(twoState.Create("x", kChild | BS_CHECKBOX, {0, 0, 50, 20}, &window, 2));
    twoState.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(twoState.GetCheck(), BST_CHECKED);
    EXPECT_TRUE(window.Messages().empty());
}

// While the button is held, GetState adds BST_PUSHED to the check state; BST_FOCUS is masked out
// because the press may give the button focus.
TEST_F(Button, GetStateAddsPushedWhileHeld) {
    Make(BS_AUTOCHECKBOX);
    button.SetCheck(BST_CHECKED);
    Press(button);
    EXPECT_EQ(button.GetState() & ~BST_FOCUS, BST_CHECKED | BST_PUSHED);
    Release(button);
    EXPECT_EQ(button.GetState() & BST_PUSHED, 0);
}

// Clicking b clears a, which shares its group, but not d, which starts its own group with
// WS_GROUP.
TEST(ButtonRadioGroup, AnAutoRadioClearsTheAutoRadiosOfItsGroupRunOnly) {
    RecordingWindow window;
    // Two groups: a, b, c (a starts it), then d (starts the next); c is a push button in between.
    CButton a, b, c, d;
    ASSERT_TRUE(a.Create("a", kChild | WS_GROUP | BS_AUTORADIOBUTTON, {0, 0, 60, 20}, &window, 1));
    ASSERT_TRUE(b.Create("b", kChild | BS_AUTORADIOBUTTON, {0, 20, 60, 40}, &window, 2));
    ASSERT_TRUE(c.Create("c", kChild | BS_PUSHBUTTON, {0, 40, 60, 60}, &window, 3));
    ASSERT_TRUE(d.Create("d", kChild | WS_GROUP | BS_AUTORADIOBUTTON, {0, 60, 60, 80}, &window, 4));
    a.SetCheck(BST_CHECKED);
    d.SetCheck(BST_CHECKED);
    Click(b);
    EXPECT_EQ(a.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(b.GetCheck(), BST_CHECKED);
    EXPECT_EQ(d.GetCheck(), BST_CHECKED) << "another group";
}

TEST_F(Button, AGroupBoxTakesNeitherFocusNorClicks) {
    Make(BS_GROUPBOX);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(button.testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Switching a default push button's style to a checkbox clears both of its default flags.
TEST_F(Button, OnlyPushButtonsBecomeTheDialogsDefaultOnEnter) {
    Make(BS_DEFPUSHBUTTON);
    EXPECT_TRUE(button.isDefault());
    EXPECT_TRUE(button.autoDefault());
    button.SetStyle(kChild | BS_AUTOCHECKBOX);
    EXPECT_FALSE(button.isDefault());
    EXPECT_FALSE(button.autoDefault());
}

// SetStyle without WS_DISABLED enables the button again; without WS_TABSTOP it takes focus only by
// click.
TEST_F(Button, StyleBitsSetEnablingAndTabStop) {
    Make(BS_PUSHBUTTON | WS_DISABLED);
    EXPECT_FALSE(button.isEnabled());
    button.SetStyle(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(button.focusPolicy(), Qt::ClickFocus) << "no WS_TABSTOP";
}

// An owner-drawn button hands DrawItem its state: held down, focused, disabled.
class StateProbe : public CButton {
public:
    // Records the state and the rectangle of each paint, and fills that rectangle blue so the
    // grabbed image shows what DrawItem painted.
    void DrawItem(DRAWITEMSTRUCT* item) override {
        states.push_back(item->itemState);
        rects.push_back(item->rcItem);
        item->pDC->FillSolidRect(item->rcItem, RGB(0, 0, 255));
    }
    std::vector<UINT> states;
    std::vector<CRect> rects;
};

// Each grab paints once: normal, held, and then disabled after a release away from the button, so
// no click. The first rectangle is the whole 40 by 20 button, and its centre (20, 10) shows the
// blue fill.
TEST(ButtonOwnerDraw, DrawItemGetsTheStateAndTheWholeButton) {
    RecordingWindow window;
    StateProbe probe;
    ASSERT_TRUE(probe.Create("", kChild | BS_OWNERDRAW, {0, 0, 40, 20}, &window, 5));
    const QImage normal = probe.grab().toImage();
    Press(probe);
    probe.grab();
    Release(probe, QPoint(500, 500));
    probe.EnableWindow(FALSE);
    probe.grab();
    ASSERT_EQ(probe.states.size(), 3u);
    EXPECT_EQ(probe.states[0] & ODS_SELECTED, 0u);
    EXPECT_NE(probe.states[1] & ODS_SELECTED, 0u);
    EXPECT_NE(probe.states[2] & ODS_DISABLED, 0u);
    EXPECT_EQ(probe.rects[0], (CRect{0, 0, 40, 20}));
    EXPECT_EQ(normal.pixelColor(20, 10), QColor(0, 0, 255));
}

} // namespace
