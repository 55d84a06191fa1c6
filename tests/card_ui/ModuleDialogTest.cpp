// "Управление модулями" offscreen on a temporary profile database, driven as a user drives it: rows chosen or
// double-clicked, the buttons, the add and properties dialogs it opens and the questions they lead to.

#include "card/ui/ModuleDialog.h"

#include "card/ProfileDatabase.h"
#include "card/ui/ModuleRecordDialog.h"
#include "platform/core/ShellServices.h"
#include "platform/ui/QtMessageDelivery.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ListCtrl.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/settings/ProgramGlobals.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"
#include "tests/support/ProfileDatabase.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAre;
using testsupport::ShellCall;

using Module = std::pair<std::string, double>;

using testsupport::Item;

// Presses the button with that control id among the dialog's items, the way the user's click
// would.
void Click(CDialog& dialog, int id) {
    Item<CButton>(dialog, id).click();
}

CListCtrl& ModuleList(CDialog& dialog) {
    return Item<CListCtrl>(dialog, IDC_MODULE_LIST);
}

// Sets only the selected bit, since the mask LVIS_SELECTED limits the change to that state; rows
// already selected stay selected, and the tests use it on lists with nothing selected yet.
void SelectRow(CDialog& dialog, int row) {
    ModuleList(dialog).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

// The rows as shown: the name and the coefficient of each.
std::vector<Module> Rows(CDialog& dialog) {
    const CListCtrl& list = ModuleList(dialog);
    std::vector<Module> rows;
    // Column 1 holds the coefficient as text, e.g. "1.2346"; std::stod turns it back into a
    // double, so a shown row compares by its rounded value, and a text stod cannot parse throws
    // and fails the test.
    for (int row = 0; row < list.GetItemCount(); ++row)
        rows.emplace_back(list.GetItemText(row, 0), std::stod(list.GetItemText(row, 1)));
    return rows;
}

// The texts of one column as shown, unparsed, for checks on the exact format, such as the four
// decimals of a coefficient.
std::vector<std::string> RowTexts(CDialog& dialog, int column) {
    const CListCtrl& list = ModuleList(dialog);
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, column));
    return texts;
}

// The user writes the name and the coefficient into the small dialog's edits and applies them.
void TypeAndApply(CModuleRecordDialog& dialog, const std::string& name, const std::string& coefficient) {
    dialog.SetDlgItemText(IDC_MODULE_NAME, name);
    dialog.SetDlgItemText(IDC_MODULE_COEFFICIENT, coefficient);
    // Apply is pressed only after both edits are set, so the dialog reads the two texts as the
    // user left them.
    Click(dialog, IDC_MODULE_APPLY);
}

// The expected record of the overwrite question: the name in quotes in the text, the program title
// as caption, the Yes/No/Cancel style with an exclamation icon, and the answer the shell gave, so
// it can be matched against what RecordingShell recorded.
ShellCall OverwriteQuestion(const std::string& name, int answer) {
    return {ShellCall::MessageBox, "Модуль \"" + name + "\" уже существует. Перезаписать настройки модуля",
            kProgramTitle, MB_YESNOCANCEL | MB_ICONEXCLAMATION, answer};
}

class ModuleDialogTest : public testing::Test {
protected:
    // Runs once for the whole suite, before any test builds a dialog, so every test's dialog finds
    // the message delivery and the dialog templates already in place.
    static void SetUpTestSuite() {
        platform::InstallQtMessageDelivery();
        RegisterProgramTemplates();
    }

    // Keeps the global database path to restore it later, routes message boxes to the recording
    // shell, and points the global path at a fresh profile database in the temporary directory, so
    // each test starts on its own empty file.
    ModuleDialogTest() : m_savedDatabase(g_strDatabasePath) {
        platform::InstallShellServices(&m_shell);
        testsupport::MakeProfileDatabase(m_dir.File("TAVIK_3.mdb"));
        g_strDatabasePath = m_dir.File("TAVIK_3.mdb");
    }
    // Undoes the constructor: the shell hook is cleared and the global path restored, so a later
    // test sees neither this test's shell nor its database.
    ~ModuleDialogTest() override {
        platform::InstallShellServices(nullptr);
        g_strDatabasePath = m_savedDatabase;
    }

