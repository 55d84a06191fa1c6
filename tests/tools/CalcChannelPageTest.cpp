// The type pages of a calculated channel offscreen, each a child of a window that records what the page tells
// it, editing slot 3 of a document on a small session: numbers typed and stepped, operands chosen, and the
// page's own filling of its edits, which must leave the slot as it was.

#include "tools/CalcChannelPage.h"

#include "controls/KorvComboBox.h"
#include "controls/KorvFREditWithSpin.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/calc/CalcChannelRecord.h"
#include "session/document/TavikDoc.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetEvents.h"
#include "tools/CalcChannelPageLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// Every page edits slot 3; 13 is the first type past types 0 to 12, which have pages of their own,
// so it gets the unknown-type page.
constexpr int kSlot = 3;
constexpr int kUnknownType = 13;

// Throws rather than returning null, so a missing control, or one of another class, fails the test
// with its id.
template <class Control>
Control& Item(CDialog& page, int id) {
    auto* control = dynamic_cast<Control*>(page.GetDlgItem(id));
    if (!control)
        throw std::logic_error("no control " + std::to_string(id));
    return *control;
}

CKorvFREditWithSpin& Edit(CDialog& page, int id) {
    return Item<CKorvFREditWithSpin>(page, id);
}

// The user empties the edit and types the text.
void Enter(CKorvFREditWithSpin& edit, const std::string& text) {
    edit.SetWindowText("");
    // Each character goes as a key press carrying its text, so the page sees typing rather than a
    // text set at once.
    for (const QChar character : QString::fromStdString(text))
        testsupport::PressKey(edit, character.unicode(), Qt::NoModifier, QString(character));
}

// The fields that are not numbers keep their value.
template <class Field>
void MakeUneven(Field&) {}
// A non-template overload wins over the template on an exact match, so only double fields get
// 0.1234 and all others keep the zero of record{}.
void MakeUneven(double& number) {
    number = 0.1234;
}

// A slot whose periods and numbers the pages cannot show exactly: 2,500 us, 6,666 us (150.02 Hz) and 0.1234
// everywhere, operands on channels 1 to 3.
CalcChannelRecord UnevenRecord() {
    CalcChannelRecord record{};
// TAVIK_CALC_CHANNEL_FIELDS visits every field of the record with the macro given.
#define SET_UNEVEN(ChannelType, RecordType, Name) MakeUneven(record.Name);
    TAVIK_CALC_CHANNEL_FIELDS(SET_UNEVEN)
#undef SET_UNEVEN
    record.MeanPeriod = 2500;
    record.RmsPeriod = 2500;
    record.FncPeriod = 6666;
    // Operand 2 is channel 1 and operand 3 channel 3 on every type that has them.
    record.Add2Operand2 = record.Add3Operand2 = record.Mul2Operand2 = record.Mul3Operand2 = 1;
    record.GMeanOperand2 = record.APowerVoltageChannel = record.RPowerVoltageChannel = 1;
    record.Add3Operand3 = record.Mul3Operand3 = record.APowerCurrentChannel = record.RPowerCurrentChannel = 3;
    return record;
}

// Whether every field holds the same bytes.
bool SameBytes(const CalcChannelRecord& a, const CalcChannelRecord& b) {
// Comparing field by field rather than the whole record keeps padding bytes out of the comparison.
#define SAME_FIELD(ChannelType, RecordType, Name)                                                            \
    if (std::memcmp(&a.Name, &b.Name, sizeof a.Name) != 0)                                                   \
        return false;
    TAVIK_CALC_CHANNEL_FIELDS(SAME_FIELD)
#undef SAME_FIELD
    return true;
}

class CalcChannelPageTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramTemplates(); }

    CalcChannelPageTest() { platform::InstallShellServices(&m_shell); }
    ~CalcChannelPageTest() override { platform::InstallShellServices(nullptr); }

    // Opened in SetUp rather than in the constructor, so a failed ASSERT in Open ends the test
    // before its body.
    void SetUp() override { Open(4, 3); }

    void Open(int analog, int digital) {
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = analog;
        recipe.digitalCount = digital;
        testsupport::WriteSessionPair(m_dir.File("s.gv"), recipe);
        m_doc.OpenSession(m_dir.File("s.gv"));
        ASSERT_TRUE(m_doc.HasSession());
        // The window is shown so that its child pages can be visible too, as IsWindowVisible
        // checks.
        m_window.show();
    }

    // The page of the type over slot kSlot, shown, with the window's record of messages cleared.
    std::unique_ptr<CCalcChannelPage> Page(int type) {
        // The slot is bound before Create; by the time Page returns, the edits show the slot's
        // values.
        auto page = std::make_unique<CCalcChannelPage>(type, &m_window);
        page->SetChannel(kSlot, &m_doc);
        EXPECT_TRUE(page->Create(CCalcChannelPage::TemplateOf(type), &m_window));
        page->ShowWindow(SW_SHOW);
        m_window.Clear();
        return page;
    }

    CalcChannelRecord Record() const {
        CalcChannelRecord record{};
        EXPECT_TRUE(m_doc.GetCalcChannelRecord(kSlot, &record));
        return record;
    }

    // The names of the messages the page sent its window since it was made.
    std::vector<std::string> Notifications() const {
        std::vector<std::string> names;
        // Any other message the page sends is ignored.
        for (const auto& message : m_window.Messages()) {
            if (message.message == UWM_UPDATE_CALC_CHANNEL_DATA)
                names.emplace_back("data");
            else if (message.message == UWM_UPDATE_CALC_CHANNEL_VIEW)
                names.emplace_back("view");
        }
        return names;
    }

    testsupport::TempDir m_dir;
    testsupport::RecordingShell m_shell;
    testsupport::RecordingWindow m_window;
    CTavikDoc m_doc;
};

TEST_F(CalcChannelPageTest, TypedNumbersAreStoredInTheFieldsUnits) {
    struct Case {
        int type;
        int editId;
        std::string typed;
        std::function<double(const CalcChannelRecord&)> stored;
        double expected;
    };
    // Periods typed in milliseconds are stored in microseconds (2.5 becomes 2500); type 3 takes
    // hertz and stores a whole period, 1,000,000 / 150 = 6666.67 kept as 6666, while 0 or a
    // negative frequency stores 0.
    const Case cases[] = {
        {1, IDC_CALC_PAGE_NUMBER1, "2.5", [](const auto& r) { return r.MeanPeriod; }, 2500},
        // 2.01 reads as 2.00999...: the period stays whole.
        {1, IDC_CALC_PAGE_NUMBER1, "2.01", [](const auto& r) { return r.MeanPeriod; }, 2010},
        {2, IDC_CALC_PAGE_NUMBER1, "0.75", [](const auto& r) { return r.RmsPeriod; }, 750},
        {3, IDC_CALC_PAGE_NUMBER1, "150", [](const auto& r) { return r.FncPeriod; }, 6666},
        {3, IDC_CALC_PAGE_NUMBER1, "0", [](const auto& r) { return r.FncPeriod; }, 0},
        {3, IDC_CALC_PAGE_NUMBER1, "-5", [](const auto& r) { return r.FncPeriod; }, 0},
        {4, IDC_CALC_PAGE_NUMBER2, "-3.25", [](const auto& r) { return r.ArithmeticB; }, -3.25},
        {6, IDC_CALC_PAGE_NUMBER4, "7.5", [](const auto& r) { return r.Add3Nominal; }, 7.5},
        {9, IDC_CALC_PAGE_NUMBER1, "0.12", [](const auto& r) { return r.GMeanK; }, 0.12},
        {12, IDC_CALC_PAGE_NUMBER1, "50", [](const auto& r) { return r.RPowerBaseFrequency; }, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " typed " + c.typed);
        auto page = Page(c.type);
        Enter(Edit(*page, c.editId), c.typed);
        EXPECT_EQ(c.stored(Record()), c.expected);
        const std::vector<std::string> sent = Notifications();
        // Typing sends several messages; only the last two must be data then view.
        ASSERT_GE(sent.size(), 2U);
        EXPECT_THAT(std::vector(sent.end() - 2, sent.end()), ElementsAre("data", "view"));
    }
}

