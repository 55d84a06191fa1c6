// The library's plain button: its press, held presses and click, where they go, when the repeat stops,
// and its tool tip.

#include "controls/KorvButton.h"
#include "platform/core/RegisteredMessages.h"
#include "tests/controls/ButtonTestEvents.h"
#include "tests/support/FakeTimers.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <QHelpEvent>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace buttontests;
using testsupport::FakeTimers;
using namespace std::chrono_literals;
using testsupport::RecordingWindow;

// The control id that each expected notice carries as wParam.
constexpr UINT kId = 1201;

// The registered notifications the window received, in order, as (message, wParam, lParam).
struct Notice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Defaulted equality lets whole vectors of notices be compared with EXPECT_EQ.
    bool operator==(const Notice&) const = default;
};

// Keeps only messages at 0xC000 and above, the range RegisterWindowMessage hands out, so native
// messages such as WM_COMMAND are left out.
std::vector<Notice> Notices(const RecordingWindow& window) {
    std::vector<Notice> notices;
    for (const auto& m : window.Messages())
        if (m.message >= 0xC000)
            notices.push_back({m.message, m.wParam, m.lParam});
    return notices;
}

Notice Down() {
    return {UWM_KORV_BUTTON_LBUTTON_DOWN, kId, 0};
}
Notice Held() {
    return {UWM_KORV_BUTTON_PRESSED, kId, 0};
}
Notice Clicked() {
    return {UWM_KORV_BUTTON_CLICKED, kId, 0};
}

class KorvButton : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            button.Create("Повтор", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, {10, 10, 90, 40}, &window, kId));
    }

    // Declared first, so the fake timers are constructed before the button and destroyed after it.
    FakeTimers timers;
    RecordingWindow window;
    CKorvButton button;
};

// Held for 350 ms, the button sends its down notice, three held presses and the click. Release
// stops the repeat timer, so a further second adds no press.
TEST_F(KorvButton, HoldingFor350msSendsTheDownThreeHeldPressesAndTheClickInOrder) {
    Press(button);
    timers.Advance(350ms);
    Release(button);
    EXPECT_EQ(Notices(window), (std::vector<Notice>{Down(), Held(), Held(), Held(), Clicked()}));
    EXPECT_FALSE(button.IsTimerRunning(CKorvButton::kRepeatTimerId));
    timers.Advance(1s);
    EXPECT_EQ(window.MessagesOf(UWM_KORV_BUTTON_PRESSED).size(), 3u);
}

// The button's own click notice reaches the window; the native WM_COMMAND does not.
TEST_F(KorvButton, TheNativeClickNeverReachesTheWindow) {
    Click(button);
    EXPECT_TRUE(window.MessagesOf(WM_COMMAND).empty());
    EXPECT_EQ(window.MessagesOf(UWM_KORV_BUTTON_CLICKED).size(), 1u);
}

// Every way a held press can end without a release over the button stops the repeat at once.
struct LostPress {
    const char* name;
    // Ends the held press; the second window is used only by the reparenting case.
    std::function<void(CKorvButton&, RecordingWindow&)> end;
};

class KorvButtonLostPress : public KorvButton, public testing::WithParamInterface<LostPress> {};

// After 150 ms one held press has been sent. However the press then ends, a further second adds
// none, the timer is stopped and no click is reported.
TEST_P(KorvButtonLostPress, StopsTheRepeat) {
    RecordingWindow other;
    Press(button);
    timers.Advance(150ms);
    GetParam().end(button, other);
    timers.Advance(1s);
    EXPECT_EQ(window.MessagesOf(UWM_KORV_BUTTON_PRESSED).size(), 1u);
    EXPECT_FALSE(button.IsTimerRunning(CKorvButton::kRepeatTimerId));
    EXPECT_TRUE(window.MessagesOf(UWM_KORV_BUTTON_CLICKED).empty());
    // The button is a member here: it must not go with the other window.
    button.setParent(&window);
}