    // Writes modules straight into the database before the dialog opens; ASSERT_TRUE in a void
    // helper returns from the helper only, so a failed add stops the loop but the calling test
    // goes on.
    static void AddModules(const std::vector<Module>& modules) {
        for (const auto& [name, coefficient] : modules)
            ASSERT_TRUE(AddModule(g_strDatabasePath, name, coefficient));
    }

    // Reads back what the database holds, apart from the dialog: the count sizes the buffer, and
    // GetModuleList is called only when there is at least one record, so an empty database yields
    // an empty vector without a call on an empty buffer.
    static std::vector<Module> StoredModules() {
        std::vector<ModuleRecord> records(static_cast<std::size_t>(GetModuleCount(g_strDatabasePath)));
        EXPECT_TRUE(records.empty() ||
                    GetModuleList(g_strDatabasePath, records.data(), static_cast<int>(records.size())));
        std::vector<Module> modules;
        for (const ModuleRecord& record : records)
            modules.emplace_back(record.ModuleName, record.KModule);
        return modules;
    }

    // Runs the module dialog with the user's steps, the first of them on the module dialog itself.
    static void Run(testsupport::ModalUser& user) {
        // DoModal blocks until the dialog closes while the ModalUser plays its queued steps on the
        // dialogs as they are shown; Close must end it with IDOK, and Done is expected afterwards,
        // so a step left unplayed fails the test.
        CModuleDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(user.Done());
    }

    testsupport::TempDir m_dir;
    // Installed as the shell services for the test's lifetime: it records each message box and
    // answers it from the answers planned with PlanAnswers.
    testsupport::RecordingShell m_shell;

private:
    // The global path as it was before the test, restored by the destructor.
    std::string m_savedDatabase;
};

TEST_F(ModuleDialogTest, TheFirstModuleIsTheDefaultAddedWithoutAQuestion) {
    testsupport::ModalUser user;
    user.Then<CModuleDialog>([](CModuleDialog& shown) {
            EXPECT_EQ(shown.GetWindowText(), "Управление модулями");
            EXPECT_EQ(ModuleList(shown).GetItemCount(), 0);
            // With no row selected, Delete and Properties must open nothing: the next step expects
            // the add dialog, and the test ends expecting no message box.
            Click(shown, IDC_MODULE_DELETE);
            Click(shown, IDC_MODULE_PROPERTIES);
            Click(shown, IDC_MODULE_ADD);
        })
        .Then<CAddModuleDialog>([](CAddModuleDialog& add) {
            EXPECT_EQ(add.GetWindowText(), "Добавить модуль");
            EXPECT_EQ(add.GetDlgItemText(IDC_MODULE_NAME), "модуль");
            // The default coefficient is shown with four decimals.
            EXPECT_EQ(add.GetDlgItemText(IDC_MODULE_COEFFICIENT), "1.0000");
            Click(add, IDC_MODULE_APPLY);
        })
        .Then<CModuleDialog>([](CModuleDialog& shown) {
            EXPECT_THAT(RowTexts(shown, 0), ElementsAre("модуль"));
            EXPECT_THAT(RowTexts(shown, 1), ElementsAre("1.0000"));
            Click(shown, IDC_MODULE_CLOSE);
        });
    Run(user);

    EXPECT_THAT(StoredModules(), ElementsAre(Module{"модуль", 1.0}));
    EXPECT_TRUE(m_shell.MessageBoxes().empty());
}