// The filling of the edits shows the slot without storing: not even the rounding of what they show.
TEST_F(CalcChannelPageTest, OpeningEveryPageLeavesTheSlotByteIdentical) {
    const CalcChannelRecord uneven = UnevenRecord();
    ASSERT_TRUE(m_doc.SetCalcChannelRecord(kSlot, &uneven));
    std::vector<std::unique_ptr<CCalcChannelPage>> pages;
    // All fourteen pages, the unknown one included, are made at once over the same slot.
    for (int type = 0; type <= kUnknownType; ++type)
        pages.push_back(Page(type));

    EXPECT_TRUE(SameBytes(Record(), uneven));
    EXPECT_TRUE(Notifications().empty());
    // Two decimals: 2500 us as 2.50 ms, 6666 us as 150.02 Hz, 0.1234 as 0.12; operand 3 selects
    // row 3.
    EXPECT_EQ(Edit(*pages[1], IDC_CALC_PAGE_NUMBER1).GetWindowText(), "2.50");
    EXPECT_EQ(Edit(*pages[3], IDC_CALC_PAGE_NUMBER1).GetWindowText(), "150.02");
    EXPECT_EQ(Edit(*pages[6], IDC_CALC_PAGE_NUMBER4).GetWindowText(), "0.12");
    EXPECT_EQ(Item<CKorvComboBox>(*pages[11], IDC_CALC_PAGE_CHANNEL2).GetCurSel(), 3);

    // Enter and Escape in a page neither store nor close it: only the sheet's buttons end the editing.
    for (const int key : {Qt::Key_Return, Qt::Key_Escape})
        testsupport::PressKey(Edit(*pages[1], IDC_CALC_PAGE_NUMBER1), key);
    EXPECT_TRUE(SameBytes(Record(), uneven));
    EXPECT_TRUE(pages[1]->IsWindowVisible());
}

