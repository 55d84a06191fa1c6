/*
 * Tests the channel list box. It lists analog and then digital channels, each group under a header
 * row, and each row's item data points to its text. The fixture loads two analog channels and one
 * digital channel, which gives five rows: header, U0, U3, header, D32. It then shows the dialog
 * and clears what was recorded. The tests check the row texts and the channel number each row
 * answers, and that a selection set by the program is neither stepped nor reported. They also
 * check that a key or click landing on a header moves past it and sends one report. Drawing is
 * checked through calls recorded on a RecordingDC, with no window painting involved.
 */
#include "controls/KorvChannelListBox.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/SystemColors.h"
#include "platform/core/WindowStyles.h"
#include "tests/controls/ListTestSupport.h"
#include "tests/support/RecordingDC.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace {

using listtest::ListDialog;
using testsupport::DrawCall;
using testsupport::RecordingDC;

constexpr UINT kListId = 1301;

class ChannelListBoxTest : public ::testing::Test {
protected:
    // Analog channels 0 and 3 and digital channel 32: header, U0, U3, header, D32.
    void SetUp() override {
        // There is no LBS_EXTENDEDSEL here, so this is a single-selection list.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED,
                                CRect{10, 10, 210, 210}, &dialog, kListId));
        const std::array analogChannels{0, 3};
        const std::array<std::string, 2> analogNames{"U0", "U3"};
        const std::array digitalChannels{32};
        const std::array<std::string, 1> digitalNames{"D32"};
        // Each group is passed as a count followed by parallel arrays of channel numbers and
        // names.
        list.SetChannels(2, analogChannels.data(), analogNames.data(), 1, digitalChannels.data(),
                         digitalNames.data());
        // The dialog is shown before clearing, so messages caused by showing it are not counted as
        // reports.
        dialog.ShowAndSettle();
        dialog.ClearAll();
    }

    QPoint RowPoint(int row) const {
        CRect rect;
        list.GetItemRect(row, &rect);
        return listtest::CentreInViewport(list, rect);
    }

    // Counts the registered selection-change messages the dialog received.
    std::size_t Reports() const { return dialog.MessagesOf(UWM_KORV_LIST_BOX_SELCHANGE).size(); }

    // The text a row's item data points to.
    std::string RowText(int row) const { return reinterpret_cast<const char*>(list.GetItemData(row)); }

    ListDialog dialog;
    CKorvChannelListBox list;
};