// Adding a name already listed asks; No shows the add dialog again on the values as the user left them, Yes
// overwrites the listed module's coefficient and adds no row. A name differing only in case is another
// module.
TEST_F(ModuleDialogTest, AnAddedNameAlreadyListedAsksUntilTheUserDecides) {
    AddModules({{"модуль", 2.0}});
    // The first overwrite question is answered No and the second Yes, in that order.
    m_shell.PlanAnswers({IDNO, IDYES});
    testsupport::ModalUser user;
    user.Then<CModuleDialog>([](CModuleDialog& shown) { Click(shown, IDC_MODULE_ADD); })
        .Then<CAddModuleDialog>([](CAddModuleDialog& add) { TypeAndApply(add, "модуль", "3.5"); })
        .Then<CAddModuleDialog>([](CAddModuleDialog& again) {
            // After No the add dialog comes back with the typed name and the coefficient
            // reformatted to four decimals: "3.5" returns as "3.5000".
            EXPECT_EQ(again.GetDlgItemText(IDC_MODULE_NAME), "модуль");
            EXPECT_EQ(again.GetDlgItemText(IDC_MODULE_COEFFICIENT), "3.5000");
            TypeAndApply(again, "модуль", "4.25");
        })
        .Then<CModuleDialog>([](CModuleDialog& shown) {
            // Yes replaced the coefficient of the one listed module: still a single row, now 4.25.
            EXPECT_THAT(Rows(shown), ElementsAre(Module{"модуль", 4.25}));
            // Next, the same name with a capital first letter is added as a new module without a
            // question; the final check expects only the two overwrite questions.
            Click(shown, IDC_MODULE_ADD);
        })
        .Then<CAddModuleDialog>([](CAddModuleDialog& add) { TypeAndApply(add, "Модуль", "5"); })
        .Then<CModuleDialog>([](CModuleDialog& shown) { Click(shown, IDC_MODULE_CLOSE); });
    Run(user);

    EXPECT_THAT(StoredModules(), ElementsAre(Module{"модуль", 4.25}, Module{"Модуль", 5.0}));
    EXPECT_THAT(m_shell.MessageBoxes(),
                ElementsAre(OverwriteQuestion("модуль", IDNO), OverwriteQuestion("модуль", IDYES)));
}

TEST_F(ModuleDialogTest, CancellingTheOverwriteQuestionAddsAndChangesNothing) {
    AddModules({{"модуль", 2.0}});
    // Cancel ends the add without showing the add dialog again: the step after the add dialog
    // expects the module dialog.
    m_shell.PlanAnswers({IDCANCEL});
    testsupport::ModalUser user;
    user.Then<CModuleDialog>([](CModuleDialog& shown) { Click(shown, IDC_MODULE_ADD); })
        .Then<CAddModuleDialog>([](CAddModuleDialog& add) { TypeAndApply(add, "модуль", "3.5"); })
        .Then<CModuleDialog>([](CModuleDialog& shown) { Click(shown, IDC_MODULE_CLOSE); });
    Run(user);

    EXPECT_THAT(StoredModules(), ElementsAre(Module{"модуль", 2.0}));
    EXPECT_THAT(m_shell.MessageBoxes(), ElementsAre(OverwriteQuestion("модуль", IDCANCEL)));
}

// Showing a coefficient of five decimals rounds only the text: applied without an edit, the module keeps
// its own value.
TEST_F(ModuleDialogTest, ACoefficientShownWithFourDecimalsIsKeptWhenAppliedWithoutAnEdit) {
    AddModules({{"A", 1.23456}});
    testsupport::ModalUser user;
    user.Then<CModuleDialog>([](CModuleDialog& shown) {
            EXPECT_THAT(RowTexts(shown, 1), ElementsAre("1.2346"));
            SelectRow(shown, 0);
            Click(shown, IDC_MODULE_PROPERTIES);
        })
        .Then<CConfigModuleDialog>([](CConfigModuleDialog& properties) {
            EXPECT_EQ(properties.GetWindowText(), "Свойства модуля");
            // The properties dialog shows the same rounded text; the check on the stored value
            // after Run proves Apply did not write 1.2346 back.
            EXPECT_EQ(properties.GetDlgItemText(IDC_MODULE_COEFFICIENT), "1.2346");
            Click(properties, IDC_MODULE_APPLY);
        })
        .Then<CModuleDialog>([](CModuleDialog& shown) { Click(shown, IDC_MODULE_CLOSE); });
    Run(user);

    EXPECT_THAT(StoredModules(), ElementsAre(Module{"A", 1.23456}));
}

