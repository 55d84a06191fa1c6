// "Свойства каналов" offscreen on channel tables of a session, driven as a user drives it.

#include "card/ui/ChannelSettingPropertySheet.h"

#include "controls/KorvLineStyleComboBox.h"
#include "controls/KorvLineWidthComboBox.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/ShellServices.h"
#include "platform/ui/controls/Edit.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/settings/ProgramGlobals.h"
#include "tests/card_ui/ChannelPageUser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using channelpage::ActivePage;
using channelpage::ChannelList;
using channelpage::Lines;
using channelpage::SelectLines;
using testsupport::Item;

// Fills a 64-byte buffer, so snprintf cuts any longer result; the UTF-8 formats used here stay
// well under that.
std::string Numbered(const char* format, int number) {
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// Numbers the names from 1 to count, matching what SetUp writes into slots 0 to count-1.
std::vector<std::string> Names(const char* format, int count) {
    std::vector<std::string> names;
    for (int channel = 1; channel <= count; ++channel)
        names.push_back(Numbered(format, channel));
    return names;
}

// n Cyrillic letters, two bytes each in UTF-8.
std::string Letters(std::size_t n) {
    // The letters alternate а and б, so Letters(48) is the first 48 letters of Letters(60): 96 of
    // its 120 bytes. The cut therefore falls between letters, never inside one.
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += i % 2 ? "б" : "а";
    return text;
}

// The sheet edits the two blocks in place, and each test reads them after Run. SetUp fills every
// slot, and TearDown restores the global line-style switch that some tests change.
class ChannelSettingSheetTest : public testing::Test {
protected:
    // The dialog templates are registered once for the suite, before any sheet is built.
    static void SetUpTestSuite() { RegisterProgramTemplates(); }

    // Every slot is filled, not only the channels a test shows, so the byte comparison at the end
    // would also catch writes to slots no page lists.
    void SetUp() override {
        for (int channel = 0; channel < kAnalogSlots; ++channel) {
            WriteTextField(m_analog->Name[channel], Numbered("Ток фазы %d", channel + 1));
            WriteTextField(m_analog->Unit[channel], "А");
            m_analog->LineWidth[channel] = 3;
            m_analog->LineType[channel] = PS_DOT;
            // KSeek 0.123 and Nominal 12.34567 carry more decimals than the edits display ("0.12"
            // and "12.3457"), which tests that showing a value does not round what is stored.
            m_analog->KY[channel] = 1.2345;
            m_analog->KSeek[channel] = 0.123;
            m_analog->Nominal[channel] = 12.34567;
            m_analog->Visible[channel] = 1;
            m_analog->Gain[channel] = 0.001;
        }
        for (int channel = 0; channel < kDigitalSlots; ++channel) {
            WriteTextField(m_digital->Name[channel], Numbered("Вход %d", channel + 1));
            m_digital->LineWidth[channel] = 2;
            m_digital->LineType[channel] = PS_DASH;
            m_digital->KSeek[channel] = 0.123;
        }
    }
    void TearDown() override { g_bUseGraphStyle = m_useGraphStyle; }

    // Shows the sheet for the first analogCount analog and digitalCount digital channels, lets
    // user act, then presses end. It answers what ShowChannelSettingSheet answers.
    int Run(int analogCount, int digitalCount, const std::function<void(CPropertySheet&)>& user,
            const char* end = "OK") {
        return channelpage::RunSheet(
            [&] {
                return ShowChannelSettingSheet(analogCount, *m_analog, digitalCount, *m_digital, nullptr);
            },
            user, end);
    }

    // Read when the fixture is built, before a test changes it, so TearDown can put it back.
    const BOOL m_useGraphStyle = g_bUseGraphStyle;
    std::unique_ptr<AnalogSettingsBlock> m_analog = std::make_unique<AnalogSettingsBlock>();
    std::unique_ptr<DigitalSettingsBlock> m_digital = std::make_unique<DigitalSettingsBlock>();
};

// A page for each kind of channel the session has, listing the channels by name.
TEST_F(ChannelSettingSheetTest, PagesListTheSessionsChannelsByName) {
    // A kind with no channels gets no page, so the page count follows which kinds the session has:
    // 2, then 1, then 1.
    const struct {
        int analogCount;
        int digitalCount;
        std::vector<std::vector<std::string>> pages;
    } cases[] = {
        {32, 64, {Names("Ток фазы %d", 32), Names("Вход %d", 64)}},
        {3, 0, {Names("Ток фазы %d", 3)}},
        {0, 5, {Names("Вход %d", 5)}},
    };
    for (const auto& c : cases) {
        const int result = Run(c.analogCount, c.digitalCount, [&](CPropertySheet& sheet) {
            ASSERT_EQ(sheet.GetPageCount(), static_cast<int>(c.pages.size()));
            for (int page = 0; page < sheet.GetPageCount(); ++page) {
                ASSERT_TRUE(sheet.SetActivePage(page));
                EXPECT_EQ(Lines(ChannelList(ActivePage(sheet))), c.pages[page]);
            }
        });
        EXPECT_EQ(result, IDOK);
    }
}

// Without the user's own line styles the combos stand for the thin solid line and change nothing.
TEST_F(ChannelSettingSheetTest, WidthAndStyleAreEditableOnlyWithTheUsersLineStyles) {
    // With the switch off, the combos are disabled and show width 1 and a solid line instead of
    // the stored 3 and PS_DOT. With it on, they show the stored values.
    const struct {
        BOOL useGraphStyle;
        BOOL enabled;
        int width;
        int style;
    } cases[] = {{FALSE, FALSE, 1, PS_SOLID}, {TRUE, TRUE, 3, PS_DOT}};
    for (const auto& c : cases) {
        g_bUseGraphStyle = c.useGraphStyle;
        Run(32, 0, [&](CPropertySheet& sheet) {
            CDialog& page = ActivePage(sheet);
            auto& width = Item<CKorvLineWidthComboBox>(page, IDC_CHANNEL_PAGE_LINE_WIDTH);
            auto& style = Item<CKorvLineStyleComboBox>(page, IDC_CHANNEL_PAGE_LINE_STYLE);
            testsupport::PressKey(ChannelList(page), Qt::Key_A, Qt::ControlModifier);
            SelectLines(page, 0, 0);
            EXPECT_EQ(width.IsWindowEnabled(), c.enabled);
            EXPECT_EQ(style.IsWindowEnabled(), c.enabled);
            EXPECT_EQ(width.GetLineWidth(), c.width);
            EXPECT_EQ(style.GetLineStyle(), c.style);
            testsupport::PressKey(ChannelList(page), Qt::Key_A, Qt::ControlModifier);
            Item<CEdit>(page, IDC_CHANNEL_PAGE_KY).SetWindowText("2");
        });
        // Width and style keep their stored values in both cases, while the KY typed as "2"
        // reaches every slot checked.
        for (int channel = 0; channel < kAnalogSlots; ++channel) {
            EXPECT_EQ(m_analog->LineWidth[channel], 3);
            EXPECT_EQ(m_analog->LineType[channel], PS_DOT);
            EXPECT_EQ(m_analog->KY[channel], 2.0);
        }
    }
}

// The name becomes the selected channels' list lines too, which stay selected; the unit leaves the list
// alone.
TEST_F(ChannelSettingSheetTest, LongTextsAreCutTo48CharactersInEverySelectedChannel) {
    const std::string typed = Letters(60);
    const std::string cut = Letters(48);
    Run(4, 0, [&](CPropertySheet& sheet) {
        CDialog& page = ActivePage(sheet);
        SelectLines(page, 0, 2);
        Item<CEdit>(page, IDC_CHANNEL_PAGE_NAME).SetWindowText(typed);
        Item<CEdit>(page, IDC_CHANNEL_PAGE_UNIT).SetWindowText(typed);
        EXPECT_EQ(Lines(ChannelList(page)), (std::vector<std::string>{cut, cut, cut, "Ток фазы 4"}));
        EXPECT_EQ(ChannelList(page).GetSelItems(), (std::vector<int>{0, 1, 2}));
    });
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_EQ(ReadTextField(m_analog->Name[channel]), channel < 3 ? cut : "Ток фазы 4");
        EXPECT_EQ(ReadTextField(m_analog->Unit[channel]), channel < 3 ? cut : "А");
    }
}

