/*
 * Drives the file dialog wrapper CFileDialog through scripted user steps and checks what it
 * reports. A first test checks how the program's pipe-separated filter strings become Qt name
 * filters. RecordingFileDialog logs each hook it receives, with the path the dialog holds at that
 * moment, so a test can compare the whole sequence of hooks. The fixture makes a temporary folder
 * holding a.gv, b.gv and inner/c.gv, and builds a deque of steps that Run hands to the test
 * support's RunFileDialog. The overwrite test instead chains handlers for the dialog and its
 * message boxes through ModalUser, one for each modal window it expects.
 */
#include "platform/ui/dialogs/FileDialog.h"

#include "platform/core/ShellServices.h"
#include "platform/ui/dialogs/FileDialogFilter.h"
#include "tests/support/FileDialogUser.h"
#include "tests/support/ModalUser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Not;
using testing::StartsWith;

// Each case pairs a filter string with the Qt name filters it must give. A name that already shows
// its patterns is kept as it is. Another name gets its patterns added in parentheses, with
// semicolons turned to spaces, so "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)". A string
// already in the ";;" form is split as it stands, and an empty string gives no filters.
TEST(FileDialogFilter, ThePairsOfTheProgramBecomeQtNameFilters) {
    struct Case {
        const char* filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"TAVIK Files (*.gv)|*.gv||", {"TAVIK Files (*.gv)"}},
        {"Text|*.txt;*.csv||", {"Text (*.txt *.csv)"}},
        {"Sessions (*.gv)|*.gv|All files|*.*||", {"Sessions (*.gv)", "All files (*.*)"}},
        // A pair without patterns ends the list.
        {"Sessions|*.gv|Broken||Lost|*.x||", {"Sessions (*.gv)"}},
        {"Sessions (*.gv);;Texts (*.txt)", {"Sessions (*.gv)", "Texts (*.txt)"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(NameFiltersOf(c.filter), c.expected);
    }
}

// A dialog that records its hooks, with a check box in a side panel 200 pixels wide.
class RecordingFileDialog : public CFileDialog {
public:
    using CFileDialog::CFileDialog;

    // Lets the tests reach the side panel from outside the dialog, to measure it and look for its
    // check box.
    QWidget& Panel() const { return SidePanel(); }

    // Each hook appends one entry, in the order the dialog calls them: "init", "name <path>",
    // "folder" or "ok <path>".
    std::vector<std::string> hooks;
    // Set by a step to make the next OnFileNameOK refuse the name.
    bool refuseName = false;

protected:
    // Runs each time the dialog is shown, so a dialog shown twice comes here twice. The findChild
    // check keeps a second run from adding a second check box. The fixed width is the amount the
    // side-panel test expects the dialog to grow by.
    BOOL OnInitDialog() override {
        SidePanel().setFixedWidth(200);
        if (!SidePanel().findChild<QCheckBox*>())
            (new QCheckBox(QStringLiteral("Предпросмотр"), &SidePanel()))->setGeometry(0, 50, 180, 12);
        hooks.push_back("init");
        return CFileDialog::OnInitDialog();
    }
    // Returning TRUE refuses the name. The hooks test expects the dialog to stay visible after a
    // press with refuseName set, and expects a second "ok" entry when the name is later accepted.
    BOOL OnFileNameOK() override {
        hooks.push_back("ok " + GetPathName());
        return refuseName ? TRUE : FALSE;
    }
    // Logged with the full path, so the tests can tell which selection caused each entry.
    void OnFileNameChange() override { hooks.push_back("name " + GetPathName()); }
    void OnFolderChange() override { hooks.push_back("folder"); }
};

// A step receives the shown dialog and returns a bool for the run helper. Select and Listed pass
// on the support helper's answer, while Type and Accept always return true.
class FileDialogTest : public testing::Test {
protected:
    using Step = std::function<bool(RecordingFileDialog&)>;

    // A failed ASSERT here keeps the test body from running, so a body never meets a half-made
    // folder. The files are created empty, because only their names matter to the dialog.
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkdir(QStringLiteral("inner")));
        for (const char* name : {"a.gv", "b.gv", "inner/c.gv"}) {
            QFile file(m_root.filePath(QString::fromUtf8(name)));
            // Opening for writing creates the file, and the QFile closes it when each loop pass
            // ends.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    // Takes the steps by value and moves them on. The answer is the dialog's result code, which
    // these tests compare with IDOK or IDCANCEL.
    int Run(RecordingFileDialog& dialog, std::deque<Step> steps) {
        return testsupport::RunFileDialog(dialog, std::move(steps));
    }

    static bool Listed(RecordingFileDialog& dialog) { return testsupport::FolderListed(dialog); }

    // The name is captured as a pointer, so it must outlive the step; the string literals passed
    // here do.
    static Step Select(const char* name) {
        return [name](RecordingFileDialog& dialog) {
            return testsupport::SelectFileInDialog(dialog, QString::fromUtf8(name));
        };
    }

    static Step Type(const char* name) {
        return [name](RecordingFileDialog& dialog) {
            // Writes straight into the dialog's name field, found by its object name, and presses
            // nothing.
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromUtf8(name));
            return true;
        };
    }

    static Step Accept() {
        return [](RecordingFileDialog& dialog) {
            PressOpenOrSave(dialog);
            return true;
        };
    }

    // What Enter or the dialog's Open (Save) button does.
    static void PressOpenOrSave(QDialog& dialog) { dialog.accept(); }

    // The absolute path of a name inside the temporary folder, for comparing with GetPathName and
    // with the hook entries.
    std::string Path(const char* name) const {
        return m_root.filePath(QString::fromUtf8(name)).toStdString();
    }

    // Removed together with its contents when the fixture is destroyed.
    QTemporaryDir m_root;
};