// The refusal for a rename to another module's name; its style is OK only with an exclamation
// icon, so its recorded answer is IDOK.
ShellCall NameTakenBox(const std::string& name) {
    return {ShellCall::MessageBox, "Модуль \"" + name + "\" уже существует. Укажите другое название модуля",
            kProgramTitle, MB_OK | MB_ICONEXCLAMATION, IDOK};
}

// Properties of A, renamed and given the coefficient 7: a free name (one differing only in case included)
// renames A itself; B's name is refused with a message and the dialog shows again on the values as the user
// left them, where the user either gives up, leaving both modules as they were, or applies a free name.
TEST_F(ModuleDialogTest, ARenamedModuleKeepsItsNewNameAndANameAnotherModuleHasIsRefused) {
    // stored is what both the list and the database must hold afterwards, in order; boxes are the
    // message boxes expected, empty when the rename goes through.
    struct Case {
        std::string newName;
        // Applied in the dialog shown again after a refusal; nothing: that dialog is cancelled.
        std::optional<std::string> nameAfterRefusal;
        std::vector<Module> stored;
        std::vector<ShellCall> boxes;
    };
    // Case 1 renames A to the free name C with coefficient 7; case 2 uses "b", which differs from
    // B only in case and so is free; case 3 is refused and the shown-again dialog cancelled, so A
    // keeps 1.5; case 4 is refused, then D is applied, renaming A to D with 7.
    const std::vector<Case> cases = {
        {"C", std::nullopt, {{"C", 7.0}, {"B", 2.5}}, {}},
        {"b", std::nullopt, {{"b", 7.0}, {"B", 2.5}}, {}},
        {"B", std::nullopt, {{"A", 1.5}, {"B", 2.5}}, {NameTakenBox("B")}},
        {"B", "D", {{"D", 7.0}, {"B", 2.5}}, {NameTakenBox("B")}},
    };
    // Numbers each case's database file, so no case sees another's modules.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newName + " then " + c.nameAfterRefusal.value_or("cancel"));
        // A new file per case, so each case starts from exactly A and B whatever the cases before
        // it changed.
        g_strDatabasePath = m_dir.File("round" + std::to_string(++round) + ".mdb");
        testsupport::MakeProfileDatabase(g_strDatabasePath);
        AddModules({{"A", 1.5}, {"B", 2.5}});
        // Clears the boxes recorded by earlier cases, so the comparison at the end sees only this
        // case's.
        m_shell.Clear();
        testsupport::ModalUser user;
        user.Then<CModuleDialog>([](CModuleDialog& shown) {
                SelectRow(shown, 0);
                Click(shown, IDC_MODULE_PROPERTIES);
            })
            .Then<CConfigModuleDialog>([&](CConfigModuleDialog& properties) {
                EXPECT_EQ(properties.GetDlgItemText(IDC_MODULE_NAME), "A");
                TypeAndApply(properties, c.newName, "7");
            });
        // The shown-again step is queued only for cases that expect the refusal box.
        if (!c.boxes.empty()) {
            user.Then<CConfigModuleDialog>([&](CConfigModuleDialog& again) {
                EXPECT_EQ(again.GetDlgItemText(IDC_MODULE_NAME), c.newName);
                // The typed "7" comes back as "7.0000", the four-decimal form.
                EXPECT_EQ(again.GetDlgItemText(IDC_MODULE_COEFFICIENT), "7.0000");
                if (c.nameAfterRefusal)
                    TypeAndApply(again, *c.nameAfterRefusal, "7");
                else
                    Click(again, IDC_MODULE_CANCEL);
            });
        }
        user.Then<CModuleDialog>([&](CModuleDialog& shown) {
            // Rows parses the shown coefficients, so the list is compared with the same vector as
            // the database.
            EXPECT_EQ(Rows(shown), c.stored);
            Click(shown, IDC_MODULE_CLOSE);
        });
        Run(user);

        EXPECT_EQ(StoredModules(), c.stored);
        EXPECT_EQ(m_shell.MessageBoxes(), c.boxes);
    }
}