TEST_F(CalcChannelPageTest, OneSpinNotchChangesTheShownValueByOneHundredth) {
    struct Case {
        int type;
        int key;
        std::function<double(const CalcChannelRecord&)> stored;
        double expected;
    };
    // A notch is Key_Up or Key_Down in the edit, stepping from the shown value: 2.50 ms to 2.51
    // stores 2510, 150.03 Hz stores 1,000,000 / 150.03 = 6665.3 as 6665, and 0.12 (shown for
    // 0.1234) becomes 0.13.
    const Case cases[] = {
        {1, Qt::Key_Up, [](const auto& r) { return r.MeanPeriod; }, 2510},
        {2, Qt::Key_Down, [](const auto& r) { return r.RmsPeriod; }, 2490},
        // 150.02 Hz up to 150.03 Hz.
        {3, Qt::Key_Up, [](const auto& r) { return r.FncPeriod; }, 6665},
        {5, Qt::Key_Up, [](const auto& r) { return r.Add2K1; }, 0.13},
        {11, Qt::Key_Down, [](const auto& r) { return r.APowerBaseFrequency; }, 0.11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const CalcChannelRecord uneven = UnevenRecord();
        ASSERT_TRUE(m_doc.SetCalcChannelRecord(kSlot, &uneven));
        auto page = Page(c.type);
        testsupport::PressKey(Edit(*page, IDC_CALC_PAGE_NUMBER1), c.key);
        // EXPECT_DOUBLE_EQ because sums such as 0.12 + 0.01 are not exact in binary.
        EXPECT_DOUBLE_EQ(c.stored(Record()), c.expected);
        EXPECT_THAT(Notifications(), ElementsAre("data", "view"));
    }
}

// Every type whose results have a scale of their own edits the value of one result code: shown to four
// decimals, as fine as the finest resolution, typed or stepped by 0.0001, and stored in the type's gain.
TEST_F(CalcChannelPageTest, EveryTypeWithAScaleOfItsOwnEditsTheValueOfOneCode) {
    struct Case {
        int type;
        double (*gain)(const CalcChannelRecord&);
    };
    const Case cases[] = {
        {kCalcArithmetic, [](const CalcChannelRecord& r) { return r.ArithmeticGain; }},
        {kCalcAdd2, [](const CalcChannelRecord& r) { return r.Add2Gain; }},
        {kCalcAdd3, [](const CalcChannelRecord& r) { return r.Add3Gain; }},
        {kCalcMul2, [](const CalcChannelRecord& r) { return r.Mul2Gain; }},
        {kCalcMul3, [](const CalcChannelRecord& r) { return r.Mul3Gain; }},
        {kCalcGMean, [](const CalcChannelRecord& r) { return r.GMeanGain; }},
        {kCalcIntegral, [](const CalcChannelRecord& r) { return r.IntegralGain; }},
        {kCalcActivePower, [](const CalcChannelRecord& r) { return r.APowerGain; }},
        {kCalcReactivePower, [](const CalcChannelRecord& r) { return r.RPowerGain; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const CalcChannelRecord uneven = UnevenRecord();
        ASSERT_TRUE(m_doc.SetCalcChannelRecord(kSlot, &uneven));
        auto page = Page(c.type);
        CKorvFREditWithSpin& gain = Edit(*page, IDC_CALC_PAGE_GAIN);
        // The gain shows all four decimals of 0.1234, where the other edits round to two.
        EXPECT_EQ(gain.GetWindowText(), "0.1234");
        Enter(gain, "2.5");
        // 2.5 is exact in binary, so plain equality holds; 2.5001 after the step needs
        // EXPECT_DOUBLE_EQ.
        EXPECT_EQ(c.gain(Record()), 2.5);
        testsupport::PressKey(gain, Qt::Key_Up);
        EXPECT_DOUBLE_EQ(c.gain(Record()), 2.5001);
        const std::vector<std::string> sent = Notifications();
        ASSERT_GE(sent.size(), 2U);
        EXPECT_THAT(std::vector(sent.end() - 2, sent.end()), ElementsAre("data", "view"));
    }
}

TEST_F(CalcChannelPageTest, OperandCombosListOnlyTheAnalogChannelsAndStoreTheChoice) {
    const CalcChannelRecord uneven = UnevenRecord();
    ASSERT_TRUE(m_doc.SetCalcChannelRecord(kSlot, &uneven));
    // Type 8 has a third operand, stored in Mul3Operand3.
    auto page = Page(8);
    auto& third = Item<CKorvComboBox>(*page, IDC_CALC_PAGE_CHANNEL2);
    // SetUp's session has 4 analog and 3 digital channels: only the 4 analog ones are offered.
    ASSERT_EQ(third.GetCount(), 4);
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(third.GetLBText(channel), m_doc.GetChannelName(channel));
    // Row 3 is operand 3 of the uneven record.
    EXPECT_EQ(third.GetCurSel(), 3);

    // Key_Up moves the third operand to row 2 and stores it; the second operand stays 1.
    testsupport::PressKey(third, Qt::Key_Up);
    EXPECT_EQ(m_doc.GetCalcChannelMul3Operand3(kSlot), 2);
    EXPECT_EQ(m_doc.GetCalcChannelMul3Operand2(kSlot), 1);
    EXPECT_THAT(Notifications(), ElementsAre("data", "view"));
}

// Each page's template holds exactly the controls its table binds, and the page binds them all.
TEST_F(CalcChannelPageTest, EveryTemplateHoldsTheControlsOfItsTable) {
    // Types -1 to 13: those outside 0 to 12 use the unknown-type page.
    for (int type = -1; type <= kUnknownType; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        const CalcPageLayout& layout = CalcPageLayoutOf(type);
        const DialogTemplate* page = FindDialogTemplate(CCalcChannelPage::TemplateOf(type));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->id, type >= 0 && type <= 12 ? IDD_CALC_CHANNEL_FIRST_TYPE_PAGE + type
                                                    : IDD_CALC_CHANNEL_UNKNOWN_PAGE);
        // Every page template has the same size and the child style, as pages are made children of
        // a window.
        EXPECT_EQ(page->rect.cx, 359);
        EXPECT_EQ(page->rect.cy, 111);
        EXPECT_TRUE(page->style & WS_CHILD);

        // The layout's combo, edit and spin ids must equal the template's ids other than
        // IDC_STATIC: no control left unbound, and no bound id missing from the template.
        std::set<int> named;
        for (const auto& channel : layout.Channels)
            named.insert(channel.ComboId);
        for (const auto& number : layout.Numbers)
            named.insert({number.EditId, number.SpinId});
        std::set<int> held;
        for (const auto& item : page->items) {
            if (item.id != IDC_STATIC)
                held.insert(item.id);
        }
        EXPECT_EQ(held, named);

        // Made for real, each bound combo must be a CKorvComboBox, and each edit steps by 0.0001
        // for the gain and by 0.01 otherwise.
        auto created = Page(type);
        for (const auto& channel : layout.Channels)
            EXPECT_NO_THROW(Item<CKorvComboBox>(*created, channel.ComboId));
        for (const auto& number : layout.Numbers)
            EXPECT_EQ(Edit(*created, number.EditId).GetStep(),
                      number.EditId == IDC_CALC_PAGE_GAIN ? 0.0001 : 0.01);
        // A gain edit is held exactly by the types in the range kCalcArithmetic to
        // kCalcReactivePower.
        EXPECT_EQ(held.contains(IDC_CALC_PAGE_GAIN), type >= kCalcArithmetic && type <= kCalcReactivePower);
    }
    // The generic page template must be registered as well.
    EXPECT_NE(FindDialogTemplate(IDD_CALC_CHANNEL_PAGE), nullptr);
}

} // namespace
