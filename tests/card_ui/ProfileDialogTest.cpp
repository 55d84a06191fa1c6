// "Управление профилем" offscreen on a temporary profile database, driven through its list and buttons. The
// property sheet is a script: each showing plays the user's edits on the record it is given and answers OK
// or Cancel, and the records it was given are kept to look at.

#include "card/ui/ProfileDialog.h"

#include "card/ProfileDatabase.h"
#include "controls/KorvToolTip.h"
#include "platform/core/ShellServices.h"
#include "platform/core/SqliteConnection.h"
#include "platform/core/SqliteStatement.h"
#include "platform/ui/QtMessageDelivery.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ListBox.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/settings/ProgramGlobals.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"
#include "tests/support/ProfileDatabase.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAre;
using testsupport::Item;
using testsupport::ShellCall;

// A stored profile by its name and its ADC coefficient, the value the sheet's script edits.
using Stored = std::pair<std::string, double>;

// The name of the default record, shown as the line Create adds when the sheet is answered OK
// unedited; the overwrite cases store a profile under it first.
constexpr const char* kNewName = "новый профиль";

// One showing of the sheet: the user's edits on the record, then OK or Cancel.
using SheetStep = std::function<int(ProfileRecord&)>;

// A showing that sets the name and KADC on the record the dialog passed by reference, then answers
// OK; the dialog works with the edited record after the call.
SheetStep Ok(const std::string& name, double kadc) {
    return [=](ProfileRecord& record) {
        record.ProfileName = name;
        record.KADC = kadc;
        return IDOK;
    };
}

// OK on the record exactly as given, e.g. the default record on Create.
SheetStep OkUnedited() {
    return [](ProfileRecord&) { return IDOK; };
}

// Edits the record before cancelling, by default to a name and a KADC of -1 that no case stores,
// so a cancelled edit reaching the database or the list would fail the checks.
SheetStep Cancel(const std::string& name = "брошено", double kadc = -1) {
    return [=](ProfileRecord& record) {
        record.ProfileName = name;
        record.KADC = kadc;
        return IDCANCEL;
    };
}

// Answers each showing of the profile sheet from a queue of planned steps, and records the record,
// the module list and the parent window each showing received.
class ScriptedSheet {
public:
    // Replaces the queue and forgets earlier showings, so each case of a looped test starts from
    // its own steps and empty records.
    void Plan(std::vector<SheetStep> steps) {
        m_steps.assign(steps.begin(), steps.end());
        m_shown.clear();
        m_modules.clear();
        m_parents.clear();
    }

    // The callable captures this, so the ScriptedSheet must outlive the dialog it is given to; the
    // fixture member does.
    ProfileSheetRunner Runner() {
        return [this](ProfileRecord& record, std::vector<ModuleRecord>& modules, CWnd* parent) {
            // The record is copied before the step edits it, so Shown holds what the dialog passed
            // in, not what the step wrote.
            m_shown.push_back(record);
            m_modules.push_back(modules);
            m_parents.push_back(parent);
            // A showing beyond the plan fails the test and answers Cancel instead of reading past
            // the end of the queue.
            if (m_steps.empty()) {
                ADD_FAILURE() << "the sheet was shown once more than planned";
                return IDCANCEL;
            }
            // Copies the step before popping it; a reference to the front would be left dangling
            // by pop_front.
            const SheetStep step = m_steps.front();
            m_steps.pop_front();
            return step(record);
        };
    }

