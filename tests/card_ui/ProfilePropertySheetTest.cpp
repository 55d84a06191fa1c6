// "Свойства профиля" offscreen on a profile record, driven as a user drives it: lines of the channel list
// clicked, Ctrl+A pressed, values typed, items chosen, the check box clicked, pages visited, OK pressed.

#include "card/ui/ProfilePropertySheet.h"

#include "card/ProfileDatabase.h"
#include "controls/KorvColorButton.h"
#include "controls/KorvLineStyleComboBox.h"
#include "controls/KorvLineWidthComboBox.h"
#include "controls/KorvModuleComboBox.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/ShellServices.h"
#include "platform/core/SystemColors.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "tests/card_ui/ChannelPageUser.h"
#include "tests/support/RecordingShell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using channelpage::ActivePage;
using channelpage::ChannelList;
using channelpage::Choose;
using channelpage::SelectLines;
using testsupport::Item;

// The colour button of the default record's first analog channel shows this colour.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Reads an edit control on the page by its control id. Values are compared as the formatted text,
// so the number of decimals shown is part of every check that uses this.
std::string Text(CDialog& page, int id) {
    return Item<CEdit>(page, id).GetWindowText();
}

CButton& VisibleBox(CDialog& page) {
    return Item<CButton>(page, IDC_CHANNEL_PAGE_VISIBLE);
}

// Only the type bits of the style are compared, so a plain auto check box, or any other button
// type, yields false. The tests expect three-state only while more than one channel line is
// selected.
bool IsThreeState(CButton& box) {
    return (box.GetStyle() & BS_TYPEMASK) == BS_AUTO3STATE;
}

class ProfilePropertySheetTest : public testing::Test {
protected:
    // The dialog templates are registered once for the whole suite, before any sheet is built from
    // them.
    static void SetUpTestSuite() { RegisterProgramTemplates(); }

    // Every test starts from the default profile record. The ASSERT ends the test early if that
    // record cannot be made.
    void SetUp() override { ASSERT_TRUE(GetDefaultProfileRecord("", &m_record)); }

    // Runs the sheet on the record; the user acts on it and presses end.
    int Run(const std::function<void(CPropertySheet&)>& user, const char* end = "OK") {
        // m_record is captured by reference, so whatever the sheet writes lands in the fixture's
        // record, and tests read it during or after Run. The return value is the sheet's result,
        // IDOK or IDCANCEL. m_modules is the list the module combo box offers.
        return channelpage::RunSheet([&] { return ShowProfilePropertySheet(m_record, m_modules, nullptr); },
                                     user, end);
    }

    ProfileRecord m_record;
    // The tests show the module combo box's item 0 as the empty item, followed by these modules in
    // order. Choosing item 2 stores 2.0, and choosing item 0 stores 0.0.
    std::vector<ModuleRecord> m_modules{{"МН-1", 0.5}, {"МН-2", 2.0}};
};