// Test names come from each case's name. The cases are a release at (500, 500) outside the 80 by
// 30 button, disabling, hiding, moving to another parent, a move with no button held, and an
// UngrabMouse event.
INSTANTIATE_TEST_SUITE_P(
    Ends, KorvButtonLostPress,
    testing::Values(
        LostPress{"ReleasedElsewhere",
                  [](CKorvButton& b, RecordingWindow&) { Release(b, QPoint(500, 500)); }},
        LostPress{"Disabled", [](CKorvButton& b, RecordingWindow&) { b.EnableWindow(FALSE); }},
        LostPress{"Hidden", [](CKorvButton& b, RecordingWindow&) { b.ShowWindow(SW_HIDE); }},
        LostPress{"Reparented", [](CKorvButton& b, RecordingWindow& other) { b.setParent(&other); }},
        LostPress{"ReleaseNeverArrived",
                  [](CKorvButton& b, RecordingWindow&) { MoveMouse(b, Centre(b), Qt::NoButton); }},
        LostPress{"GrabTaken",
                  [](CKorvButton& b, RecordingWindow&) {
                      QEvent ungrab(QEvent::UngrabMouse);
                      QApplication::sendEvent(&b, &ungrab);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Destroying the button while its repeat timer runs leaves no tick that could send a held press.
TEST_F(KorvButton, DestroyingAHeldButtonLeavesNoTimerTicking) {
    auto held = std::make_unique<CKorvButton>();
    ASSERT_TRUE(held->Create("x", WS_CHILD | WS_VISIBLE, {0, 0, 40, 20}, &window, kId));
    Press(*held);
    held.reset();
    timers.Advance(1s);
    EXPECT_TRUE(window.MessagesOf(UWM_KORV_BUTTON_PRESSED).empty());
}

// The double-click event sends no down notice and no held presses even after 350 ms, but its
// release still counts as a click.
TEST_F(KorvButton, TheSecondClickOfADoubleClickIsNoNewPressButStillAClick) {
    Click(button);
    DoubleClickPress(button);
    timers.Advance(350ms);
    Release(button);
    EXPECT_EQ(Notices(window), (std::vector<Notice>{Down(), Clicked(), Clicked()}));
}

// Inside a plain widget nothing receives the notices, yet the repeat timer still starts on press
// and stops on release.
TEST_F(KorvButton, TheTimerStartsEvenWithNoWindowToTell) {
    QWidget plain;
    CKorvButton orphan;
    orphan.setParent(&plain);
    orphan.Attach();
    Press(orphan);
    EXPECT_TRUE(orphan.IsTimerRunning(CKorvButton::kRepeatTimerId));
    Release(orphan);
    EXPECT_FALSE(orphan.IsTimerRunning(CKorvButton::kRepeatTimerId));
}

// With a notify window set, all three kinds of notice go there and none go to the parent; 100 ms
// held gives one held press.
TEST_F(KorvButton, AnExplicitNotifyWindowGetsTheButtonsOwnNotifications) {
    RecordingWindow elsewhere;
    button.SetNotifyWnd(&elsewhere);
    EXPECT_EQ(button.GetNotifyWnd(), &elsewhere);
    Press(button);
    timers.Advance(100ms);
    Release(button);
    EXPECT_EQ(Notices(elsewhere), (std::vector<Notice>{Down(), Held(), Clicked()}));
    EXPECT_TRUE(Notices(window).empty());
}

// Once the notify window is destroyed at the end of the block, GetNotifyWnd answers with the
// parent; passing nullptr does the same.
TEST_F(KorvButton, AGoneNotifyWindowFallsBackToTheParent) {
    {
        RecordingWindow elsewhere;
        button.SetNotifyWnd(&elsewhere);
    }
    EXPECT_EQ(button.GetNotifyWnd(), &window);
    button.SetNotifyWnd(nullptr);
    EXPECT_EQ(button.GetNotifyWnd(), &window);
}

class KorvButtonToolTip : public KorvButton {
protected:
    // Sends the help event a real hover would produce, at the button's centre and its global
    // position.
    void Hover() {
        QHelpEvent help(QEvent::ToolTip, Centre(button), button.mapToGlobal(Centre(button)));
        QApplication::sendEvent(&button, &help);
    }
};

// The tip window is made only at the first event, and it then stays inactive with no tool.
TEST_F(KorvButtonToolTip, AButtonNeverGivenATipGetsAnInactiveTipWithNoToolAtItsFirstEvent) {
    EXPECT_FALSE(button.GetToolTip().HasWindow());
    Hover();
    EXPECT_TRUE(button.GetToolTip().HasWindow());
    EXPECT_FALSE(button.GetToolTip().IsActive());
    EXPECT_EQ(button.GetToolTip().GetToolCount(), 0);
}

// Setting a text twice updates the single tool, id 101, instead of adding another; TRUE activates
// the tip.
TEST_F(KorvButtonToolTip, SettingTheTipTwiceKeepsOneTool101WithTheNewText) {
    const std::string first = "Первая";
    const std::string second = "Вторая";
    button.SetToolTip(&first, TRUE);
    button.SetToolTip(&second, TRUE);
    EXPECT_EQ(button.GetToolTip().GetToolCount(), 1);
    EXPECT_EQ(button.GetToolTip().GetToolText(&button, 101), second);
    EXPECT_TRUE(button.GetToolTip().IsActive());
}

// FALSE stores the text but leaves the tip inactive; a null text changes neither the text nor the
// activity, and ActivateToolTip(TRUE) then works because a tool exists.
TEST_F(KorvButtonToolTip, FalseKeepsTheTextButDeactivatesAndANullTextChangesNothing) {
    const std::string text = "Подсказка";
    button.SetToolTip(&text, FALSE);
    EXPECT_FALSE(button.GetToolTip().IsActive());
    EXPECT_EQ(button.GetToolTip().GetToolText(&button, 101), text);
    button.SetToolTip(nullptr, TRUE);
    EXPECT_FALSE(button.GetToolTip().IsActive());
    button.ActivateToolTip(TRUE);
    EXPECT_TRUE(button.GetToolTip().IsActive());
}

TEST(KorvButtonActivate, ActivatingATipWithoutAToolDoesNothing) {
    RecordingWindow window;
    CKorvButton button;
    ASSERT_TRUE(button.Create("x", WS_CHILD | WS_VISIBLE, {0, 0, 40, 20}, &window, kId));
    button.ActivateToolTip(TRUE);
    EXPECT_FALSE(button.GetToolTip().IsActive());
}

} // namespace