TEST_F(ChannelListBoxTest, ListsEachGroupUnderItsHeaderAndAnswersTheCallersNumbers) {
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(RowText(0), "Аналоговые каналы");
    EXPECT_EQ(RowText(1), "U0");
    EXPECT_EQ(RowText(2), "U3");
    EXPECT_EQ(RowText(3), "Цифровые каналы");
    EXPECT_EQ(RowText(4), "D32");

    // A return of 0 means no channel is selected, but the same 0 comes from header rows and from
    // channel 0 itself.
    EXPECT_EQ(list.GetSelectedChannel(), 0) << "nothing selected";
    // The expected channel for each row: headers answer 0, and the channel rows answer their own
    // numbers.
    const std::array<int, 5> channels{0, 0, 3, 0, 32};
    for (int row = 0; row < 5; ++row) {
        list.SetCurSel(row);
        EXPECT_EQ(list.GetSelectedChannel(), channels[static_cast<std::size_t>(row)]) << "row " << row;
        // SetCurSel may put the selection on a header, and it stays there.
        EXPECT_EQ(list.GetCurSel(), row) << "the program's selection is not stepped";
    }
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(ChannelListBoxTest, WithoutAnalogChannelsTheDigitalHeaderComesFirst) {
    const std::array digitalChannels{32, 35};
    const std::array<std::string, 2> digitalNames{"D32", "D35"};
    // An analog count of 3 with null arrays adds no analog rows and no analog header, so only the
    // digital header and its two channels are listed.
    list.SetChannels(3, nullptr, nullptr, 2, digitalChannels.data(), digitalNames.data());
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(RowText(0), "Цифровые каналы");
    list.SetCurSel(2);
    EXPECT_EQ(list.GetSelectedChannel(), 35);

    // Zero counts empty the list, and the selected channel falls back to 0.
    list.SetChannels(0, nullptr, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSelectedChannel(), 0);
}

// One keyboard case: the row selected first, the key pressed, the row expected afterwards, and the
// channel that row answers.
struct StepCase {
    const char* name;
    int from;
    int key;
    int landsOn;
    int channel;
    // Makes gtest print the case by its name instead of its raw bytes.
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class ChannelHeaderStepTest : public ChannelListBoxTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ChannelHeaderStepTest, TheKeyboardStepsOverAHeaderInTheDirectionOfTravel) {
    const StepCase& c = GetParam();
    list.SetCurSel(c.from);
    listtest::PressKey(list, c.key);
    EXPECT_EQ(list.GetCurSel(), c.landsOn);
    EXPECT_EQ(list.GetSelectedChannel(), c.channel);
    // Each step sends exactly one report, even when the selection ends where it began.
    EXPECT_EQ(Reports(), 1u) << "one report, after the step";
}

// Down from row 2 hits header 3 and goes on to 4 (D32). Up from 4 hits header 3 and goes on to 2
// (U3). Up from 1 hits header 0, which has no row above it, so the selection takes row 1 again.
// Home hits header 0 and moves to row 1.
INSTANTIATE_TEST_SUITE_P(Keys, ChannelHeaderStepTest,
                         ::testing::Values(StepCase{"DownOntoTheDigitalHeader", 2, Qt::Key_Down, 4, 32},
                                           StepCase{"UpOntoTheDigitalHeader", 4, Qt::Key_Up, 2, 3},
                                           StepCase{"UpOntoTheFirstHeaderTakesTheRowAfter", 1, Qt::Key_Up, 1,
                                                    0},
                                           StepCase{"HomeOntoTheFirstHeader", 4, Qt::Key_Home, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A click on header row 3 coming from row 4 lands on row 2. The next click on row 3, now coming
// from row 2, lands on row 4.
TEST_F(ChannelListBoxTest, AClickOnAHeaderStepsAwayFromWhereTheSelectionWas) {
    list.SetCurSel(4);
    listtest::Click(list, RowPoint(3));
    EXPECT_EQ(list.GetCurSel(), 2) << "coming from below";
    listtest::Click(list, RowPoint(3));
    EXPECT_EQ(list.GetCurSel(), 4) << "coming from above";
    EXPECT_EQ(Reports(), 2u);
}

TEST_F(ChannelListBoxTest, DrawsHeadersGreyAndLeftAndTheSelectedChannelHighlightedAndCentred) {
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // Builds a DRAWITEMSTRUCT by hand and draws into a recording context that already holds known
    // colours, so the test can check the colours are put back afterwards.
    const auto draw = [this, window](int row, UINT state) {
        RecordingDC dc;
        dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        dc.SetBkColor(window);
        DRAWITEMSTRUCT item;
        item.itemID = static_cast<UINT>(row);
        item.itemState = state;
        item.itemData = list.GetItemData(row);
        item.pDC = &dc;
        // The rectangle can be any size, because only the recorded calls are checked.
        item.rcItem = CRect{0, 20, 100, 40};
        list.DrawItem(&item);
        EXPECT_EQ(dc.GetTextStyle().textColor, GetSysColor(COLOR_WINDOWTEXT)) << "colours are put back";
        EXPECT_EQ(dc.GetTextStyle().backgroundColor, window);
        return dc.Calls();
    };

    // The header is drawn as selected, yet its fill still uses the window colour.
    const auto header = draw(3, ODS_SELECTED);
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(header[0].color, window) << "a header is never highlighted";
    EXPECT_EQ(header[1].text, "Цифровые каналы");
    EXPECT_EQ(header[1].textStyle.textColor, GetSysColor(COLOR_GRAYTEXT));
    // Neither the centre nor the right flag is set, which leaves the default left alignment.
    EXPECT_EQ(header[1].format & (DT_CENTER | DT_RIGHT), DT_LEFT);

    const auto selected = draw(2, ODS_SELECTED);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].kind, DrawCall::FillRect);
    EXPECT_EQ(selected[0].color, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(selected[1].text, "U3");
    EXPECT_EQ(selected[1].textStyle.textColor, GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(selected[1].format & DT_CENTER, DT_CENTER);

    const auto plain = draw(2, 0);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].color, window);
    EXPECT_EQ(plain[1].textStyle.textColor, GetSysColor(COLOR_WINDOWTEXT));

    // With item ID -1, DrawItem issues no drawing calls at all.
    EXPECT_TRUE(draw(-1, 0).empty());
}

} // namespace