TEST_F(FileDialogTest, TheHooksFollowTheUserAndARefusedNameKeepsTheDialogOpen) {
    RecordingFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                               "TAVIK Files (*.gv)|*.gv||");
    dialog.SetInitialFolder(m_root.path().toStdString());
    // Read in the last step, before the final press can close the dialog.
    bool openAfterRefusal = false;
    // Trace of the steps. Selecting a.gv logs its name. Typing "inner" and accepting enters the
    // folder, which logs "folder" and no "ok". Selecting c.gv logs its new path. The refused press
    // logs one "ok" and leaves the dialog up. The last press logs a second "ok" and ends with
    // IDOK.
    const int result = Run(dialog, {
                                       Select("a.gv"),
                                       Type("inner"),
                                       Accept(),
                                       Select("c.gv"),
                                       [](RecordingFileDialog& d) {
                                           d.refuseName = true;
                                           PressOpenOrSave(d);
                                           return true;
                                       },
                                       [&](RecordingFileDialog& d) {
                                           // For this step to see the dialog visible, the refused
                                           // press must have left it open.
                                           openAfterRefusal = d.isVisible();
                                           d.refuseName = false;
                                           PressOpenOrSave(d);
                                           return true;
                                       },
                                   });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(dialog.GetPathName(), Path("inner/c.gv"));
    EXPECT_THAT(dialog.hooks,
                ElementsAre("init", "name " + Path("a.gv"), "folder", "name " + Path("inner/c.gv"),
                            "ok " + Path("inner/c.gv"), "ok " + Path("inner/c.gv")));
}

// The panel widens the dialog by its own width, once, and leaves the file list the room it has without it.
TEST_F(FileDialogTest, TheSidePanelStandsBesideTheFileList) {
    // A dialog without the side panel, built but never shown, supplies the width to compare
    // against.
    CFileDialog plain(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "TAVIK Files (*.gv)|*.gv||");
    const int plainWidth = plain.width();
    RecordingFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "TAVIK Files (*.gv)|*.gv||");
    dialog.SetInitialFolder(m_root.path().toStdString());
    bool panelShown = false;
    int panelWidth = 0;
    int gap = -1;
    std::vector<int> dialogWidths;
    // Shown twice, so the test can check that the second OnInitDialog neither widens the dialog
    // again nor adds a second check box. Each run measures and then rejects.
    for (int run = 0; run < 2; ++run)
        Run(dialog, {[&](RecordingFileDialog& d) {
                const QWidget& panel = d.Panel();
                // The folders' side bar and the file list.
                const auto* files = d.findChild<QWidget*>(QStringLiteral("splitter"));
                const auto* box = panel.findChild<QCheckBox*>();
                panelShown = panel.isVisible() && box && box->isVisible();
                panelWidth = panel.width();
                // The distance from the file list's right edge to the panel's left edge, both in
                // the dialog's coordinates. Zero or more means the panel does not overlap the
                // list.
                gap = panel.mapTo(&d, QPoint(0, 0)).x() - files->mapTo(&d, QPoint(files->width(), 0)).x();
                dialogWidths.push_back(d.width());
                d.reject();
                return true;
            }});
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(panelWidth, 200);
    EXPECT_GE(gap, 0);
    // Both runs must give the plain width plus the panel's 200 pixels.
    EXPECT_THAT(dialogWidths, ElementsAre(plainWidth + 200, plainWidth + 200));
}

TEST_F(FileDialogTest, CancellingAcceptsNoName) {
    // Built with only the open flag, so the dialog takes the constructor's other defaults.
    RecordingFileDialog dialog(TRUE);
    dialog.SetInitialFolder(m_root.path().toStdString());
    EXPECT_EQ(Run(dialog, {Select("a.gv"),
                           [](RecordingFileDialog& d) {
                               d.reject();
                               return true;
                           }}),
              IDCANCEL);
    // The name change is logged, but cancelling must not call OnFileNameOK.
    EXPECT_THAT(dialog.hooks, ElementsAre("init", "name " + Path("a.gv")));
}