    // The records as each showing was given them.
    const std::vector<ProfileRecord>& Shown() const { return m_shown; }
    // The KADC each showing received, in order; for Create on a fresh record this is the default's
    // 1706.25, as the create cases expect.
    std::vector<double> ShownKadc() const {
        std::vector<double> values;
        for (const ProfileRecord& record : m_shown)
            values.push_back(record.KADC);
        return values;
    }
    const std::vector<std::vector<ModuleRecord>>& Modules() const { return m_modules; }
    const std::vector<CWnd*>& Parents() const { return m_parents; }
    // True once every planned step has been taken; Run expects it after the dialog closes.
    bool Done() const { return m_steps.empty(); }

private:
    // Planned showings, taken from the front.
    std::deque<SheetStep> m_steps;
    std::vector<ProfileRecord> m_shown;
    std::vector<std::vector<ModuleRecord>> m_modules;
    // The parent passed to each showing; the first test expects the profile dialog itself.
    std::vector<CWnd*> m_parents;
};

void Click(CDialog& dialog, int id) {
    Item<CButton>(dialog, id).click();
}

void SelectLine(CDialog& dialog, int line) {
    Item<CListBox>(dialog, IDC_PROFILE_LIST).SetCurSel(line);
}

// The vector is sized from the count first, then each line's text is filled in place by GetText.
std::vector<std::string> Lines(CDialog& dialog) {
    const CListBox& list = Item<CListBox>(dialog, IDC_PROFILE_LIST);
    std::vector<std::string> lines(static_cast<std::size_t>(list.GetCount()));
    for (int line = 0; line < list.GetCount(); ++line)
        list.GetText(line, lines[static_cast<std::size_t>(line)]);
    return lines;
}

ShellCall OverwriteQuestion(const std::string& name, int answer) {
    return {ShellCall::MessageBox, "Профиль \"" + name + "\" уже существует. Перезаписать профиль",
            kProgramTitle, MB_YESNOCANCEL | MB_ICONEXCLAMATION, answer};
}

ShellCall DeleteQuestion(const std::string& name, int answer) {
    return {ShellCall::MessageBox, "Вы действительно хотите удалить профиль \"" + name + "\"",
            "Подтверждение удаления профиля", MB_YESNO | MB_ICONQUESTION, answer};
}

// One overwrite question per planned answer, in order, so an empty answers vector expects no box
// at all.
std::vector<ShellCall> OverwriteQuestions(const std::string& name, const std::vector<int>& answers) {
    std::vector<ShellCall> questions;
    for (const int answer : answers)
        questions.push_back(OverwriteQuestion(name, answer));
    return questions;
}

// The default record of the database layer; Create hands it to the sheet, and AddStored builds on
// it.
ProfileRecord DefaultRecord() {
    ProfileRecord record;
    GetDefaultProfileRecord("", &record);
    return record;
}

class ProfileDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::InstallQtMessageDelivery();
        RegisterProgramTemplates();
    }

    // Keeps the global path to restore it later, routes message boxes to the recording shell and
    // opens the test on an empty database of its own.
    ProfileDialogTest() : m_savedDatabase(g_strDatabasePath) {
        platform::InstallShellServices(&m_shell);
        UseFreshDatabase("TAVIK_3.mdb");
    }
    ~ProfileDialogTest() override {
        platform::InstallShellServices(nullptr);
        g_strDatabasePath = m_savedDatabase;
    }

    // Points the global path at a new file in the temporary directory and builds an empty profile
    // database there; looped tests call it per case with a distinct name.
    void UseFreshDatabase(const std::string& name) {
        g_strDatabasePath = m_dir.File(name);
        testsupport::MakeProfileDatabase(g_strDatabasePath);
    }

    // Starts from the default record so only the name and KADC differ; AddProfile returns the new
    // PID, which must not be 0.
    static std::int32_t AddStored(const std::string& name, double kadc) {
        ProfileRecord record = DefaultRecord();
        record.ProfileName = name;
        record.KADC = kadc;
        const std::int32_t pid = AddProfile(g_strDatabasePath, record);
        EXPECT_NE(pid, 0);
        return pid;
    }

    static ProfileRecord Load(std::int32_t pid) {
        ProfileRecord record;
        EXPECT_TRUE(LoadProfile(g_strDatabasePath, pid, &record)) << pid;
        return record;
    }

    static std::vector<ProfileListItem> StoredList() {
        std::vector<ProfileListItem> items(static_cast<std::size_t>(GetProfileCount(g_strDatabasePath)));
        EXPECT_TRUE(items.empty() ||
                    GetProfileList(g_strDatabasePath, items.data(), static_cast<int>(items.size())));
        return items;
    }

    // Loads each listed profile by its PID to pair its name with its stored KADC, in the list's
    // order.
    static std::vector<Stored> StoredProfiles() {
        std::vector<Stored> profiles;
        for (const ProfileListItem& item : StoredList())
            profiles.emplace_back(item.name, Load(item.PID).KADC);
        return profiles;
    }

    // The rows the profile has in each of the five profile tables.
    static std::vector<int> RowsOf(std::int32_t pid) {
        // Counts directly in SQLite, past the database layer, so a delete is checked table by
        // table.
        const platform::SqliteConnection connection(g_strDatabasePath);
        std::vector<int> rows;
        for (const char* table :
             {"TProfileName", "TProfileACh", "TProfileKADC", "TProfileBCh", "TProfileKDigital"}) {
            platform::SqliteStatement count(connection,
                                            std::string("SELECT COUNT(*) FROM ") + table + " WHERE PID = ?");
            count.BindInt(1, pid);
            // COUNT(*) always yields one row, so Step must succeed even for a deleted PID, whose
            // counts are 0.
            EXPECT_TRUE(count.Step());
            rows.push_back(count.ColumnInt(0));
        }
        return rows;
    }

    // Runs the dialog on the scripted sheet; act is the user's work in it, after which the user closes it.
    void Run(const std::function<void(CProfileDialog&)>& act) {
        testsupport::ModalUser user;
        user.Then<CProfileDialog>([&](CProfileDialog& shown) {
            act(shown);
            Click(shown, IDC_PROFILE_CLOSE);
        });
        CProfileDialog dialog(nullptr, m_sheet.Runner());
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(m_sheet.Done()) << "a planned showing of the sheet did not come";
    }

    testsupport::TempDir m_dir;
    testsupport::RecordingShell m_shell;
    ScriptedSheet m_sheet;

private:
    std::string m_savedDatabase;
};

TEST_F(ProfileDialogTest, OnAnEmptyDatabaseOnlyCreateActsAndAddsTheDefaultProfileWithoutAQuestion) {
    m_sheet.Plan({OkUnedited()});
    Run([&](CProfileDialog& shown) {
        EXPECT_EQ(shown.GetWindowText(), "Управление профилем");
        const std::vector<std::pair<int, std::string>> tips = {{IDC_PROFILE_CREATE, "Создать профиль"},
                                                               {IDC_PROFILE_DELETE, "Удалить профиль"},
                                                               {IDC_PROFILE_PROPERTIES, "Свойства профиля"},
                                                               {IDC_PROFILE_COPY, "Копировать профиль"},
                                                               {IDC_PROFILE_CLOSE, "Закрыть"}};
        for (const auto& [id, tip] : tips) {
            auto& button = Item<CKorvButton>(shown, id);
            EXPECT_EQ(button.GetToolTip().GetToolText(&button, KorvToolTip::kToolId), tip) << id;
        }
        EXPECT_TRUE(Lines(shown).empty());
        // With nothing listed these three open no sheet and ask nothing.
        for (const int id : {IDC_PROFILE_DELETE, IDC_PROFILE_PROPERTIES, IDC_PROFILE_COPY})
            Click(shown, id);
        EXPECT_TRUE(m_sheet.Shown().empty());

        Click(shown, IDC_PROFILE_CREATE);
        EXPECT_THAT(Lines(shown), ElementsAre(kNewName));
        ASSERT_EQ(m_sheet.Parents().size(), 1u);
        // The sheet's parent is the profile dialog itself.
        EXPECT_EQ(m_sheet.Parents()[0], &shown);
    });

    ASSERT_EQ(m_sheet.Shown().size(), 1u);
    // Create hands the sheet the default record, and OK unedited stores it unchanged.
    EXPECT_EQ(m_sheet.Shown()[0], DefaultRecord());
    const std::vector<ProfileListItem> stored = StoredList();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(Load(stored[0].PID), DefaultRecord());
    EXPECT_TRUE(m_shell.MessageBoxes().empty());
}

