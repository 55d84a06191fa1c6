// "Вычисляемые каналы" offscreen on a document with a session, driven as a user drives it: rows chosen, the
// buttons, the sheet and the file dialog it opens, a session written to a temporary folder.

#include "tools/CalcChannelDialog.h"

#include "platform/core/ShellServices.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/QtMessageDelivery.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/ProgressCtrl.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/document/TavikDoc.h"
#include "session/export/CalcSessionWriter.h"
#include "session/settings/ProgramGlobals.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetEvents.h"
#include "tools/CalcChannelSheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>

#include <cstring>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using testsupport::ShellCall;

using testsupport::Item;

// Clicks through the button's own click(), so the dialog's handlers run as for a user's press; a
// disabled button ignores it.
void Click(CDialog& dialog, int id) {
    Item<CButton>(dialog, id).click();
}

// Reads every row of the channel list in the order shown.
std::vector<std::string> Rows(CDialog& dialog) {
    auto& list = Item<CListBox>(dialog, IDC_CALC_CHANNEL_LIST);
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetCount(); ++row) {
        std::string text;
        list.GetText(row, text);
        rows.push_back(text);
    }
    return rows;
}

class CalcChannelDialogTest : public testing::Test {
protected:
    // The writer reports from its own thread; the delivery stays for the rest of the program.
    static void SetUpTestSuite() {
        RegisterProgramTemplates();
        platform::InstallQtMessageDelivery();
    }

    CalcChannelDialogTest() {
        // Message boxes go to the recording shell, which answers them from planned answers and
        // keeps each call; the destructor uninstalls it before m_shell is destroyed.
        platform::InstallShellServices(&m_shell);
        SetSystemColors(DefaultSystemColors());
        // The default data path is the temporary folder, so the session path the dialog proposes
        // lies inside it.
        g_strDefaultDataFilePath = m_dir.Path();
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = 2;
        recipe.digitalCount = 1;
        recipe.sampleCount = 1000;
        // A session of two analog and one digital channel with 1000 samples is written and opened;
        // if it does not open, the constructor throws and the test fails before its body.
        testsupport::WriteSessionPair(m_dir.File("s.gv"), recipe);
        m_doc.OpenSession(m_dir.File("s.gv"));
        if (!m_doc.HasSession())
            throw std::runtime_error("the session did not open");
        m_doc.SetViewRange(0, 500);
    }
    ~CalcChannelDialogTest() override { platform::InstallShellServices(nullptr); }

    // Channels named as given, each the default definition otherwise.
    void DefineChannels(const std::vector<std::string>& names) {
        // Each record starts from the document's default, so only the name differs; the records
        // are written first and the count last, and a failed ASSERT returns from here.
        for (int index = 0; index < static_cast<int>(names.size()); ++index) {
            CalcChannelRecord record{};
            m_doc.GetDefaultCalcChannelRecord(&record);
            WriteTextField(record.Name, names[static_cast<std::size_t>(index)]);
            ASSERT_TRUE(m_doc.SetCalcChannelRecord(index, &record));
        }
        ASSERT_TRUE(m_doc.SetCalcChannelCount(static_cast<int>(names.size())));
    }

    std::vector<std::string> ChannelNames() const {
        std::vector<std::string> names;
        for (int index = 0; index < m_doc.GetCalcChannelCount(); ++index)
            names.push_back(m_doc.GetCalcChannelName(index));
        return names;
    }

    // Runs the dialog with the user's steps, the first of them on the dialog itself.
    void Run(CCalcChannelDialog& dialog, testsupport::ModalUser& user) {
        // DoModal must end with IDOK whether the user leaves by the close button or by Escape, and
        // every planned step must have run.
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(user.Done());
    }

    testsupport::TempDir m_dir;
    testsupport::RecordingShell m_shell;
    CTavikDoc m_doc;
};

TEST_F(CalcChannelDialogTest, DeletingTheMiddleOfThreeMovesTheLastUpAndResetsItsSlot) {
    DefineChannels({"A", "B", "C"});
    CalcChannelRecord defaultRecord{};
    m_doc.GetDefaultCalcChannelRecord(&defaultRecord);
    // One planned answer: the delete confirmation gets IDYES.
    m_shell.PlanAnswers({IDYES});
    CCalcChannelDialog dialog(&m_doc);
    testsupport::ModalUser user;
    user.Then<CCalcChannelDialog>([&](CCalcChannelDialog& shown) {
        // Row 1 (B) is chosen and deleted; the list closes up to A, C with row 0 selected.
        Item<CListBox>(shown, IDC_CALC_CHANNEL_LIST).SetCurSel(1);
        Click(shown, IDC_CALC_DELETE);
        EXPECT_THAT(Rows(shown), ElementsAre("A", "C"));
        EXPECT_EQ(Item<CListBox>(shown, IDC_CALC_CHANNEL_LIST).GetCurSel(), 0);
        Click(shown, IDC_CALC_CLOSE);
    });
    Run(dialog, user);

    EXPECT_THAT(ChannelNames(), ElementsAre("A", "C"));
    CalcChannelRecord slot2{};
    m_doc.GetCalcChannelRecord(2, &slot2);
    // memcmp compares the whole record, padding included, so slot 2, where C stood, must equal the
    // default record byte for byte.
    EXPECT_EQ(std::memcmp(&slot2, &defaultRecord, sizeof slot2), 0);
    // Exactly one box: the confirmation naming B, with its title, flags and the planned answer.
    EXPECT_THAT(m_shell.MessageBoxes(),
                ElementsAre(ShellCall{ShellCall::MessageBox, "Вы действительно хотите удалить канал \"B\"",
                                      "Подтверждение удаления канала", MB_YESNO | MB_ICONQUESTION, IDYES}));
}

