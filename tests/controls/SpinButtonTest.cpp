/*
 * Tests the plain up-down control and the Korv spin paired with a Korv numeric edit. The plain
 * spin is driven by clicks at fixed arrow points and by timer messages sent straight to
 * WindowProc. A window captures its UDN_DELTAPOS records, and that window's answer decides whether
 * each move happens. The fixture creates the edit first and then the spin with UDS_AUTOBUDDY, so
 * the spin takes the edit as its buddy and steps the edit's value instead of notifying. Messages
 * are read from a recording window that is cleared after setup.
 */
#include "controls/KorvFREditWithSpin.h"
#include "controls/KorvSpinButtonCtrl.h"
#include "platform/core/RegisteredMessages.h"
#include "tests/controls/EditEvents.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using edittest::Click;
using edittest::Press;
using edittest::Release;
using edittest::Type;
using testsupport::RecordingWindow;

constexpr UINT kEditId = 1001;
constexpr UINT kSpinId = 1002;
constexpr DWORD kSpinStyle = WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
// Both points lie inside the 16x22 spin: the upper half is the up arrow and the lower half the
// down arrow.
constexpr QPoint kUpArrow{6, 3};
constexpr QPoint kDownArrow{6, 18};

// A dialog that keeps the up-down records it is told of and answers them with a result of its choice.
class UpDownWindow : public RecordingWindow {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The base call comes first so every message is recorded too. A non-zero answer to
        // WM_NOTIFY keeps the spin from moving.
        RecordingWindow::WindowProc(message, wParam, lParam);
        if (message != WM_NOTIFY)
            return 0;
        // The record is copied so that the test can read it after the call returns.
        changes.push_back(*reinterpret_cast<const NMUPDOWN*>(lParam));
        return answer;
    }
    std::vector<NMUPDOWN> changes;
    LRESULT answer = 0;
};

TEST(PlainSpinButton, ToldItsWindowOfEveryPressAndMovesWhenTheAnswerIsZero) {
    UpDownWindow window;
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 16, 22}, &window, kSpinId));
    Click(spin, kDownArrow);
    Click(spin, kDownArrow);
    Click(spin, kUpArrow);
    window.answer = 1;
    Click(spin, kDownArrow);
    ASSERT_EQ(window.changes.size(), 4u);
    // iPos is the position before the press, and the down arrow counts up here. The trace is 0
    // down to 1, 1 down to 2, 2 up to 1. The fourth press is answered 1, so it is reported but the
    // position stays at 1.
    const int expectedPositions[] = {0, 1, 2, 1};
    const int expectedDeltas[] = {+1, +1, -1, +1};
    for (std::size_t i = 0; i < window.changes.size(); ++i) {
        EXPECT_EQ(window.changes[i].hdr.code, UDN_DELTAPOS);
        EXPECT_EQ(window.changes[i].hdr.idFrom, kSpinId);
        EXPECT_EQ(window.changes[i].iPos, expectedPositions[i]) << i;
        EXPECT_EQ(window.changes[i].iDelta, expectedDeltas[i]) << i;
    }
    EXPECT_EQ(spin.GetPos(), 1);
}

TEST(PlainSpinButton, KeepsItsPositionWithinTheRangeYetReportsEveryPress) {
    UpDownWindow window;
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 16, 22}, &window, kSpinId));
    // With its starting range, an up click does not move the spin from 0. After SetRange(0, 2),
    // three up clicks stop at 2, yet all four presses are reported.
    Click(spin, kUpArrow);
    EXPECT_EQ(spin.GetPos(), 0);
    spin.SetRange(0, 2);
    Click(spin, kUpArrow);
    Click(spin, kUpArrow);
    Click(spin, kUpArrow);
    EXPECT_EQ(spin.GetPos(), 2);
    EXPECT_EQ(window.changes.size(), 4u);
}

TEST(PlainSpinButton, RepeatsWhileHeldAndStopsOnReleaseOrHiding) {
    UpDownWindow window;
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 16, 22}, &window, kSpinId));
    window.show();
    Press(spin, kDownArrow);
    EXPECT_EQ(window.changes.size(), 1u);
    // Holding an arrow starts the repeat timer, and each WM_TIMER with that id steps once more,
    // giving 1 + 2 = 3 records. Releasing the arrow stops the timer.
    EXPECT_TRUE(spin.IsTimerRunning(CSpinButtonCtrl::kRepeatTimerId));
    spin.WindowProc(WM_TIMER, CSpinButtonCtrl::kRepeatTimerId, 0);
    spin.WindowProc(WM_TIMER, CSpinButtonCtrl::kRepeatTimerId, 0);
    EXPECT_EQ(window.changes.size(), 3u);
    Release(spin, kDownArrow);
    EXPECT_FALSE(spin.IsTimerRunning(CSpinButtonCtrl::kRepeatTimerId));

    Press(spin, kUpArrow);
    // Hiding the spin while an arrow is held also stops the timer, and a later stray timer message
    // adds no record.
    spin.hide();
    EXPECT_FALSE(spin.IsTimerRunning(CSpinButtonCtrl::kRepeatTimerId));
    spin.WindowProc(WM_TIMER, CSpinButtonCtrl::kRepeatTimerId, 0);
    EXPECT_EQ(window.changes.size(), 4u);
}

