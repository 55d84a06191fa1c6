/*
 * Tests the plain and flat channel combo boxes through one typed suite. Each test starts from a
 * box holding three analog and two digital channels, with a header row above each group. The tests
 * read row texts through the item data, map channel numbers to rows and back, and drive key
 * presses and list clicks to check that the selection never rests on a header. Selections made by
 * the program must send no report, and each user move must send exactly one.
 */
#include "controls/KorvChannelComboBox.h"
#include "controls/KorvChannelFlatComboBox.h"
#include "platform/core/RegisteredMessages.h"
#include "tests/controls/ComboTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace combotest;

// A session with 3 analog and 2 digital channels: rows 0 and 4 are headers.
template <typename Box>
class ChannelBox : public BoxInWindow<Box> {
protected:
    DWORD Style() const override { return kOwnerDrawnList; }
    void SetUp() override {
        BoxInWindow<Box>::SetUp();
        // Temporary arrays: the box keeps its own copies.
        const std::vector<std::string> analog{"U1", "U2", "I1"};
        const std::vector<std::string> digital{"Ключ", "Реле"};
        this->box.SetChannels(3, analog.data(), 2, digital.data());
    }
    std::string RowText(int row) const {
        // The owner-drawn style keeps no strings, so each row's text is reached through its item
        // data. A null pointer reads as an empty text.
        const auto* text = reinterpret_cast<const char*>(this->box.GetItemData(row));
        return text ? text : "";
    }
    int Reports() const { return this->SelChangeReports(UWM_KORV_COMBO_BOX_SELCHANGE); }
};
using ChannelBoxes = testing::Types<CKorvChannelComboBox, CKorvChannelFlatComboBox>;
TYPED_TEST_SUITE(ChannelBox, ChannelBoxes);

TYPED_TEST(ChannelBox, ListsEachGroupUnderItsHeader) {
    ASSERT_EQ(this->box.GetCount(), 7);
    const char* rows[] = {"Аналоговые каналы", "U1", "U2", "I1", "Цифровые каналы", "Ключ", "Реле"};
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(this->RowText(row), rows[row]) << row;
    EXPECT_EQ(this->box.GetCurSel(), CB_ERR);
    // With no row selected, the channel reads as 0, the same number as the first analog channel.
    EXPECT_EQ(this->box.GetSelectedChannel(), 0);
}

TYPED_TEST(ChannelBox, MapsChannelsToRowsBothWays) {
    struct Case {
        int channel;
        BOOL listed;
        int row;
    };
    // Analog channels count from 0 and digital ones from 32. For example, channel 33 is the second
    // digital channel: header row 4 plus 2 gives row 6. Channels 3 to 31 fall between the groups
    // and 34 lies past the last one, so each returns FALSE, leaves no row and reads back as 0.
    for (const Case c :
         {Case{0, TRUE, 1}, Case{2, TRUE, 3}, Case{32, TRUE, 5}, Case{33, TRUE, 6}, Case{3, FALSE, CB_ERR},
          Case{31, FALSE, CB_ERR}, Case{34, FALSE, CB_ERR}, Case{-1, FALSE, CB_ERR}}) {
        // Clearing first makes the expected CB_ERR on a miss independent of the case before.
        this->box.SetCurSel(-1);
        EXPECT_EQ(this->box.SelectChannel(c.channel), c.listed) << c.channel;
        EXPECT_EQ(this->box.GetCurSel(), c.row) << c.channel;
        EXPECT_EQ(this->box.GetSelectedChannel(), c.listed ? c.channel : 0) << c.channel;
    }
    EXPECT_EQ(this->Reports(), 0) << "the program's selections are not reported";
}