// The copy is made in the slot after the last before the sheet opens; cancelling the sheet leaves the
// count, so the copy stays in that slot for the next Add to start from.
TEST_F(CalcChannelDialogTest, ACancelledCopyAddsNoChannel) {
    DefineChannels({"A", "B"});
    CCalcChannelDialog dialog(&m_doc);
    testsupport::ModalUser user;
    // Clicking Copy opens the sheet, so the sheet's step, which cancels, runs before the list
    // check on the next line.
    user.Then<CCalcChannelDialog>([&](CCalcChannelDialog& shown) {
            Item<CListBox>(shown, IDC_CALC_CHANNEL_LIST).SetCurSel(1);
            Click(shown, IDC_CALC_COPY);
            EXPECT_THAT(Rows(shown), ElementsAre("A", "B"));
            Click(shown, IDC_CALC_CLOSE);
        })
        .Then<CCalcChannelSheet>([&](CCalcChannelSheet& sheet) {
            // The sheet opens on the copy of B, under B's name.
            EXPECT_EQ(sheet.GetDlgItem(IDC_CALC_SHEET_NAME)->GetWindowText(), "B");
            Click(sheet, IDC_CALC_SHEET_CANCEL);
        });
    Run(dialog, user);

    EXPECT_THAT(ChannelNames(), ElementsAre("A", "B"));
    // The count stays 2 while slot 2 still holds the copy.
    EXPECT_EQ(m_doc.GetCalcChannelName(2), "B");
}

// 99 channels fill the list: the sheet's OK could not add one more, so Add and Copy are not offered; without
// a channel there is nothing to write.
TEST_F(CalcChannelDialogTest, AddAndCopyNeedRoomAndWritingNeedsAChannel) {
    // With no channels, Save is disabled until Add puts one in.
    CCalcChannelDialog empty(&m_doc);
    testsupport::ModalUser adding;
    adding
        .Then<CCalcChannelDialog>([&](CCalcChannelDialog& shown) {
            EXPECT_FALSE(shown.GetDlgItem(IDC_CALC_SAVE_SESSION)->IsWindowEnabled());
            // Add opens the sheet, whose apply button reads Добавить; applying it brings the count
            // to 1.
            Click(shown, IDC_CALC_ADD);
            EXPECT_EQ(m_doc.GetCalcChannelCount(), 1);
            EXPECT_TRUE(shown.GetDlgItem(IDC_CALC_SAVE_SESSION)->IsWindowEnabled());
            Click(shown, IDC_CALC_CLOSE);
        })
        .Then<CCalcChannelSheet>([&](CCalcChannelSheet& sheet) {
            EXPECT_EQ(sheet.GetDlgItem(IDC_CALC_SHEET_APPLY)->GetWindowText(), "Добавить");
            Click(sheet, IDC_CALC_SHEET_APPLY);
        });
    Run(empty, adding);

    // The count is raised straight to kMaxCalcChannels without defining the slots' records.
    ASSERT_TRUE(m_doc.SetCalcChannelCount(kMaxCalcChannels));
    m_shell.PlanAnswers({IDYES});
    CCalcChannelDialog full(&m_doc);
    testsupport::ModalUser deleting;
    deleting.Then<CCalcChannelDialog>([&](CCalcChannelDialog& shown) {
        EXPECT_FALSE(shown.GetDlgItem(IDC_CALC_ADD)->IsWindowEnabled());
        EXPECT_FALSE(shown.GetDlgItem(IDC_CALC_COPY)->IsWindowEnabled());
        // Clicks on the disabled buttons must change nothing: the count stays at the limit.
        Click(shown, IDC_CALC_ADD);
        Click(shown, IDC_CALC_COPY);
        EXPECT_EQ(m_doc.GetCalcChannelCount(), kMaxCalcChannels);
        // Deleting one, confirmed by the planned IDYES, frees room, so Add and Copy are enabled
        // again.
        Click(shown, IDC_CALC_DELETE);
        EXPECT_TRUE(shown.GetDlgItem(IDC_CALC_ADD)->IsWindowEnabled());
        EXPECT_TRUE(shown.GetDlgItem(IDC_CALC_COPY)->IsWindowEnabled());
        Click(shown, IDC_CALC_CLOSE);
    });
    Run(full, deleting);
    // The deletion stays in the document after the dialog closes.
    EXPECT_EQ(m_doc.GetCalcChannelCount(), kMaxCalcChannels - 1);
}