// A dialog whose names stand for two files each, the name with ".1" and with ".gv" added.
class PairFileDialog : public RecordingFileDialog {
public:
    using RecordingFileDialog::RecordingFileDialog;

protected:
    // Each name stands for two files, and the overwrite question must look at them in this order.
    std::vector<std::string> FilesSavedAs(const std::string& path) const override {
        return {path + ".1", path + ".gv"};
    }
};

// The overwrite question names the first existing file that the accepted name stands for: "No" keeps the
// dialog open and accepts nothing, "Yes" accepts the name. A name that stands for no existing file is taken
// without a question.
TEST_F(FileDialogTest, TheOverwriteQuestionAsksAboutTheFirstExistingFileTheNameStandsFor) {
    struct Case {
        const char* typed;
        bool pair;
        const char* asked; // null: no question
    };
    // Trace, with b.gv present in the folder. A plain dialog asks about a typed b.gv, but not
    // about b, which is no file. The pair dialog turns b into b.1 and b.gv; the first does not
    // exist, so it asks about b.gv. The name new stands for new.1 and new.gv, neither of which
    // exists, so there is no question.
    const Case cases[] = {
        {"b.gv", false, "b.gv"},
        {"b", false, nullptr},
        {"b", true, "b.gv"},
        {"new", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.pair ? " (pair)" : ""));
        const DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
        const char* filter = "TAVIK Files (*.gv)|*.gv||";
        // Held through the base type, so both kinds of dialog run the same script.
        const std::unique_ptr<RecordingFileDialog> dialog =
            c.pair ? std::make_unique<PairFileDialog>(FALSE, nullptr, nullptr, flags, filter)
                   : std::make_unique<RecordingFileDialog>(FALSE, nullptr, nullptr, flags, filter);
        dialog->SetInitialFolder(m_root.path().toStdString());
        const auto typeAndSave = [&c](RecordingFileDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromUtf8(c.typed));
            PressOpenOrSave(d);
        };
        std::vector<QString> questions;
        // Makes a message box handler that records the box's text and then clicks the given
        // button.
        const auto answer = [&questions](QMessageBox::StandardButton button) {
            return [&questions, button](QMessageBox& box) {
                questions.push_back(box.text());
                box.button(button)->click();
            };
        };
        std::vector<std::string> hooksAfterNo;
        testsupport::ModalUser user;
        // The handlers are chained in the order the windows are expected. For a case that asks,
        // that order is the dialog, the question answered No, the dialog again, and the question
        // answered Yes.
        user.Then<RecordingFileDialog>(typeAndSave);
        if (c.asked)
            user.Then<QMessageBox>(answer(QMessageBox::No))
                .Then<RecordingFileDialog>([&](RecordingFileDialog& d) {
                    // Taken when the dialog is back after the No, before typing again. It must
                    // hold no "ok" entry, which shows that the question comes before OnFileNameOK
                    // and that a No keeps the name from reaching it.
                    hooksAfterNo = d.hooks;
                    typeAndSave(d);
                })
                .Then<QMessageBox>(answer(QMessageBox::Yes));
        EXPECT_EQ(dialog->DoModal(), IDOK);
        // Every chained handler must have run.
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(dialog->GetPathName(), Path(c.typed));
        EXPECT_EQ(dialog->hooks.back(), "ok " + Path(c.typed));
        if (c.asked) {
            EXPECT_THAT(hooksAfterNo, Each(Not(StartsWith("ok "))));
            ASSERT_EQ(questions.size(), 2u);
            // Each question must begin with the bare file name followed by a space, not with the
            // folder's path.
            for (const QString& question : questions)
                EXPECT_TRUE(question.startsWith(QString::fromUtf8(c.asked) + QLatin1Char(' ')))
                    << question.toStdString();
        } else {
            EXPECT_TRUE(questions.empty());
        }
    }
}

// A save dialog without the overwrite question takes a new name as typed (no extension is added) and an
// existing file without asking.
TEST_F(FileDialogTest, TheSaveDialogTakesNewAndExistingNamesWithoutQuestions) {
    struct Case {
        const char* typed;
        const char* expected;
    };
    // Without OFN_OVERWRITEPROMPT, "new" must come back without the filter's .gv added. b.gv,
    // which exists, must come back without a question.
    for (const Case& c : {Case{"new", "new"}, Case{"b.gv", "b.gv"}}) {
        SCOPED_TRACE(c.typed);
        RecordingFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, "TAVIK Files (*.gv)|*.gv||");
        dialog.SetInitialFolder(m_root.path().toStdString());
        // The first step passes on Listed's answer, and the name is typed in a later step.
        EXPECT_EQ(Run(dialog, {[](RecordingFileDialog& d) { return Listed(d); }, Type(c.typed), Accept()}),
                  IDOK);
        EXPECT_EQ(dialog.GetPathName(), Path(c.expected));
        EXPECT_EQ(dialog.hooks.back(), "ok " + Path(c.expected));
    }
}

} // namespace
