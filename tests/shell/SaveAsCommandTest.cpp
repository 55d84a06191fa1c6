// "Сохранить сессию как..." from the viewer's menu through the real save-as dialog: a name typed without
// ".gv" over an existing pair asks before either of the pair's files is replaced.

#include "platform/ui/QtMessageDelivery.h"
#include "session/document/DocumentDialogs.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "shell/MainFrame.h"
#include "shell/TavikApp.h"
#include "shell/TavikShellServices.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/ModalUser.h"
#include "tests/support/SessionPairWriter.h"
#include "tools/TavikSaveAsFileDialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<char>;

// Reads a whole file as raw bytes. A file that does not exist gives an empty vector, because the
// stream fails to open and the iterator range is then empty. The loop below relies on this when it
// snapshots a removed .gv.
Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Opens a session of 1000 samples. Each case then saves it as "v1" into a folder holding an
// earlier pair of 250 samples, answers the question about replacing, and checks which file the
// question named and that the files change only on Yes.
TEST(SaveAsCommandTest, ANameTypedWithoutTheExtensionAsksAboutThePairItWouldReplace) {
    platform::InstallQtMessageDelivery();
    testsupport::ViewerInstall install;
    testsupport::SessionPairRecipe open;
    open.sampleCount = 1000;
    testsupport::WriteSessionPair(install.File("s.gv"), open);
    // The session is opened from the command line, so the document has a session for the save-as
    // command to write.
    auto app = std::make_unique<CTavikApp>(install.ExePath(), std::vector<std::string>{install.File("s.gv")});
    ASSERT_EQ(app->InitInstance(), TRUE);
    CMainFrame& frame = *app->GetMainFrame();
    ASSERT_TRUE(app->GetDocument()->HasSession());
    // The dialogs as the viewer's start-up installs them.
    CTavikShellServices services;
    // Installing the dialogs routes the menu command through the real save-as dialog. The call at
    // the end of the test with nullptr removes them before `services` goes out of scope.
    InstallDocumentDialogs(&services);

    const std::string folder = install.File("pairs");
    const std::string gv = folder + "/v1.gv";
    const std::string ext = folder + "/v1.ext";
    // `gvExists` false leaves only the .ext of the earlier pair. `asked` is the file name the
    // question must start with: the .gv when both files exist, the .ext when only it does.
    struct Case {
        const char* name;
        bool gvExists;
        QMessageBox::StandardButton answer;
        std::string asked;
    };
    const Case cases[] = {
        {"the pair, kept", true, QMessageBox::No, "v1.gv"},
        {"the summary alone, kept", false, QMessageBox::No, "v1.ext"},
        {"the pair, replaced", true, QMessageBox::Yes, "v1.gv"},
        {"the summary alone, replaced", false, QMessageBox::Yes, "v1.ext"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is cleared and remade each round, so files saved by a previous case cannot
        // satisfy this one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        testsupport::SessionPairRecipe earlier;
        // The earlier pair has a different version and sample count from the open session, so a
        // replacement shows in both the version read back and the file sizes.
        earlier.version = kGv1x;
        earlier.sampleCount = 250;
        testsupport::WriteSessionPair(gv, earlier);
        if (!c.gvExists)
            std::filesystem::remove(gv);
        // When the .gv was removed, this snapshot is empty, and the No branch still compares
        // against it.
        const Bytes gvBefore = ReadBytes(gv);
        const Bytes extBefore = ReadBytes(ext);

        QString question;
        testsupport::ModalUser user;
        // Sets the folder and types "v1" with no extension into the dialog's file name edit, found
        // by its object name, then accepts the dialog as if OK were pressed.
        const auto typeV1 = [&](CTavikSaveAsFileDialog& dialog) {
            dialog.setDirectory(QString::fromStdString(folder));
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("v1"));
            static_cast<QDialog&>(dialog).accept();
        };
        // The handlers are queued in the order the windows are expected to appear: the save-as
        // dialog, then the question, then, after No, the dialog again.
        user.Then<CTavikSaveAsFileDialog>(typeV1).Then<QMessageBox>([&](QMessageBox& box) {
            question = box.text();
            box.button(c.answer)->click();
        });
        // "Нет" leaves the dialog open for another name; the user cancels it.
        if (c.answer == QMessageBox::No)
            user.Then<CTavikSaveAsFileDialog>([](CTavikSaveAsFileDialog& dialog) { dialog.reject(); });
        // The checks that follow rely on this call returning only after the whole command, its
        // modal windows included, has run.
        frame.SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        EXPECT_TRUE(user.Done());
        // The question starts with the bare file name, not the folder. The message shows the whole
        // text if the check fails.
        EXPECT_TRUE(question.startsWith(QString::fromStdString(c.asked))) << question.toStdString();

        // On No both files must be byte-for-byte as before, and a .gv that was absent must still
        // be absent.
        if (c.answer == QMessageBox::No) {
            EXPECT_TRUE(ReadBytes(gv) == gvBefore);
            EXPECT_TRUE(ReadBytes(ext) == extBefore);
            EXPECT_EQ(std::filesystem::exists(gv), c.gvExists);
        } else {
            // On Yes both files are rewritten from the open session. The .gv must hold kGv3x, a
            // header and 1000 sample records. The .ext must hold a header and 10 summary records,
            // sized by the open recipe's analog and digital counts.
            const std::optional<int> version = ReadSessionFileVersion(gv);
            EXPECT_EQ(version, kGv3x);
            EXPECT_EQ(std::filesystem::file_size(gv),
                      GvHeaderSize(kGv3x) + 1000 * SampleRecordSize(open.analogCount, open.digitalCount));
            EXPECT_EQ(std::filesystem::file_size(ext),
                      ExtHeaderSize(kGv3x) + 10 * ExtRecordSize(open.analogCount, open.digitalCount));
        }
        // Typing "v1" never leaves a file literally named "v1", whatever the answer.
        EXPECT_FALSE(std::filesystem::exists(folder + "/v1"));
    }
    InstallDocumentDialogs(nullptr);
}

} // namespace