// Nothing was written: opening would only replace the open session and lose its calculated channels.
TEST_F(CalcChannelDialogTest, OpenSessionWithoutAWriteHandsBackNothing) {
    DefineChannels({"A"});
    CCalcChannelDialog dialog(&m_doc);
    testsupport::ModalUser user;
    user.Then<CCalcChannelDialog>([&](CCalcChannelDialog& shown) {
        // The proposed path is Session.gv in the default data folder.
        EXPECT_EQ(shown.GetDlgItem(IDC_CALC_SESSION_PATH)->GetWindowText(),
                  (std::filesystem::path(m_dir.Path()) / "Session.gv").string());
        // The open-session box is ticked but nothing is written; Escape then leaves the dialog,
        // and neither the flag nor a path is handed back.
        Item<CButton>(shown, IDC_CALC_OPEN_SESSION).click();
        testsupport::PressKey(shown, Qt::Key_Escape);
    });
    Run(dialog, user);

    EXPECT_EQ(dialog.GetOpenSessionFlag(), 0);
    EXPECT_EQ(dialog.GetSessionPath(), "");
}

TEST_F(CalcChannelDialogTest, TheChosenFileGoesIntoThePath) {
    CCalcChannelDialog dialog(&m_doc);
    testsupport::ModalUser user;
    user.Then<CCalcChannelDialog>([&](CCalcChannelDialog& shown) {
            // Browse opens the file dialog; once its step has accepted "chosen", the path field
            // holds chosen.gv inside the default folder, so the .gv extension is added.
            Click(shown, IDC_CALC_BROWSE_SESSION);
            EXPECT_EQ(shown.GetDlgItem(IDC_CALC_SESSION_PATH)->GetWindowText(), m_dir.File("chosen.gv"));
            Click(shown, IDC_CALC_CLOSE);
        })
        .Then<CFileDialog>([&](CFileDialog& files) {
            // fileNameEdit is the object name of the file name field in Qt's own (non-native) file
            // dialog.
            files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText("chosen");
            static_cast<QDialog&>(files).accept();
        });
    Run(dialog, user);
}

// A whole run: the progress and status are reset at the end, the outcome is told, and the session written
// is handed back to be opened.
TEST_F(CalcChannelDialogTest, AWrittenSessionIsHandedBackToBeOpened) {
    DefineChannels({"P"});
    CCalcChannelDialog dialog(&m_doc);
    testsupport::ModalUser user;
    user.Then<CCalcChannelDialog>([&](CCalcChannelDialog& shown) {
        // The path is typed with .dat; the session handed back is calc.gv beside calc.ext, so the
        // writer puts its own extensions in place of the typed one.
        Item<CEdit>(shown, IDC_CALC_SESSION_PATH).SetWindowText(m_dir.File("calc.dat"));
        Item<CButton>(shown, IDC_CALC_OPEN_SESSION).click();
        // Save starts the writer on its own thread; events are processed until the button's label
        // is back to "Сохранить сессию", which is when the run has ended and the controls are
        // reset.
        Click(shown, IDC_CALC_SAVE_SESSION);
        CWnd& save = *shown.GetDlgItem(IDC_CALC_SAVE_SESSION);
        EXPECT_TRUE(
            testsupport::ProcessEventsUntil([&] { return save.GetWindowText() == "Сохранить сессию"; }));
        EXPECT_EQ(Item<CProgressCtrl>(shown, IDC_CALC_PROGRESS).GetPos(), 0);
        EXPECT_EQ(shown.GetDlgItem(IDC_CALC_STATUS)->GetWindowText(), "");
        EXPECT_TRUE(shown.GetDlgItem(IDC_CALC_ADD)->IsWindowEnabled());
        Click(shown, IDC_CALC_CLOSE);
    });
    Run(dialog, user);

    // The outcome is told in one information box under the program title.
    EXPECT_THAT(m_shell.MessageBoxes(),
                ElementsAre(ShellCall{ShellCall::MessageBox, "Выполнено", kProgramTitle,
                                      MB_OK | MB_ICONINFORMATION, IDOK}));
    EXPECT_EQ(dialog.GetOpenSessionFlag(), 1);
    EXPECT_EQ(dialog.GetSessionPath(), m_dir.File("calc.gv"));
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("calc.ext")));
}

} // namespace