TEST_F(ModuleDialogTest, ADoubleClickOnARowOpensThatRowsProperties) {
    AddModules({{"A", 1.5}, {"B", 2.5}});
    testsupport::ModalUser user;
    user.Then<CModuleDialog>([](CModuleDialog& shown) {
            CListCtrl& list = ModuleList(shown);
            // The centre of the second row's rectangle in viewport coordinates; the events are
            // sent to the viewport, where the list takes its mouse input.
            const QPoint row = list.visualItemRect(list.topLevelItem(1)).center();
            // Press, release, double click, release is the order Qt itself delivers for a double
            // click; the double click on row 1 opens B's properties without a separate selection
            // step.
            testsupport::SendMouse(*list.viewport(), QEvent::MouseButtonPress, row, Qt::LeftButton,
                                   Qt::LeftButton);
            testsupport::SendMouse(*list.viewport(), QEvent::MouseButtonRelease, row, Qt::LeftButton,
                                   Qt::NoButton);
            testsupport::SendMouse(*list.viewport(), QEvent::MouseButtonDblClick, row, Qt::LeftButton,
                                   Qt::LeftButton);
            testsupport::SendMouse(*list.viewport(), QEvent::MouseButtonRelease, row, Qt::LeftButton,
                                   Qt::NoButton);
        })
        .Then<CConfigModuleDialog>([](CConfigModuleDialog& properties) {
            EXPECT_EQ(properties.GetDlgItemText(IDC_MODULE_NAME), "B");
            // Keeping the name B and applying 9 changes only the coefficient; no refusal comes,
            // since B is the module's own name.
            TypeAndApply(properties, "B", "9");
        })
        .Then<CModuleDialog>([](CModuleDialog& shown) {
            EXPECT_THAT(Rows(shown), ElementsAre(Module{"A", 1.5}, Module{"B", 9.0}));
            Click(shown, IDC_MODULE_CLOSE);
        });
    Run(user);
}

TEST_F(ModuleDialogTest, DeleteAsksAndRemovesTheSelectedModuleOnlyOnYes) {
    AddModules({{"A", 1.5}, {"B", 2.5}});
    m_shell.PlanAnswers({IDNO, IDYES});
    testsupport::ModalUser user;
    user.Then<CModuleDialog>([](CModuleDialog& shown) {
        SelectRow(shown, 1);
        // Answered No, so both rows remain.
        Click(shown, IDC_MODULE_DELETE);
        EXPECT_EQ(ModuleList(shown).GetItemCount(), 2);
        // The second press, answered Yes, removes B; the selection stays on row 1 between the
        // presses, which is why both questions name B.
        Click(shown, IDC_MODULE_DELETE);
        EXPECT_THAT(RowTexts(shown, 0), ElementsAre("A"));
        Click(shown, IDC_MODULE_CLOSE);
    });
    Run(user);

    EXPECT_THAT(StoredModules(), ElementsAre(Module{"A", 1.5}));
    // The delete question names the module in quotes and carries its own caption, unlike the
    // overwrite question's program title.
    const ShellCall question{ShellCall::MessageBox, "Вы действительно хотите удалить модуль \"B\"",
                             "Подтверждение удаления модуля", MB_YESNO | MB_ICONQUESTION, IDNO};
    // The same box, recorded with the Yes answer for the second press.
    ShellCall yes = question;
    yes.answer = IDYES;
    EXPECT_THAT(m_shell.MessageBoxes(), ElementsAre(question, yes));
}