class SpinWithEdit : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect{10, 10, 110, 32}, &m_window, kEditId));
        ASSERT_TRUE(m_spin.Create(kSpinStyle, CRect{0, 0, 16, 22}, &m_window, kSpinId));
        // One decimal, a step of 0.1 and the value 2.0 make a single step show 2.1 or 1.9. Clear
        // then drops the messages sent during setup.
        m_edit.SetDecimals(1);
        m_edit.SetStep(0.1);
        m_edit.SetValue(2.0);
        m_window.Clear();
    }
    void ExpectOneEditChangeAndNoUpDownRecord() const {
        // A step is reported only as UWM_KORV_EDIT_CHANGE carrying the edit's id, never as
        // WM_NOTIFY.
        const auto changes = m_window.MessagesOf(UWM_KORV_EDIT_CHANGE);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].wParam, kEditId);
        EXPECT_TRUE(m_window.MessagesOf(WM_NOTIFY).empty());
    }

    RecordingWindow m_window;
    CKorvFREditWithSpin m_edit;
    CKorvSpinButtonCtrl m_spin;
};

TEST_F(SpinWithEdit, TakesThePreviousControlAsBuddyAndSitsAtItsRightEdge) {
    EXPECT_EQ(m_spin.GetBuddy(), &m_edit);
    // Right alignment takes the spin's width off the edit: the 100-wide edit at x = 10 becomes 84
    // wide, and the spin sits at 10 + 84 = 94 with the edit's height of 22.
    EXPECT_EQ(m_edit.geometry(), QRect(10, 10, 84, 22));
    EXPECT_EQ(m_spin.geometry(), QRect(94, 10, 16, 22));
}

TEST_F(SpinWithEdit, UpArrowClickedStepsTheEditUp) {
    Click(m_spin, kUpArrow);
    EXPECT_EQ(m_edit.GetWindowText(), "2.1");
    ExpectOneEditChangeAndNoUpDownRecord();
}

TEST_F(SpinWithEdit, DownArrowClickedStepsTheEditDown) {
    Click(m_spin, kDownArrow);
    EXPECT_EQ(m_edit.GetWindowText(), "1.9");
    ExpectOneEditChangeAndNoUpDownRecord();
}

TEST_F(SpinWithEdit, ArrowKeysInTheEditPressTheArrows) {
    // Type answers whether the edit took the key. Up steps once to 2.1, and two Downs then give
    // 1.9.
    EXPECT_TRUE(Type(m_edit, Qt::Key_Up));
    EXPECT_EQ(m_edit.GetWindowText(), "2.1");
    ExpectOneEditChangeAndNoUpDownRecord();
    Type(m_edit, Qt::Key_Down);
    Type(m_edit, Qt::Key_Down);
    EXPECT_EQ(m_edit.GetWindowText(), "1.9");
}

TEST(KorvSpinButton, WithoutBuddySendsNothingButStillMoves) {
    RecordingWindow window;
    CKorvSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, CRect{0, 0, 16, 22}, &window, kSpinId));
    window.Clear();
    Click(spin, kDownArrow);
    // With no buddy the Korv spin sends nothing, yet its position moves as a plain spin's would.
    EXPECT_TRUE(window.Messages().empty());
    EXPECT_EQ(spin.GetPos(), 1);
}

// A dialog replaces the placeholder of its buddy by its member edit with the same id: the spin follows.
TEST(KorvSpinButton, FollowsItsBuddyToTheControlThatReplacedIt) {
    RecordingWindow window;
    auto placeholder = std::make_unique<CKorvFREditWithSpin>();
    ASSERT_TRUE(placeholder->Create(WS_CHILD | WS_VISIBLE, CRect{10, 10, 110, 32}, &window, kEditId));
    CKorvSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(kSpinStyle, CRect{0, 0, 16, 22}, &window, kSpinId));
    // The spin picked the placeholder as buddy, then the placeholder is destroyed and a new edit
    // takes its id. The spin steps the new edit, and with its default settings each step adds 1
    // and shows two decimals: 1.0, then 2.00, then 3.00.
    placeholder.reset();
    CKorvFREditWithSpin member;
    ASSERT_TRUE(member.Create(WS_CHILD | WS_VISIBLE, CRect{10, 10, 94, 32}, &window, kEditId));
    member.SetValue(1.0);
    window.show();

    EXPECT_EQ(spin.GetBuddy(), &member);
    Click(spin, kUpArrow);
    EXPECT_EQ(member.GetWindowText(), "2.00");
    Type(member, Qt::Key_Up);
    EXPECT_EQ(member.GetWindowText(), "3.00");
}

} // namespace
