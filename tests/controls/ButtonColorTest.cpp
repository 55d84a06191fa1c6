// The colour popup and the two colour buttons that open it: placing, choosing, cancelling, and what each
// tells its window.

#include "controls/KorvColorButton.h"
#include "controls/KorvFlatColorButton.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/controls/ColorPopup.h"
#include "tests/controls/ButtonTestEvents.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace buttontests;
using testsupport::ProcessEventsUntil;
using testsupport::RecordingWindow;

// This id is passed to Create, and every click report must carry it as wParam.
constexpr UINT kId = 1301;

// A linear search of the grid that returns -1 for a colour not in it, such as RGB(1, 2, 3).
int IndexOf(COLORREF color) {
    const auto colors = ColorPopupColors();
    for (std::size_t i = 0; i < colors.size(); ++i)
        if (colors[i].color == color)
            return static_cast<int>(i);
    return -1;
}

// The button's rectangle, and the top-left point the popup is expected to take.
struct Placement {
    const char* name;
    CRect anchor;
    CPoint expected;
};

class ColorPopupPlacement : public testing::TestWithParam<Placement> {};

TEST_P(ColorPopupPlacement, OpensBelowTheButtonOrAboveItAndStaysOnTheScreen) {
    const CRect screen{0, 0, 800, 600};
    // The popup is 160 by 100 on an 800 by 600 screen.
    EXPECT_EQ(PlaceColorPopup(GetParam().anchor, {160, 100}, screen), GetParam().expected);
}