// A second profile under the name of the first, "новый профиль" with the ADC coefficient 1000: the question
// comes for the exact name only; No shows the sheet again on the values just entered.
TEST_F(ProfileDialogTest, CreatingUnderAListedNameAsksUntilTheUserDecides) {
    // shownKadc is the KADC each showing received: the default 1706.25 first, then, after No, the
    // value just entered.
    struct Case {
        const char* what;
        std::vector<SheetStep> sheet;
        std::vector<int> answers;
        std::vector<double> shownKadc;
        std::vector<Stored> stored;
    };
    // Each case starts with kNewName stored at 1000: Cancel on the question or on the second
    // showing leaves it; Yes writes 2000 or 3000 over it; another name, or one differing in case,
    // adds a second profile.
    const std::vector<Case> cases = {
        {"Cancel saves nothing", {Ok(kNewName, 2000)}, {IDCANCEL}, {1706.25}, {{kNewName, 1000}}},
        {"Yes replaces the first profile's values",
         {Ok(kNewName, 2000)},
         {IDYES},
         {1706.25},
         {{kNewName, 2000}}},
        {"No, then Yes",
         {Ok(kNewName, 2000), Ok(kNewName, 3000)},
         {IDNO, IDYES},
         {1706.25, 2000},
         {{kNewName, 3000}}},
        {"No, then the sheet cancelled",
         {Ok(kNewName, 2000), Cancel()},
         {IDNO},
         {1706.25, 2000},
         {{kNewName, 1000}}},
        {"No, then another name",
         {Ok(kNewName, 2000), Ok("второй", 2500)},
         {IDNO},
         {1706.25, 2000},
         {{kNewName, 1000}, {"второй", 2500}}},
        {"a name differing in case",
         {Ok("Новый профиль", 2000)},
         {},
         {1706.25},
         {{kNewName, 1000}, {"Новый профиль", 2000}}},
        {"the sheet cancelled", {Cancel(kNewName, 2000)}, {}, {1706.25}, {{kNewName, 1000}}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseFreshDatabase("round" + std::to_string(++round) + ".mdb");
        AddStored(kNewName, 1000);
        m_shell.Clear();
        for (const int answer : c.answers)
            m_shell.PlanAnswers({answer});
        m_sheet.Plan(c.sheet);
        Run([&](CProfileDialog& shown) {
            Click(shown, IDC_PROFILE_CREATE);
            std::vector<std::string> names;
            for (const Stored& profile : c.stored)
                names.push_back(profile.first);
            // After Create the list shows exactly the stored names, in order.
            EXPECT_EQ(Lines(shown), names);
        });

        EXPECT_EQ(m_sheet.ShownKadc(), c.shownKadc);
        EXPECT_EQ(StoredProfiles(), c.stored);
        // OverwriteQuestions builds one box per planned answer, so cases without answers expect no
        // box.
        EXPECT_EQ(m_shell.MessageBoxes(), OverwriteQuestions(kNewName, c.answers));
    }
}

TEST_F(ProfileDialogTest, DeleteAsksAndRemovesEveryRowOfTheSelectedProfileOnlyOnYes) {
    const std::int32_t a = AddStored("A", 1);
    const std::int32_t b = AddStored("B", 2);
    m_shell.PlanAnswers({IDNO, IDYES});
    Run([&](CProfileDialog& shown) {
        for (const int id : {IDC_PROFILE_DELETE, IDC_PROFILE_PROPERTIES, IDC_PROFILE_COPY})
            Click(shown, id);
        // Without a selection none of the three buttons asks or opens anything.
        EXPECT_TRUE(m_shell.MessageBoxes().empty()) << "nothing is selected";

        SelectLine(shown, 1);
        Click(shown, IDC_PROFILE_DELETE);
        EXPECT_THAT(Lines(shown), ElementsAre("A", "B"));
        // After No, B still has every row: one in TProfileName, 32 in TProfileACh, one in
        // TProfileKADC, 64 in TProfileBCh and one in TProfileKDigital.
        EXPECT_THAT(RowsOf(b), ElementsAre(1, 32, 1, 64, 1));
        Click(shown, IDC_PROFILE_DELETE);
        EXPECT_THAT(Lines(shown), ElementsAre("A"));
    });

    // Yes removed B from all five tables, while A keeps every row.
    EXPECT_THAT(RowsOf(b), ElementsAre(0, 0, 0, 0, 0));
    EXPECT_THAT(RowsOf(a), ElementsAre(1, 32, 1, 64, 1));
    EXPECT_TRUE(m_sheet.Shown().empty());
    EXPECT_THAT(m_shell.MessageBoxes(), ElementsAre(DeleteQuestion("B", IDNO), DeleteQuestion("B", IDYES)));
}

// Properties edit the selected profile in place: OK saves it, even under another profile's name, without a
// question; Cancel saves nothing. The sheet gets the stored record and the modules of the database.
TEST_F(ProfileDialogTest, PropertiesSaveTheSelectedProfileUnderAnyNameWithoutAQuestion) {
    struct Case {
        SheetStep sheet;
        std::vector<Stored> stored;
    };
    // OK renames A to B without a question, so two profiles are named B; Cancel, though its step
    // edited the record, leaves A at 1.
    const std::vector<Case> cases = {
        {Ok("B", 5), {{"B", 5}, {"B", 2}}},
        {Cancel("B", 5), {{"A", 1}, {"B", 2}}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(round);
        UseFreshDatabase("round" + std::to_string(++round) + ".mdb");
        const std::int32_t a = AddStored("A", 1);
        AddStored("B", 2);
        // One module in the database, so the check on the sheet's module list has something to
        // match.
        ASSERT_TRUE(AddModule(g_strDatabasePath, "М-1", 0.5));
        const ProfileRecord before = Load(a);
        m_sheet.Plan({c.sheet});
        Run([&](CProfileDialog& shown) {
            SelectLine(shown, 0);
            Click(shown, IDC_PROFILE_PROPERTIES);
        });

        ASSERT_EQ(m_sheet.Shown().size(), 1u);
        // The sheet is given A as stored, not the default record.
        EXPECT_EQ(m_sheet.Shown()[0], before);
        EXPECT_THAT(m_sheet.Modules()[0], ElementsAre(ModuleRecord{"М-1", 0.5}));
        EXPECT_EQ(StoredProfiles(), c.stored);
        EXPECT_TRUE(m_shell.MessageBoxes().empty());
    }
}

// The copy starts as its source, every value and the name: kept, the name leads to the question, whose Yes
// writes over the source; a new name adds the copy and leaves the source as it was.
TEST_F(ProfileDialogTest, CopyStartsFromTheSelectedProfileAndAsksWhenItKeepsItsName) {
    struct Case {
        SheetStep sheet;
        std::vector<int> answers;
        std::vector<Stored> stored;
    };
    // Source A at 1000: keeping the name asks; Yes writes the copy over A, Cancel keeps A at 1000,
    // and the new name A2 adds the copy after A.
    const std::vector<Case> cases = {
        {Ok("A", 1500), {IDYES}, {{"A", 1500}}},
        {Ok("A", 1500), {IDCANCEL}, {{"A", 1000}}},
        {Ok("A2", 1500), {}, {{"A", 1000}, {"A2", 1500}}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(round);
        UseFreshDatabase("round" + std::to_string(++round) + ".mdb");
        ProfileRecord source = DefaultRecord();
        source.ProfileName = "A";
        source.KADC = 1000;
        // Two channel values set away from the defaults, so the copy's equality with the source
        // shows it carries more than the name and KADC.
        source.AChName[3] = "датчик давления";
        source.BChColor[63] = RGB(1, 2, 3);
        ASSERT_NE(AddProfile(g_strDatabasePath, source), 0);
        m_shell.Clear();
        for (const int answer : c.answers)
            m_shell.PlanAnswers({answer});
        m_sheet.Plan({c.sheet});
        Run([&](CProfileDialog& shown) {
            SelectLine(shown, 0);
            Click(shown, IDC_PROFILE_COPY);
        });

        ASSERT_EQ(m_sheet.Shown().size(), 1u);
        // The sheet is given the full source, name included.
        EXPECT_EQ(m_sheet.Shown()[0], source);
        EXPECT_EQ(StoredProfiles(), c.stored);
        EXPECT_EQ(m_shell.MessageBoxes(), OverwriteQuestions("A", c.answers));
        const std::vector<ProfileListItem> stored = StoredList();
        ProfileRecord expected = source;
        // The last listed profile is the one written, A itself or A2; apart from the name and KADC
        // it must equal the source.
        expected.ProfileName = stored.back().name;
        expected.KADC = c.stored.back().second;
        EXPECT_EQ(Load(stored.back().PID), expected) << "the copy keeps every other value of its source";
    }
}

// A database that takes no change (a file the user may not write): every change the user makes is answered
// by the file's name in an error box, and the list shows the profiles as they are stored, unchanged.
TEST_F(ProfileDialogTest, AChangeTheDatabaseRefusesIsReportedAndTheListShowsWhatIsStored) {
    struct Case {
        const char* what;
        int button;
        std::vector<SheetStep> sheet;
        // The questions the user answers on the way, each with its answer.
        std::vector<ShellCall> questions;
    };
    // Each change in turn: a new profile created, one created over A with Yes, a copy as A2, A
    // deleted with Yes, and A's properties saved as B.
    const std::vector<Case> cases = {
        {"a new profile created", IDC_PROFILE_CREATE, {Ok("B", 2000)}, {}},
        {"a listed profile overwritten",
         IDC_PROFILE_CREATE,
         {Ok("A", 2000)},
         {OverwriteQuestion("A", IDYES)}},
        {"a copy added", IDC_PROFILE_COPY, {Ok("A2", 2000)}, {}},
        {"a profile deleted", IDC_PROFILE_DELETE, {}, {DeleteQuestion("A", IDYES)}},
        {"a profile's properties saved", IDC_PROFILE_PROPERTIES, {Ok("B", 2000)}, {}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseFreshDatabase("round" + std::to_string(++round) + ".mdb");
        AddStored("A", 1000);
        // Writes are refused only after A is stored, so every change the dialog tries fails.
        testsupport::RefuseProfileDatabaseWrites(g_strDatabasePath);
        m_shell.Clear();
        for (const ShellCall& question : c.questions)
            m_shell.PlanAnswers({question.answer});
        m_sheet.Plan(c.sheet);
        Run([&](CProfileDialog& shown) {
            SelectLine(shown, 0);
            Click(shown, c.button);
            // After the failed write the list still shows only A.
            EXPECT_THAT(Lines(shown), ElementsAre("A"));
        });

        EXPECT_THAT(StoredProfiles(), ElementsAre(Stored{"A", 1000}));
        // Every case expects its questions, then exactly one error box naming the file's full
        // path, answered IDOK since its style is OK only.
        std::vector<ShellCall> boxes = c.questions;
        boxes.push_back({ShellCall::MessageBox, "Не могу записать файл " + g_strDatabasePath, kProgramTitle,
                         MB_OK | MB_ICONERROR, IDOK});
        EXPECT_EQ(m_shell.MessageBoxes(), boxes);
    }
}

} // namespace
