// "Вычисляемые каналы" from the viewer's menu: when it is offered, and what the frame does with what the
// dialog hands back.

#include "platform/ui/QtMessageDelivery.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "shell/MainFrame.h"
#include "shell/TavikApp.h"
#include "tests/shell/MenuItems.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/SessionPairWriter.h"
#include "tools/CalcChannelDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Each test rebuilds the viewer through Start, and the accessors read the app built last. Members
// are destroyed in reverse order, so m_app goes before m_install.
class CalcChannelsCommandTest : public testing::Test {
protected:
    // The dialog's writer reports from its own thread.
    static void SetUpTestSuite() { platform::InstallQtMessageDelivery(); }

    // Starts the viewer on a session of that many analog channels, or on none.
    void Start(std::optional<int> analogChannels) {
        // Resetting first destroys the viewer from an earlier Start before the next one is built,
        // so the fixture never holds two apps at once.
        m_app.reset();
        std::vector<std::string> arguments;
        if (analogChannels) {
            testsupport::SessionPairRecipe recipe;
            recipe.analogCount = *analogChannels;
            // The session pair is written into the install folder, and its path is the only
            // argument. With nullopt no argument is passed, and the viewer starts without a
            // session.
            WriteSessionPair(m_install.File("s.gv"), recipe);
            arguments.push_back(m_install.File("s.gv"));
        }
        m_app = std::make_unique<CTavikApp>(m_install.ExePath(), arguments);
        ASSERT_EQ(m_app->InitInstance(), TRUE);
    }
    CMainFrame& Frame() const { return *m_app->GetMainFrame(); }
    CTavikDoc& Document() const { return *m_app->GetDocument(); }

    // at() throws if the updated menu has no item for the command, so a missing item fails the
    // test instead of being read.
    bool CommandEnabled() const {
        return testsupport::UpdatedMenuItems(Frame()).at(ID_CALC_CHANNELS)->isEnabled();
    }

    testsupport::ViewerInstall m_install;
    std::unique_ptr<CTavikApp> m_app;
};

using testsupport::Item;

// Three starts cover the rule. With no session the command is off. With a session of 0 analog
// channels the session is open, as HasSession confirms, yet the command is still off. With 2
// channels it is on.
TEST_F(CalcChannelsCommandTest, OfferedWhileTheSessionHasAnalogChannels) {
    Start(std::nullopt);
    EXPECT_FALSE(CommandEnabled());
    Start(0);
    ASSERT_TRUE(Document().HasSession());
    EXPECT_FALSE(CommandEnabled());
    Start(2);
    EXPECT_TRUE(CommandEnabled());
}

// Without a write the open session stays, and with it the channels just defined; a written session asked
// for is opened in its place.
TEST_F(CalcChannelsCommandTest, TheFrameOpensOnlyASessionTheDialogWrote) {
    Start(2);
    const std::string session = m_install.File("s.gv");
    const std::string written = m_install.File("calc.gv");
    // One calculated channel is defined before the first run, so the run can show that closing
    // without a write keeps it.
    ASSERT_TRUE(Document().SetCalcChannelCount(1));

    testsupport::ModalUser closing;
    // Open-session is ticked but nothing is saved. After the run the session path and the
    // calculated channel count must be what they were before.
    closing.Then<CCalcChannelDialog>([](CCalcChannelDialog& dialog) {
        Item<CButton>(dialog, IDC_CALC_OPEN_SESSION).click();
        Item<CButton>(dialog, IDC_CALC_CLOSE).click();
    });
    Frame().SendMessage(WM_COMMAND, ID_CALC_CHANNELS);
    EXPECT_TRUE(closing.Done());
    EXPECT_EQ(g_strSessionPath, session);
    EXPECT_EQ(Document().GetCalcChannelCount(), 1);

    testsupport::ModalUser writing;
    writing.Then<CCalcChannelDialog>([&](CCalcChannelDialog& dialog) {
        // The typed path is where the save writes. Because open-session is also ticked, the frame
        // then opens calc.gv in place of s.gv.
        Item<CEdit>(dialog, IDC_CALC_SESSION_PATH).SetWindowText(written);
        Item<CButton>(dialog, IDC_CALC_OPEN_SESSION).click();
        CButton& save = Item<CButton>(dialog, IDC_CALC_SAVE_SESSION);
        save.click();
        // Pumps events until the save button shows the caption "Сохранить сессию" again. Only then
        // is the dialog closed, so the writer's report from its own thread has been delivered
        // first.
        EXPECT_TRUE(
            testsupport::ProcessEventsUntil([&] { return save.GetWindowText() == "Сохранить сессию"; }));
        Item<CButton>(dialog, IDC_CALC_CLOSE).click();
    });
    Frame().SendMessage(WM_COMMAND, ID_CALC_CHANNELS);
    EXPECT_TRUE(writing.Done());
    // back() needs at least one message, so emptiness is asserted first. The last box must be the
    // "Выполнено" report.
    ASSERT_FALSE(m_install.Messages().empty());
    EXPECT_EQ(m_install.Messages().back().text, "Выполнено");
    EXPECT_EQ(g_strSessionPath, written);
    // The reopened session has 1 analog channel, matching the single calculated channel defined
    // above, not the 2 of s.gv.
    EXPECT_EQ(Document().GetAnalogChannelCount(), 1);
}

} // namespace