// Below: the popup goes at the anchor's bottom, 124. Above: 544 + 100 exceeds 600, so y = 520 −
// 100 = 420. Right edge: 700 + 160 exceeds 800, so x = 800 − 160 = 640. Left edge: −30 is pulled
// in to 0. The lambda names each case.
INSTANTIATE_TEST_SUITE_P(Screens, ColorPopupPlacement,
                         testing::Values(Placement{"Below", {100, 100, 180, 124}, {100, 124}},
                                         Placement{"AboveWhenNoRoomBelow", {100, 520, 180, 544}, {100, 420}},
                                         Placement{
                                             "PulledInFromTheRightEdge", {700, 100, 780, 124}, {640, 124}},
                                         Placement{"PulledInFromTheLeftEdge", {-30, 100, 50, 124}, {0, 124}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Forty entries whose colours and names fill sets of 40 each, so no colour or name repeats.
TEST(ColorPopupColors, FortyDistinctColoursEachWithItsOwnName) {
    std::set<COLORREF> colors;
    std::set<std::string> names;
    for (const NamedColor& named : ColorPopupColors()) {
        colors.insert(named.color);
        names.insert(named.name);
    }
    EXPECT_EQ(ColorPopupColors().size(), 40u);
    EXPECT_EQ(colors.size(), 40u);
    EXPECT_EQ(names.size(), 40u);
}

class ColorPopup : public testing::Test {
protected:
    CColorPopup* Open(COLORREF initial) {
        // Held in a QPointer, which turns null when the popup is deleted. Gone waits for that.
        popup = new CColorPopup({100, 100, 180, 124}, initial, window);
        return popup;
    }
    // The wParam of each recorded message of one kind, in the order sent.
    std::vector<WPARAM> Sent(UINT message) const {
        std::vector<WPARAM> sent;
        for (const auto& m : window.MessagesOf(message))
            sent.push_back(m.wParam);
        return sent;
    }
    bool Gone() {
        // Processes events until the popup has been deleted. The result is false if it never is.
        return ProcessEventsUntil([&] { return popup.isNull(); });
    }

    RecordingWindow window;
    QPointer<CColorPopup> popup;
};

TEST_F(ColorPopup, ArrowsMoveTheHighlightAndEnterChoosesIt) {
    const COLORREF red = RGB(255, 0, 0);
    Open(red);
    ASSERT_EQ(popup->Highlighted(), IndexOf(red));
    PressKey(*popup, Qt::Key_Right);
    PressKey(*popup, Qt::Key_Down);
    // Right moves one cell and Down moves one row of kColumns cells, so red's index i ends at i +
    // 1 + kColumns. Each move sends one highlight message carrying its colour.
    const int chosen = IndexOf(red) + 1 + CColorPopup::kColumns;
    const COLORREF expected = ColorPopupColors()[chosen].color;
    EXPECT_EQ(Sent(WM_COLOR_POPUP_HIGHLIGHT),
              (std::vector<WPARAM>{ColorPopupColors()[IndexOf(red) + 1].color, expected}));
    PressKey(*popup, Qt::Key_Return);
    EXPECT_EQ(Sent(WM_COLOR_POPUP_CHOSEN), std::vector<WPARAM>{expected});
    EXPECT_TRUE(Gone());
    EXPECT_TRUE(Sent(WM_COLOR_POPUP_CANCELLED).empty()) << "exactly one final message";
}

TEST_F(ColorPopup, TheMouseHighlightsAndAReleaseOverACellChooses) {
    Open(RGB(1, 2, 3));
    // The initial colour is not in the grid, so no cell is highlighted.
    EXPECT_EQ(popup->Highlighted(), -1) << "not one of the grid's";
    const QPoint cell = popup->CellRect(5).center();
    // Moving the mouse over cell 5 highlights it, and releasing over it chooses it.
    MoveMouse(*popup, cell);
    Release(*popup, cell);
    EXPECT_EQ(Sent(WM_COLOR_POPUP_HIGHLIGHT), std::vector<WPARAM>{ColorPopupColors()[5].color});
    EXPECT_EQ(Sent(WM_COLOR_POPUP_CHOSEN), std::vector<WPARAM>{ColorPopupColors()[5].color});
    EXPECT_TRUE(Gone());
}

TEST_F(ColorPopup, EscapeCancelsWithTheInitialColour) {
    const COLORREF initial = RGB(1, 2, 3);
    Open(initial);
    // Even with the highlight moved, the cancel reports the initial colour.
    PressKey(*popup, Qt::Key_Right);
    PressKey(*popup, Qt::Key_Escape);
    EXPECT_EQ(Sent(WM_COLOR_POPUP_CANCELLED), std::vector<WPARAM>{initial});
    EXPECT_TRUE(Sent(WM_COLOR_POPUP_CHOSEN).empty());
    EXPECT_TRUE(Gone());
}

TEST_F(ColorPopup, AClickOutsideIsACancelSentOnce) {
    Open(RGB(0, 0, 0));
    // (−20, −20) in the popup's own coordinates lies outside it. Closing afterwards sends no
    // second cancel.
    SendMouse(*popup, QEvent::MouseButtonPress, QPoint(-20, -20), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Sent(WM_COLOR_POPUP_CANCELLED).size(), 1u);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(Sent(WM_COLOR_POPUP_CANCELLED).size(), 1u);
}

TEST_F(ColorPopup, EnterWithNothingHighlightedChoosesNothing) {
    Open(RGB(1, 2, 3));
    PressKey(*popup, Qt::Key_Return);
    EXPECT_TRUE(Sent(WM_COLOR_POPUP_CHOSEN).empty());
    EXPECT_FALSE(popup.isNull());
    // The popup is still open, so it is closed here.
    popup->close();
}

// Both colour buttons: a click opens the popup and reports nothing; the popup's choice is reported to the
// parent with the colour, a cancel is not.
template <typename Button>
class ColorButton : public testing::Test {
protected:
    void SetUp() override {
        // The button is created as a child of the recording window with kId. A failed Create ends
        // the test.
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {10, 10, 90, 34}, &window, kId));
    }
    CColorPopup* OpenByClick() {
        Click(button);
        // The popup is found as a child of the button. The template keyword is needed because
        // Button is a dependent type.
        return button.template findChild<CColorPopup*>();
    }
    // The (wParam, lParam) pair of each button click report the target received.
    std::vector<std::pair<WPARAM, LPARAM>> Clicks(const RecordingWindow& target) const {
        std::vector<std::pair<WPARAM, LPARAM>> clicks;
        for (const auto& m : target.MessagesOf(UWM_KORV_BUTTON_CLICKED))
            clicks.emplace_back(m.wParam, m.lParam);
        return clicks;
    }

    RecordingWindow window;
    Button button;
};

using ColorButtons = testing::Types<CKorvColorButton, CKorvFlatColorButton>;
// Every typed test runs once on each of the two button classes.
TYPED_TEST_SUITE(ColorButton, ColorButtons);

TYPED_TEST(ColorButton, StartsWithTheGreyTextColour) {
    EXPECT_EQ(this->button.GetColor(), GetSysColor(COLOR_GRAYTEXT));
}

TYPED_TEST(ColorButton, AChosenColourIsTheButtonsAndIsReportedToTheParentOnce) {
    RecordingWindow elsewhere;
    // A separate notify window is set, yet the report must still go to the parent.
    this->button.SetNotifyWnd(&elsewhere);
    this->button.SetColor(RGB(255, 0, 0));
    QPointer<CColorPopup> popup = this->OpenByClick();
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(this->Clicks(this->window).empty()) << "the click itself reports nothing";
    PressKey(*popup, Qt::Key_Right);
    PressKey(*popup, Qt::Key_Return);
    // One Right from red lands on this colour in the grid.
    const COLORREF chosen = RGB(255, 128, 0);
    EXPECT_EQ(this->button.GetColor(), chosen);
    // The report carries kId as wParam and the chosen colour as lParam.
    EXPECT_EQ(this->Clicks(this->window), (std::vector<std::pair<WPARAM, LPARAM>>{{kId, chosen}}));
    EXPECT_TRUE(this->Clicks(elsewhere).empty()) << "colour buttons report to their parent";
    EXPECT_TRUE(ProcessEventsUntil([&] { return popup.isNull(); }));
}

TYPED_TEST(ColorButton, ACancelledPopupKeepsTheColourAndReportsNothing) {
    this->button.SetColor(RGB(0, 0, 255));
    QPointer<CColorPopup> popup = this->OpenByClick();
    ASSERT_FALSE(popup.isNull());
    // The highlight moves before the cancel, yet blue is kept.
    PressKey(*popup, Qt::Key_Left);
    PressKey(*popup, Qt::Key_Escape);
    EXPECT_EQ(this->button.GetColor(), RGB(0, 0, 255));
    EXPECT_TRUE(this->Clicks(this->window).empty());
    EXPECT_TRUE(ProcessEventsUntil([&] { return popup.isNull(); }));
}

TYPED_TEST(ColorButton, SetColorRepaintsWithTheColourAndSendsNothing) {
    this->button.SetColor(RGB(0, 128, 0));
    const QImage face = this->button.grab().toImage();
    // (12, 12) lies inside the 80 by 24 face and shows the set colour. The window has received no
    // message.
    EXPECT_EQ(face.pixelColor(12, 12), QColor(0, 128, 0));
    EXPECT_TRUE(this->window.Messages().empty());
}

} // namespace