TEST_F(ProfilePropertySheetTest, TheDefaultRecordShowsItsFirstAnalogChannel) {
    // A module list, and the combo item expected for the record's coefficient with that list.
    struct Case {
        std::vector<ModuleRecord> modules;
        int moduleItem;
    };
    // The default record's module coefficient is 0.8: the empty item unless a module has exactly that.
    const Case cases[] = {{{{"МН-1", 0.5}}, 0}, {{{"МН-1", 0.5}, {"МН-8", 0.8}}, 2}};
    // m_modules is replaced before each Run, so each sheet is built on that case's list.
    for (const Case& c : cases) {
        m_modules = c.modules;
        const int result = Run([&](CPropertySheet& sheet) {
            // Pages 0 and 1 hold channel lists and page 2 is the common page, as the other tests
            // use them.
            EXPECT_EQ(sheet.GetPageCount(), 3);
            CDialog& page = ActivePage(sheet);
            CListBox& list = ChannelList(page);
            // Line i shows channel i+1: index 31 reads "Аналоговый канал 32".
            ASSERT_EQ(list.GetCount(), 32);
            std::string line;
            list.GetText(31, line);
            EXPECT_EQ(line, "Аналоговый канал 32");
            EXPECT_EQ(list.GetSelItems(), std::vector<int>{0});
            EXPECT_EQ(Item<CKorvLineWidthComboBox>(page, IDC_CHANNEL_PAGE_LINE_WIDTH).GetLineWidth(), 1);
            EXPECT_EQ(Item<CKorvLineStyleComboBox>(page, IDC_CHANNEL_PAGE_LINE_STYLE).GetLineStyle(),
                      PS_SOLID);
            EXPECT_EQ(Item<CKorvColorButton>(page, IDC_CHANNEL_PAGE_COLOR).GetColor(), kWhite);
            // Scale fields show two decimals, and the sensor fields below show four, so the same 1
            // reads "1.00" here and "1.0000" there.
            EXPECT_EQ(Text(page, IDC_CHANNEL_PAGE_KY), "1.00");
            EXPECT_EQ(Text(page, IDC_CHANNEL_PAGE_KSEEK), "0.50");
            EXPECT_EQ(VisibleBox(page).GetCheck(), BST_CHECKED);
            // With a single line selected, the box is a two-state check box.
            EXPECT_FALSE(IsThreeState(VisibleBox(page)));
            EXPECT_EQ(Text(page, IDC_CHANNEL_PAGE_NAME), "аналоговый канал 1");
            EXPECT_EQ(Text(page, IDC_CHANNEL_PAGE_UNIT), "V");
            // With modules {0.5} there is no 0.8, so the empty item 0 is chosen. With {0.5, 0.8}
            // the second module, item 2, is chosen.
            EXPECT_EQ(Item<CKorvModuleComboBox>(page, IDC_CHANNEL_PAGE_MODULE).GetCurSel(), c.moduleItem);
            EXPECT_EQ(Text(page, IDC_PROFILE_PAGE_SENSOR_IN), "1.0000");
            EXPECT_EQ(Text(page, IDC_PROFILE_PAGE_SENSOR_OUT), "1.0000");
            EXPECT_EQ(Text(page, IDC_PROFILE_PAGE_SENSOR_ZERO), "0.0000");
            EXPECT_EQ(Text(page, IDC_PROFILE_PAGE_NOMINAL), "10.0000");
        });
        EXPECT_EQ(result, IDOK);
    }
}

// Channels 1 and 2 differ in colour and name and agree in scale; the check box is three-state for both,
// indeterminate only where their visibility differs.
TEST_F(ProfilePropertySheetTest, TwoChannelsShowWhatTheyShareAndBlankWhatTheyDoNot) {
    // Channel 1 stays visible. If channel 2 is visible too, the box reads checked; if channel 2 is
    // hidden, the box reads indeterminate.
    const struct {
        int secondVisible;
        int check;
    } cases[] = {{1, BST_CHECKED}, {0, BST_INDETERMINATE}};
    for (const auto& c : cases) {
        // The flag is set before Run, so the sheet reads it when it opens.
        m_record.AChVisible[1] = c.secondVisible;
        Run([&](CPropertySheet& sheet) {
            CDialog& page = ActivePage(sheet);
            // SelectLines takes an inclusive range: 0 and 1 select channels 1 and 2.
            SelectLines(page, 0, 1);
            EXPECT_EQ(ChannelList(page).GetSelCount(), 2);
            // Colours that differ show as the grey text colour, which is also a fresh colour
            // button's colour.
            EXPECT_EQ(Item<CKorvColorButton>(page, IDC_CHANNEL_PAGE_COLOR).GetColor(),
                      GetSysColor(COLOR_GRAYTEXT));
            EXPECT_EQ(Text(page, IDC_CHANNEL_PAGE_NAME), "");
            // The scale both channels share is still shown.
            EXPECT_EQ(Text(page, IDC_CHANNEL_PAGE_KY), "1.00");
            EXPECT_TRUE(IsThreeState(VisibleBox(page)));
            EXPECT_EQ(VisibleBox(page).GetCheck(), c.check);
        });
    }
}

TEST_F(ProfilePropertySheetTest, AValueTypedGoesIntoEverySelectedChannelOnly) {
    Run([&](CPropertySheet& sheet) {
        CDialog& page = ActivePage(sheet);
        // The range 0 to 4 is inclusive: five lines, channels 1 to 5.
        SelectLines(page, 0, 4);
        Item<CEdit>(page, IDC_CHANNEL_PAGE_KY).SetWindowText("2");
    });
    // Indices 0 to 4 hold 2.0 and the rest keep the default 1.0. The streamed index names any
    // channel that fails.
    for (int channel = 0; channel < kProfileAnalogChannels; ++channel)
        EXPECT_EQ(m_record.AChKY[channel], channel < 5 ? 2.0 : 1.0) << channel;
}

