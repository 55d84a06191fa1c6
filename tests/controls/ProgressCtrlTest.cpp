/*
 * Tests the progress bar as a dialog control. The template holds two progress bars and an OK
 * button and is registered under its id. The dialog binds only the session bar to its member
 * through DDX_Control, so the total bar stays the control built from the template. A fixture
 * creates the dialog over a recording owner before each test. The tests check the member's
 * geometry, style and default range, and a parameterised suite checks how SetRange32 and SetPos
 * keep the position in range and what the underlying Qt bar shows.
 */
#include "platform/ui/controls/ProgressCtrl.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/dialogs/DialogTemplate.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using enum DialogItemKind;

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
constexpr int kSessionBarId = 2802;
constexpr int kTotalBarId = 2803;

constexpr DialogItemTemplate kItems[] = {
    {kSessionBarId, ProgressBar, kShown | WS_BORDER, {5, 5, 200, 10}, ""},
    {kTotalBarId, ProgressBar, kShown | WS_BORDER | WS_DISABLED, {5, 20, 200, 10}, ""},
    {IDOK, Button, kShown | WS_TABSTOP | BS_DEFPUSHBUTTON, {90, 35, 28, 14}, "OK"},
};

constexpr DialogTemplate kTemplate{
    .id = 9401, .caption = "Ход", .style = WS_POPUP | WS_CAPTION, .rect = {0, 0, 210, 55}, .items = kItems};

// A dialog that binds its session bar and leaves the total bar to its template.
class ProgressDialog : public CDialog {
public:
    // The template is registered in the constructor, so Create can find it under the id given to
    // CDialog.
    ProgressDialog() : CDialog(kTemplate.id) { RegisterDialogTemplate(kTemplate); }

    CProgressCtrl sessionBar;

protected:
    // Only the session bar is exchanged, so the total bar stays the template's own control.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kSessionBarId, sessionBar); }
};

class ProgressCtrlTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dialog.Create(kTemplate.id, &owner)); }

    testsupport::RecordingWindow owner;
    ProgressDialog dialog;
};

TEST_F(ProgressCtrlTest, ATemplateItemIsAProgressBarThatTheDialogsMemberReplaces) {
    CProgressCtrl& bar = dialog.sessionBar;
    ASSERT_TRUE(bar.HasWindow());
    // The member takes the template item's place: GetDlgItem finds it, and its geometry is the
    // item rect turned from dialog units into pixels with the application font.
    EXPECT_EQ(dialog.GetDlgItem(kSessionBarId), &bar);
    const CRect expected = DialogBaseUnits::OfApplicationFont().ToPixels(kItems[0].rect);
    EXPECT_EQ(bar.geometry(), QRect(expected.left, expected.top, expected.Width(), expected.Height()));
    EXPECT_TRUE(bar.isVisibleTo(&dialog));

    auto* total = dynamic_cast<CProgressCtrl*>(dialog.GetDlgItem(kTotalBarId));
    ASSERT_NE(total, nullptr) << "the template's own item is a progress bar too";
    EXPECT_FALSE(total->isEnabled());
    // The template's style bits, WS_DISABLED among them, carry over unchanged.
    EXPECT_EQ(total->GetStyle(), kItems[1].style);

    int lower = -1;
    int upper = -1;
    bar.GetRange(lower, upper);
    // A fresh bar has the range 0..100, position 0 and no text.
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(bar.GetPos(), 0);
    EXPECT_FALSE(bar.isTextVisible());
}

struct RangeCase {
    const char* name;
    int lower;
    int upper;
    int asked;
    int position;
    // What the bar shows: its minimum, maximum and value.
    int shownMinimum;
    int shownMaximum;
    int shownValue;
    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class ProgressCtrlRangeTest : public ProgressCtrlTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(ProgressCtrlRangeTest, KeepsThePositionWithinTheRangeAndShowsIt) {
    const RangeCase& c = GetParam();
    CProgressCtrl& bar = dialog.sessionBar;
    bar.SetRange32(c.lower, c.upper);
    // The answer is the position before the call. Right after SetRange32 this is the lower bound
    // when it is positive, else 0. For example, range 10..20 pulls 0 up to 10, so 10 is answered,
    // and asking for 3 clamps to 10.
    EXPECT_EQ(bar.SetPos(c.asked), c.lower > 0 ? c.lower : 0) << "the position before";
    EXPECT_EQ(bar.GetPos(), c.position);
    int lower = 0;
    int upper = 0;
    bar.GetRange(lower, upper);
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(upper, c.upper);
    EXPECT_EQ(bar.minimum(), c.shownMinimum);
    EXPECT_EQ(bar.maximum(), c.shownMaximum);
    EXPECT_EQ(bar.value(), c.shownValue);
}

// AboveTheUpperBound clamps 70000 to 65535. ThirtyTwoBitRange keeps bounds that need more than 16
// bits. For the empty range 0..0, GetRange still answers 0..0, but the Qt bar is given maximum 1
// so that it shows an empty bar and not a busy one.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ProgressCtrlRangeTest,
    testing::Values(RangeCase{"Within", 0, 65535, 32767, 32767, 0, 65535, 32767},
                    RangeCase{"AboveTheUpperBound", 0, 65535, 70000, 65535, 0, 65535, 65535},
                    RangeCase{"BelowTheLowerBound", 10, 20, 3, 10, 10, 20, 10},
                    RangeCase{"ThirtyTwoBitRange", -100, 2000000000, 1999999999, 1999999999, -100, 2000000000,
                              1999999999},
                    RangeCase{"EmptyRangeShowsAnEmptyBarNotABusyOne", 0, 0, 5, 0, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressCtrlTest, SetPosAnswersThePreviousPositionAndANarrowerRangeTakesThePositionIn) {
    CProgressCtrl& bar = dialog.sessionBar;
    bar.SetRange32(0, 65535);
    EXPECT_EQ(bar.SetPos(40000), 0);
    EXPECT_EQ(bar.SetPos(50000), 40000);
    // Narrowing the range to 0..2000 pulls the position 50000 down to 2000, and both GetPos and
    // the Qt value show it. SetPos(0) then answers that 2000.
    bar.SetRange32(0, 2000);
    EXPECT_EQ(bar.GetPos(), 2000);
    EXPECT_EQ(bar.value(), 2000);
    EXPECT_EQ(bar.SetPos(0), 2000);
    EXPECT_EQ(bar.value(), 0);
}

} // namespace