// A database that takes no change (a file the user may not write): every change the user makes is answered
// by the file's name in an error box, and the list shows the modules as they are stored, unchanged.
TEST_F(ModuleDialogTest, AChangeTheDatabaseRefusesIsReportedAndTheListShowsWhatIsStored) {
    // steps queues the user's way to the change; a closing step is appended after it, so every
    // case ends on the module dialog.
    struct Case {
        const char* what;
        std::function<void(testsupport::ModalUser&)> steps;
        // The questions the user answers on the way, each with its answer.
        std::vector<ShellCall> questions;
    };
    const ShellCall deleteQuestion{ShellCall::MessageBox, "Вы действительно хотите удалить модуль \"A\"",
                                   "Подтверждение удаления модуля", MB_YESNO | MB_ICONQUESTION, IDYES};
    const std::vector<Case> cases = {
        {"a new module added",
         [](testsupport::ModalUser& user) {
             user.Then<CModuleDialog>([](CModuleDialog& shown) { Click(shown, IDC_MODULE_ADD); })
                 .Then<CAddModuleDialog>([](CAddModuleDialog& add) { TypeAndApply(add, "C", "3"); });
         },
         {}},
        {"a listed module overwritten",
         [](testsupport::ModalUser& user) {
             user.Then<CModuleDialog>([](CModuleDialog& shown) { Click(shown, IDC_MODULE_ADD); })
                 .Then<CAddModuleDialog>([](CAddModuleDialog& add) { TypeAndApply(add, "A", "3"); });
         },
         {OverwriteQuestion("A", IDYES)}},
        {"a module deleted",
         [](testsupport::ModalUser& user) {
             user.Then<CModuleDialog>([](CModuleDialog& shown) {
                 SelectRow(shown, 0);
                 Click(shown, IDC_MODULE_DELETE);
             });
         },
         {deleteQuestion}},
        {"a module's properties applied",
         [](testsupport::ModalUser& user) {
             user.Then<CModuleDialog>([](CModuleDialog& shown) {
                     SelectRow(shown, 0);
                     Click(shown, IDC_MODULE_PROPERTIES);
                 })
                 .Then<CConfigModuleDialog>(
                     [](CConfigModuleDialog& properties) { TypeAndApply(properties, "D", "7"); });
         },
         {}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_strDatabasePath = m_dir.File("round" + std::to_string(++round) + ".mdb");
        testsupport::MakeProfileDatabase(g_strDatabasePath);
        AddModules({{"A", 1.5}});
        // Writes are refused only after A is added, so the file holds A and every change the
        // dialog tries on it fails.
        testsupport::RefuseProfileDatabaseWrites(g_strDatabasePath);
        m_shell.Clear();
        // Each question's answer is planned in order; cases without a question plan none.
        for (const ShellCall& question : c.questions)
            m_shell.PlanAnswers({question.answer});
        testsupport::ModalUser user;
        // The case's steps are queued first, then the closing step, so Run plays them in that
        // order.
        c.steps(user);
        user.Then<CModuleDialog>([](CModuleDialog& shown) {
            // After the failed write the list still shows A with 1.5, e.g. the properties case
            // shows no D.
            EXPECT_THAT(Rows(shown), ElementsAre(Module{"A", 1.5}));
            Click(shown, IDC_MODULE_CLOSE);
        });
        Run(user);

        EXPECT_THAT(StoredModules(), ElementsAre(Module{"A", 1.5}));
        // Every case expects its questions, then exactly one error box naming the file's full
        // path, answered IDOK since its style is OK only.
        std::vector<ShellCall> boxes = c.questions;
        boxes.push_back({ShellCall::MessageBox, "Не могу записать файл " + g_strDatabasePath, kProgramTitle,
                         MB_OK | MB_ICONERROR, IDOK});
        EXPECT_EQ(m_shell.MessageBoxes(), boxes);
    }
}

} // namespace