// A sensor input of 0 would convert every sample of its channel to 0. OK is refused with a message naming
// the channel, typed 0 or stored so in the profile, and the sheet stays on the analog page with that channel
// alone selected, for the user to mend or to cancel.
TEST_F(ProfilePropertySheetTest, ASensorInputOfZeroIsRefusedWithItsChannelShown) {
    struct Case {
        const char* name;
        int channel;
        bool typed;
        // Typed after the refusal; nothing: the sheet is cancelled.
        const char* mended;
        int result;
    };
    // In the first case, index 2 is typed 0, then mended to 2.5, and OK gives IDOK. In the second,
    // index 20 is stored as 0 and the sheet is cancelled. The message names channel index+1, for
    // example "Аналоговый канал 21".
    const Case cases[] = {{"typed, then mended", 2, true, "2.5", IDOK},
                          {"stored in the profile, then cancelled", 20, false, nullptr, IDCANCEL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The default record is reloaded each pass, because SetUp runs once per test and the first
        // case writes 2.5 into the record.
        ASSERT_TRUE(GetDefaultProfileRecord("", &m_record));
        if (!c.typed)
            m_record.AChDIn[c.channel] = 0;
        // The recording shell receives the message boxes instead of showing them. It is
        // uninstalled right after Run, before any assertion below can leave the loop while it is
        // still installed.
        testsupport::RecordingShell shell;
        platform::InstallShellServices(&shell);
        const int result = Run(
            [&](CPropertySheet& sheet) {
                if (c.typed) {
                    SelectLines(ActivePage(sheet), c.channel, c.channel);
                    Item<CEdit>(ActivePage(sheet), IDC_PROFILE_PAGE_SENSOR_IN).SetWindowText("0");
                }
                // OK is pressed from the common page, so the checks below show that the refusal
                // brings the sheet back to page 0.
                ASSERT_TRUE(sheet.SetActivePage(2));
                channelpage::PressSheetButton(sheet, "OK");
                EXPECT_TRUE(sheet.isVisible());
                ASSERT_EQ(sheet.GetActiveIndex(), 0);
                CDialog& page = ActivePage(sheet);
                // Only the offending line is selected, replacing whatever selection was there.
                EXPECT_EQ(ChannelList(page).GetSelItems(), std::vector<int>{c.channel});
                EXPECT_EQ(Text(page, IDC_PROFILE_PAGE_SENSOR_IN), "0.0000");
                if (c.mended)
                    Item<CEdit>(page, IDC_PROFILE_PAGE_SENSOR_IN).SetWindowText(c.mended);
            },
            c.mended ? "OK" : "Отмена");
        platform::InstallShellServices(nullptr);
        EXPECT_EQ(result, c.result);
        const std::vector<testsupport::ShellCall> boxes = shell.MessageBoxes();
        // There is exactly one box in both cases: the second OK, after mending, raises none.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Вход датчика канала \"Аналоговый канал " + std::to_string(c.channel + 1) +
                                     "\" равен нулю. Укажите вход датчика, отличный от нуля");
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        if (c.mended)
            EXPECT_EQ(m_record.AChDIn[c.channel], 2.5);
    }
}

