// "Свойства каналов" from the viewer's menu: when it is offered, and what reaches the document after OK and
// after Cancel.

#include "platform/ui/controls/Edit.h"
#include "platform/ui/dialogs/PropertyPage.h"
#include "platform/ui/dialogs/PropertySheet.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "shell/MainFrame.h"
#include "shell/ShellFunctions.h"
#include "shell/TavikApp.h"
#include "tests/shell/MenuItems.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"
#include "tests/support/SessionPairWriter.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <cstring>
#include <memory>
#include <optional>

namespace {

using testsupport::Item;

// Start rebuilds the viewer each time. Frame and Document dereference the app built last, so they
// need a prior Start.
class ChannelPropertiesCommandTest : public testing::Test {
protected:
    // Starts the viewer on a session whose display position and nominal value have more decimals than the
    // sheet shows, or on none.
    void Start(bool withSession) {
        m_app.reset();
        std::vector<std::string> arguments;
        if (withSession) {
            testsupport::SessionPairRecipe recipe;
            // The callback starts from the defaults and then sets two values with more decimals
            // than the sheet shows. An OK without edits must still store them exactly, and the
            // analog memcmp below checks that.
            recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
                testsupport::DefaultSettings(analog, digital);
                analog.KSeek[0] = 0.123;
                analog.Nominal[1] = 12.34567;
            };
            WriteSessionPair(m_install.File("s.gv"), recipe);
            arguments.push_back(m_install.File("s.gv"));
        }
        m_app = std::make_unique<CTavikApp>(m_install.ExePath(), arguments);
        ASSERT_EQ(m_app->InitInstance(), TRUE);
    }
    CMainFrame& Frame() const { return *m_app->GetMainFrame(); }
    CTavikDoc& Document() const { return *m_app->GetDocument(); }

    bool CommandEnabled() const {
        return testsupport::UpdatedMenuItems(Frame()).at(ID_CHANNEL_PROPERTIES)->isEnabled();
    }

    testsupport::ViewerInstall m_install;
    std::unique_ptr<CTavikApp> m_app;
};

TEST_F(ChannelPropertiesCommandTest, OfferedWhileASessionIsOpen) {
    Start(false);
    EXPECT_FALSE(CommandEnabled());
    Start(true);
    EXPECT_TRUE(CommandEnabled());
}

// The sheet edits copies: Cancel drops even the user's edits, OK without edits stores the tables as they
// were.
TEST_F(ChannelPropertiesCommandTest, TheDocumentTakesTheTablesOnlyAfterOK) {
    // Each case gives the name typed (nullptr for none), the caption of the sheet button pressed,
    // and the name expected for channel 0 afterwards. A nullptr there means the name from before
    // the run.
    const struct {
        const char* typedName;
        const char* button;
        const char* storedName;
    } cases[] = {
        {"Напряжение", "Отмена", nullptr},
        {nullptr, "OK", nullptr},
        {"Напряжение", "OK", "Напряжение"},
    };
    // A fresh Start per case, so no case sees the tables stored by the one before.
    for (const auto& c : cases) {
        Start(true);
        auto analog = std::make_unique<AnalogSettingsBlock>();
        auto digital = std::make_unique<DigitalSettingsBlock>();
        // Snapshots of both settings blocks are taken before the sheet opens. Both reads must
        // succeed for the comparisons after the run to mean anything.
        ASSERT_TRUE(DocGetAnalogSettings(analog.get()));
        ASSERT_TRUE(DocGetDigitalSettings(digital.get()));
        const std::string firstName = Document().GetChannelName(0);

        testsupport::ModalUser user;
        user.Then<CPropertySheet>([&](CPropertySheet& sheet) {
            EXPECT_EQ(sheet.GetPageCount(), 2);
            // The name goes into the name edit of whichever page is active when the sheet comes
            // up.
            if (c.typedName)
                Item<CEdit>(*sheet.GetActivePage(), IDC_CHANNEL_PAGE_NAME).SetWindowText(c.typedName);
            // Buttons are matched by caption among all the sheet's push buttons. The caption is
            // converted from UTF-8 so that "Отмена" compares correctly.
            for (QPushButton* button : sheet.findChildren<QPushButton*>())
                if (button->text() == QString::fromUtf8(c.button))
                    button->click();
        });
        Frame().SendMessage(WM_COMMAND, ID_CHANNEL_PROPERTIES);
        EXPECT_TRUE(user.Done());

        // With no stored name expected, channel 0 must keep the name read before the run.
        EXPECT_EQ(Document().GetChannelName(0), c.storedName ? c.storedName : firstName);
        auto analogAfter = std::make_unique<AnalogSettingsBlock>();
        auto digitalAfter = std::make_unique<DigitalSettingsBlock>();
        ASSERT_TRUE(DocGetAnalogSettings(analogAfter.get()));
        ASSERT_TRUE(DocGetDigitalSettings(digitalAfter.get()));
        // The digital block must come back byte for byte equal in every case, since only a name on
        // the analog side is ever edited.
        EXPECT_EQ(std::memcmp(digital.get(), digitalAfter.get(), sizeof *digital), 0);
        // When a name is stored, the analog block changes, so the bytewise check runs only for
        // Cancel and for the unedited OK. The button caption is streamed so a failure says which
        // of the two it was.
        if (!c.storedName) {
            EXPECT_EQ(std::memcmp(analog.get(), analogAfter.get(), sizeof *analog), 0) << c.button;
        }
    }
}

} // namespace
