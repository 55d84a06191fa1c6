// "Экспорт данных сессии в текстовый файл" offscreen on an open session, driven as a user drives it, the
// table written to a temporary folder.

#include "tools/TxtExportDialog.h"

#include "platform/core/ShellServices.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/QtMessageDelivery.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ProgressCtrl.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/document/TavikDoc.h"
#include "session/export/TextExportThread.h"
#include "session/settings/ProgramGlobals.h"
#include "tests/support/DialogItems.h"
#include "tests/support/MappedSessionPair.h"
#include "tests/support/ModalUser.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tools/TavikPreView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>

namespace {

using ::testing::ElementsAre;
using testsupport::Item;
using testsupport::ShellCall;

void Click(CDialog& dialog, int id) {
    Item<CButton>(dialog, id).click();
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Holds the worker in its question about an existing file until the test lets it go, so that the test acts
// on the dialog while the export runs.
class HeldQuestionShell : public testsupport::RecordingShell {
public:
    int MessageBox(std::string_view text, std::string_view caption, UINT type) override {
        if (text.find("уже существует") != std::string_view::npos) {
            std::unique_lock lock(m_lock);
            m_asked = true;
            m_released.wait(lock, [this] { return m_free; });
        }
        return RecordingShell::MessageBox(text, caption, type);
    }
    bool Asked() {
        const std::lock_guard lock(m_lock);
        return m_asked;
    }
    void Release() {
        const std::lock_guard lock(m_lock);
        m_free = true;
        m_released.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_released;
    bool m_asked = false;
    bool m_free = false;
};

class TxtExportDialogTest : public testing::Test {
protected:
    // The worker reports from its own thread; the delivery stays for the rest of the program.
    static void SetUpTestSuite() {
        RegisterProgramTemplates();
        platform::InstallQtMessageDelivery();
    }

    TxtExportDialogTest() {
        platform::InstallShellServices(&m_shell);
        SetSystemColors(DefaultSystemColors());
        g_strDefaultDataFilePath = m_dir.Path() + "/";
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = 2;
        recipe.digitalCount = 1;
        recipe.sampleCount = 3000;
        testsupport::WriteSessionPair(m_dir.File("s.gv"), recipe);
        m_doc.OpenSession(m_dir.File("s.gv"));
        if (!m_doc.HasSession())
            throw std::runtime_error("the session did not open");
        m_doc.SetViewRange(1000, 1499);
    }
    ~TxtExportDialogTest() override { platform::InstallShellServices(nullptr); }

    void Run(CTxtExportDialog& dialog, testsupport::ModalUser& user) {
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(user.Done());
    }

    testsupport::TempDir m_dir;
    HeldQuestionShell m_shell;
    CTavikDoc m_doc;
};

// The proposed file is named after the session (id 7, device 11, 2 analog and 1 digital channels); the
// range buttons switch the preview; the fragment's lines are written and the dialog is ready again.
TEST_F(TxtExportDialogTest, ExportsTheFragmentChosenToTheProposedFile) {
    const std::string proposed = m_dir.File("7_11_2_1.txt");
    CTxtExportDialog dialog(m_doc.GetSession());
    testsupport::ModalUser user;
    user.Then<CTxtExportDialog>([&](CTxtExportDialog& shown) {
        EXPECT_EQ(shown.GetDlgItem(IDC_SESSION_EXPORT_PATH)->GetWindowText(), proposed);
        EXPECT_EQ(Item<CButton>(shown, IDC_SESSION_EXPORT_WHOLE).GetCheck(), BST_CHECKED);
        EXPECT_EQ(Item<CButton>(shown, IDC_SESSION_EXPORT_FRAGMENT).GetCheck(), BST_UNCHECKED);
        auto& preview = Item<CTavikPreView>(shown, IDC_SESSION_EXPORT_PREVIEW);
        EXPECT_EQ(preview.GetSession(), m_doc.GetSession());
        EXPECT_EQ(preview.GetMode(), CTavikPreView::kWholeRecording);
        Click(shown, IDC_SESSION_EXPORT_FRAGMENT);
        EXPECT_EQ(preview.GetMode(), CTavikPreView::kVisibleRange);

        Click(shown, IDC_SESSION_EXPORT_START);
        CWnd& start = *shown.GetDlgItem(IDC_SESSION_EXPORT_START);
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return start.GetWindowText() == "Экспорт"; }));
        EXPECT_EQ(Item<CProgressCtrl>(shown, IDC_SESSION_EXPORT_PROGRESS).GetPos(), 0);
        EXPECT_EQ(shown.GetDlgItem(IDC_SESSION_EXPORT_STATUS)->GetWindowText(), "");
        for (const int id : {IDC_SESSION_EXPORT_WHOLE, IDC_SESSION_EXPORT_FRAGMENT, IDC_SESSION_EXPORT_PATH,
                             IDC_SESSION_EXPORT_BROWSE})
            EXPECT_TRUE(shown.GetDlgItem(id)->IsWindowEnabled()) << id;
        Click(shown, IDC_SESSION_EXPORT_CLOSE);
    });
    Run(dialog, user);

