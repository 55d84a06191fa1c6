// "В графический файл" from the viewer's menu: offered while a session is open, and the dialog it opens shows
// the document's own session and proposes a file named after it.

#include "platform/ui/QtMessageDelivery.h"
#include "platform/ui/controls/Button.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/DocumentDialogs.h"
#include "session/document/MenuCommands.h"
#include "session/settings/ProgramGlobals.h"
#include "shell/MainFrame.h"
#include "shell/TavikApp.h"
#include "shell/TavikShellServices.h"
#include "tests/shell/MenuItems.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"
#include "tests/support/SessionPairWriter.h"
#include "tools/GExportDialog.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::Item;

TEST(PictureExportCommandTest, OpensTheDialogOnTheOpenSession) {
    platform::InstallQtMessageDelivery();
    testsupport::ViewerInstall install;
    auto app = std::make_unique<CTavikApp>(install.ExePath(), std::vector<std::string>{});
    ASSERT_EQ(app->InitInstance(), TRUE);
    EXPECT_FALSE(testsupport::UpdatedMenuItems(*app->GetMainFrame()).at(ID_EXPORT_PICTURE)->isEnabled());

    testsupport::WriteSessionPair(install.File("s.gv"), testsupport::SessionPairRecipe{});
    app.reset();
    app = std::make_unique<CTavikApp>(install.ExePath(), std::vector<std::string>{install.File("s.gv")});
    ASSERT_EQ(app->InitInstance(), TRUE);
    CMainFrame& frame = *app->GetMainFrame();
    EXPECT_TRUE(testsupport::UpdatedMenuItems(frame).at(ID_EXPORT_PICTURE)->isEnabled());

    // The dialogs as the viewer's start-up installs them.
    CTavikShellServices services;
    InstallDocumentDialogs(&services);
    std::vector<COLORREF> shown;
    std::string proposed;
    testsupport::ModalUser user;
    user.Then<CGExportDialog>([&](CGExportDialog& dialog) {
        shown = dynamic_cast<const CGExportView&>(*dialog.GetDlgItem(IDC_SESSION_EXPORT_PREVIEW)).GetPixels();
        proposed = dialog.GetDlgItem(IDC_SESSION_EXPORT_PATH)->GetWindowText();
        Item<CButton>(dialog, IDC_SESSION_EXPORT_CLOSE).click();
    });
    frame.SendMessage(WM_COMMAND, ID_EXPORT_PICTURE);
    InstallDocumentDialogs(nullptr);
    EXPECT_TRUE(user.Done());
    // Session 7 of device 11, two analog and three digital channels.
    EXPECT_EQ(proposed, g_strDefaultDataFilePath + "7_11_2_3.bmp");
    EXPECT_NE(std::ranges::count_if(shown, [&](COLORREF pixel) { return pixel != shown.front(); }), 0)
        << "the view drew no session";
}

} // namespace