TEST_F(ProfilePropertySheetTest, CtrlAAndThePopupCommandsSelectEveryLineOrOnlyTheFirst) {
    Run([&](CPropertySheet& sheet) {
        CDialog& page = ActivePage(sheet);
        CListBox& list = ChannelList(page);
        testsupport::PressKey(list, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(list.GetSelCount(), 32);
        EXPECT_EQ(Text(page, IDC_CHANNEL_PAGE_NAME), "");
        testsupport::PressKey(list, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(list.GetSelItems(), std::vector<int>{0});
        EXPECT_EQ(Text(page, IDC_CHANNEL_PAGE_NAME), "аналоговый канал 1");

        page.SendMessage(WM_COMMAND, ID_CHANNEL_PAGE_SELECT_ALL, 0);
        EXPECT_EQ(list.GetSelCount(), 32);
        page.SendMessage(WM_COMMAND, ID_CHANNEL_PAGE_CLEAR_SELECTION, 0);
        EXPECT_EQ(list.GetSelItems(), std::vector<int>{0});
    });
}

// Clicking the indeterminate box clears it; the next click checks it.
TEST_F(ProfilePropertySheetTest, TheIndeterminateBoxStoresHiddenThenVisible) {
    // With channel 2 hidden and channel 1 visible, selecting both puts the box in the
    // indeterminate state.
    m_record.AChVisible[1] = 0;
    Run([&](CPropertySheet& sheet) {
        CDialog& page = ActivePage(sheet);
        SelectLines(page, 0, 1);
        // The record is read inside the sheet, right after each click, so the page writes the flag
        // into every selected channel as soon as the box changes.
        VisibleBox(page).click();
        EXPECT_EQ(m_record.AChVisible[0], 0);
        EXPECT_EQ(m_record.AChVisible[1], 0);
        VisibleBox(page).click();
        EXPECT_EQ(m_record.AChVisible[0], 1);
        EXPECT_EQ(m_record.AChVisible[1], 1);
    });
    // Channel 3 was not selected and keeps its default flag.
    EXPECT_EQ(m_record.AChVisible[2], 1);
}

TEST_F(ProfilePropertySheetTest, ChoicesGoIntoTheSelectedChannels) {
    Run([&](CPropertySheet& sheet) {
        CDialog& page = ActivePage(sheet);
        SelectLines(page, 1, 2);
        // Item 2 is the second module, so 2.0 is stored. Item 0, the empty item, then stores 0.0
        // in both selected channels.
        Choose(Item<CKorvModuleComboBox>(page, IDC_CHANNEL_PAGE_MODULE), 2);
        EXPECT_EQ(m_record.AChKModule[1], 2.0);
        Choose(Item<CKorvModuleComboBox>(page, IDC_CHANNEL_PAGE_MODULE), 0);
        Choose(Item<CKorvLineWidthComboBox>(page, IDC_CHANNEL_PAGE_LINE_WIDTH), 3);
    });
    for (const int channel : {1, 2}) {
        EXPECT_EQ(m_record.AChKModule[channel], 0.0);
        EXPECT_EQ(m_record.AChLineWidth[channel], 3);
    }
    // Channel 1 was not selected and keeps the default coefficient 0.8 and width 1.
    EXPECT_EQ(m_record.AChKModule[0], 0.8);
    EXPECT_EQ(m_record.AChLineWidth[0], 1);
}

// Showing a value with fewer decimals than the record holds never rounds the record: not on the channel
// pages, not on the common page.
TEST_F(ProfilePropertySheetTest, ShowingSelectionsAndVisitingEveryPageLeavesTheRecordAsItWas) {
    // Each value has more decimals than its field shows. For example, 1.2345 reads "1.23" and
    // 0.98765 reads "0.99".
    m_record.AChKY[0] = 1.2345;
    m_record.AChKSeek[1] = 0.123;
    m_record.AChNominal[0] = 12.34567;
    m_record.BChKY[0] = 0.98765;
    m_record.KADC = 1.23456;
    m_record.KDigital = 0.98765;
    // A copy is taken and compared as a whole record after the sheet closes with OK.
    const ProfileRecord before = m_record;
    Run([&](CPropertySheet& sheet) {
        CDialog& analog = ActivePage(sheet);
        EXPECT_EQ(Text(analog, IDC_CHANNEL_PAGE_KY), "1.23");
        // These selection changes refill the controls with shared or blank values, and none of
        // that may be written back.
        SelectLines(analog, 0, 3);
        testsupport::PressKey(ChannelList(analog), Qt::Key_A, Qt::ControlModifier);
        SelectLines(analog, 1, 1);
        ASSERT_TRUE(sheet.SetActivePage(1));
        SelectLines(ActivePage(sheet), 0, 5);
        ASSERT_TRUE(sheet.SetActivePage(2));
        EXPECT_EQ(Text(ActivePage(sheet), IDC_PROFILE_COMMON_KADC), "1.23");
        EXPECT_EQ(Text(ActivePage(sheet), IDC_PROFILE_COMMON_KDIGITAL), "0.99");
    });
    // Text such as "1.23", refilled into the controls, never replaces 1.2345 in the record.
    EXPECT_TRUE(m_record == before);
}

TEST_F(ProfilePropertySheetTest, TheCommonPageStoresWhatTheUserTypes) {
    Run([&](CPropertySheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(2));
        CDialog& page = ActivePage(sheet);
        // The name field shows the record's profile name as it stands.
        EXPECT_EQ(Text(page, IDC_PROFILE_COMMON_NAME), m_record.ProfileName);
        Item<CEdit>(page, IDC_PROFILE_COMMON_NAME).SetWindowText("Фидер 2");
        Item<CEdit>(page, IDC_PROFILE_COMMON_KADC).SetWindowText("2.5");
        Item<CEdit>(page, IDC_PROFILE_COMMON_KDIGITAL).SetWindowText("x");
    });
    EXPECT_EQ(m_record.ProfileName, "Фидер 2");
    EXPECT_EQ(m_record.KADC, 2.5);
    // Text that is not a number, such as "x", is stored as 0.0.
    EXPECT_EQ(m_record.KDigital, 0.0);
}

} // namespace