    const std::string table = FileText(proposed);
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 500);
    EXPECT_THAT(m_shell.MessageBoxes(), ElementsAre(ShellCall{ShellCall::MessageBox, "OK", kProgramTitle,
                                                              MB_OK | MB_ICONINFORMATION, IDOK}));
}

// While the worker waits for the answer to its question the export runs: closing is refused, and
// "Остановить" ends the run before its first line once the file may be written, leaving the file as it was.
TEST_F(TxtExportDialogTest, WhileRunningTheDialogStaysOpenAndStopEndsTheRun) {
    const std::string target = m_dir.File("old.txt");
    std::ofstream(target) << "old";
    m_shell.PlanAnswers({IDOK, IDOK, IDYES, IDOK});
    CTxtExportDialog dialog(m_doc.GetSession());
    testsupport::ModalUser user;
    user.Then<CTxtExportDialog>([&](CTxtExportDialog& shown) {
        Item<CEdit>(shown, IDC_SESSION_EXPORT_PATH).SetWindowText(target);
        Click(shown, IDC_SESSION_EXPORT_START);
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return m_shell.Asked(); }));
        CWnd& start = *shown.GetDlgItem(IDC_SESSION_EXPORT_START);
        EXPECT_EQ(start.GetWindowText(), "Остановить");
        for (const int id : {IDC_SESSION_EXPORT_WHOLE, IDC_SESSION_EXPORT_FRAGMENT, IDC_SESSION_EXPORT_PATH,
                             IDC_SESSION_EXPORT_BROWSE})
            EXPECT_FALSE(shown.GetDlgItem(id)->IsWindowEnabled()) << id;
        Click(shown, IDC_SESSION_EXPORT_CLOSE);
        static_cast<QDialog&>(shown).close();
        EXPECT_TRUE(shown.Widget()->isVisible());
        Click(shown, IDC_SESSION_EXPORT_START);
        m_shell.Release();
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return start.GetWindowText() == "Экспорт"; }));
        EXPECT_EQ(g_bStopTextExport.load(), 0);
        Click(shown, IDC_SESSION_EXPORT_CLOSE);
    });
    Run(dialog, user);

    EXPECT_EQ(FileText(target), "old");
    EXPECT_THAT(
        m_shell.MessageBoxes(),
        ElementsAre(
            ShellCall{ShellCall::MessageBox, "Дождитесь окончания операции", kProgramTitle, MB_OK, IDOK},
            ShellCall{ShellCall::MessageBox, "Дождитесь окончания операции", kProgramTitle, MB_OK, IDOK},
            ShellCall{ShellCall::MessageBox, "Файл " + target + " уже существует. Перезаписать его?",
                      kProgramTitle, MB_YESNO | MB_ICONQUESTION, IDYES},
            ShellCall{ShellCall::MessageBox, "Прервано пользователем", kProgramTitle, MB_OK, IDOK}));
}

// A session of one sample gives no line to write: the user is told so, and the file named is left alone.
TEST_F(TxtExportDialogTest, ASessionWithoutALineToWriteIsReportedAndTouchesNoFile) {
    testsupport::SessionPairRecipe recipe;
    recipe.sampleCount = 1;
    testsupport::WriteSessionPair(m_dir.File("one.gv"), recipe);
    testsupport::MappedSessionPair pair(m_dir.File("one.gv"));
    const std::string target = m_dir.File("old.txt");
    std::ofstream(target) << "old";
    // Not a question is expected; one asked all the same is answered at once.
    m_shell.Release();
    CTxtExportDialog dialog(&pair.Session());
    testsupport::ModalUser user;
    user.Then<CTxtExportDialog>([&](CTxtExportDialog& shown) {
        Item<CEdit>(shown, IDC_SESSION_EXPORT_PATH).SetWindowText(target);
        Click(shown, IDC_SESSION_EXPORT_START);
        CWnd& start = *shown.GetDlgItem(IDC_SESSION_EXPORT_START);
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return start.GetWindowText() == "Экспорт"; }));
        Click(shown, IDC_SESSION_EXPORT_CLOSE);
    });
    Run(dialog, user);

    EXPECT_EQ(FileText(target), "old");
    EXPECT_THAT(m_shell.MessageBoxes(),
                ElementsAre(ShellCall{ShellCall::MessageBox, "Нет данных для экспорта", kProgramTitle,
                                      MB_OK | MB_ICONEXCLAMATION, IDOK}));
}

} // namespace
