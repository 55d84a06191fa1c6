// "В текстовый файл" from the viewer's menu: offered while a session is open, and the dialog it opens works
// on the document's own session.

#include "platform/ui/QtMessageDelivery.h"
#include "platform/ui/controls/Button.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/DocumentDialogs.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "shell/MainFrame.h"
#include "shell/TavikApp.h"
#include "shell/TavikShellServices.h"
#include "tests/shell/MenuItems.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"
#include "tests/support/SessionPairWriter.h"
#include "tools/TavikPreView.h"
#include "tools/TxtExportDialog.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::Item;

// Starts the viewer without a session and checks the export item is disabled. It then starts it
// again on a session pair, where the item is enabled. Finally it runs the command and checks that
// the dialog's preview shows the document's own session.
TEST(TextExportCommandTest, OpensTheDialogOnTheOpenSession) {
    platform::InstallQtMessageDelivery();
    testsupport::ViewerInstall install;
    auto app = std::make_unique<CTavikApp>(install.ExePath(), std::vector<std::string>{});
    ASSERT_EQ(app->InitInstance(), TRUE);
    CMainFrame& frame = *app->GetMainFrame();
    // at() throws if the frame has no export item, which fails the test.
    EXPECT_FALSE(testsupport::UpdatedMenuItems(frame).at(ID_EXPORT_TEXT)->isEnabled());

    testsupport::WriteSessionPair(install.File("s.gv"), testsupport::SessionPairRecipe{});
    // The first application is destroyed before the second one is made.
    app.reset();
    app = std::make_unique<CTavikApp>(install.ExePath(), std::vector<std::string>{install.File("s.gv")});
    ASSERT_EQ(app->InitInstance(), TRUE);
    CMainFrame& withSession = *app->GetMainFrame();
    EXPECT_TRUE(testsupport::UpdatedMenuItems(withSession).at(ID_EXPORT_TEXT)->isEnabled());

    // The dialogs as the viewer's start-up installs them.
    CTavikShellServices services;
    InstallDocumentDialogs(&services);
    CSessionData* shown = nullptr;
    testsupport::ModalUser user;
    // Reads the session pointer from the dialog's preview control, then closes the dialog with its
    // close button.
    user.Then<CTxtExportDialog>([&](CTxtExportDialog& dialog) {
        shown = Item<CTavikPreView>(dialog, IDC_SESSION_EXPORT_PREVIEW).GetSession();
        Item<CButton>(dialog, IDC_SESSION_EXPORT_CLOSE).click();
    });
    withSession.SendMessage(WM_COMMAND, ID_EXPORT_TEXT);
    // The dialogs are removed as soon as the command returns, while `services` is still alive.
    InstallDocumentDialogs(nullptr);
    EXPECT_TRUE(user.Done());
    EXPECT_NE(shown, nullptr);
    // The same pointer as the document's own session: the dialog works on that session, not on
    // another.
    EXPECT_EQ(shown, app->GetDocument()->GetSession());
}

} // namespace