TYPED_TEST(ChannelBox, WithoutAnalogChannelsStartsWithTheDigitalHeader) {
    const std::string digital[] = {"Ключ", "Реле"};
    const std::string analog[] = {"unused"};
    // With an analog count of 0, the analog group and its header are left out, so the digital
    // header is row 0 and channel 32 sits on row 1.
    this->box.SetChannels(0, analog, 2, digital);
    ASSERT_EQ(this->box.GetCount(), 3);
    EXPECT_EQ(this->RowText(0), "Цифровые каналы");
    EXPECT_TRUE(this->box.SelectChannel(32));
    EXPECT_EQ(this->box.GetCurSel(), 1);
    EXPECT_TRUE(this->box.SelectChannel(33));
    EXPECT_EQ(this->box.GetSelectedChannel(), 33);
    EXPECT_FALSE(this->box.SelectChannel(0));

    // A count of 2 with a null name array drops that group, and an empty digital group drops its
    // header too.
    this->box.SetChannels(2, nullptr, 0, nullptr);
    EXPECT_EQ(this->box.GetCount(), 0) << "a group without names is left out";
    EXPECT_FALSE(this->box.SelectChannel(32));
    EXPECT_EQ(this->box.GetSelectedChannel(), 0);
}

// Where the user's move lands: each starts from a selected row and reaches the row after the step over a
// header, with one report.
TYPED_TEST(ChannelBox, StepsOverAHeaderInTheDirectionOfTravel) {
    auto& box = this->box;
    struct Case {
        const char* how;
        int from;
        int landsOn;
    };
    // Up from row 1 cannot pass the top header, so it stays on row 1 yet still reports. A click on
    // a header lands beyond it in the direction from the previous row: from row 2 a click on row 4
    // lands on 5, and from row 6 it lands on 3.
    const Case cases[] = {
        {"Down onto the digital header", 3, 5},
        {"Up onto the digital header", 5, 3},
        {"Up onto the top header", 1, 1},
        {"Home onto the top header", 6, 1},
        {"a click on the digital header from above", 2, 5},
        {"a click on the digital header from below", 6, 3},
        {"a click on the top header", 3, 1},
    };
    for (const Case& c : cases) {
        box.SetCurSel(c.from);
        // SetCurSel sends no report, so after this clear the one expected report belongs to the
        // current move alone.
        this->window.Clear();
        const std::string how = c.how;
        if (how.starts_with("Down"))
            PressKey(box, Qt::Key_Down);
        else if (how.starts_with("Up"))
            PressKey(box, Qt::Key_Up);
        else if (how.starts_with("Home"))
            PressKey(box, Qt::Key_Home);
        else
            ChooseInOpenList(box, how.ends_with("top header") ? 0 : 4);
        EXPECT_EQ(box.GetCurSel(), c.landsOn) << how;
        EXPECT_EQ(this->Reports(), 1) << how;
    }
}

TYPED_TEST(ChannelBox, ReportsTheSelectionAfterTheStep) {
    // The window reads the channel while it handles the report: by then the header has been stepped over.
    class Reader : public testsupport::RecordingWindow {
    public:
        explicit Reader(CComboBox& box) : m_box(box) {}
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == UWM_KORV_COMBO_BOX_SELCHANGE)
                seen.push_back(m_box.GetCurSel());
            return RecordingWindow::WindowProc(message, wParam, lParam);
        }
        std::vector<int> seen;

    private:
        CComboBox& m_box;
    };
    // The reader is made the owner and the box is unparented, so the report reaches the reader,
    // which reads the current row while handling it.
    Reader reader(this->box);
    this->box.SetOwner(&reader);
    this->box.setParent(nullptr);
    this->box.SelectChannel(2);
    PressKey(this->box, Qt::Key_Down);
    // The reader is a local, so the box is unhooked from it before it is destroyed.
    this->box.SetOwner(nullptr);
    // Down from channel 2 on row 3 meets the digital header at row 4. A single reading of row 5
    // shows the step was taken before the report went out.
    EXPECT_EQ(reader.seen, std::vector<int>{5});
}

} // namespace