// Values with more decimals than the edits show come back as they were; so do the fields no page shows.
TEST_F(ChannelSettingSheetTest, ShowingWithoutEditsLeavesTheTablesByteIdentical) {
    // Turned on so the width and style combos are enabled and could write back if showing them
    // changed anything.
    g_bUseGraphStyle = TRUE;
    const AnalogSettingsBlock analog = *m_analog;
    const DigitalSettingsBlock digital = *m_digital;
    Run(32, 64, [&](CPropertySheet& sheet) {
        CDialog& page = ActivePage(sheet);
        EXPECT_EQ(Item<CEdit>(page, IDC_CHANNEL_PAGE_KSEEK).GetWindowText(), "0.12");
        EXPECT_EQ(Item<CEdit>(page, IDC_SESSION_PAGE_NOMINAL).GetWindowText(), "12.3457");
        // Selections change on both pages without any typing, which must not write the shown,
        // rounded values back.
        SelectLines(page, 1, 4);
        testsupport::PressKey(ChannelList(page), Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(sheet.SetActivePage(1));
        SelectLines(ActivePage(sheet), 2, 6);
    });
    // The copies were taken before Run, so any changed byte in either block fails the test.
    EXPECT_EQ(std::memcmp(&analog, m_analog.get(), sizeof analog), 0);
    EXPECT_EQ(std::memcmp(&digital, m_digital.get(), sizeof digital), 0);
}

} // namespace
