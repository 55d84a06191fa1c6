/*
 * Tests the convert-file dialog end to end: each test writes a card file with CardFileBuilder into
 * a temporary folder, shows the dialog, drives it by clicks, keys and sent messages, and checks
 * the session list, output names, recorded message boxes and the files written. The fixture points
 * the program globals for the card folder, data folder, settings file, profile database and
 * default profile at that folder, and restores them in its destructor. HoldingShell is installed
 * as the shell services, so every box is recorded and answered from a plan. While held, it keeps a
 * worker's question waiting, so a test can look at the dialog in its running state.
 */
#include "card/ui/ConvertFileDialog.h"

#include "card/ProfileDatabase.h"
#include "card/SessionConversion.h"
#include "card/format/RgdHeader.h"
#include "card/ui/ConvertFileChoosers.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "platform/core/WriteFaults.h"
#include "platform/ui/QtMessageDelivery.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/document/TavikDoc.h"
#include "session/file/SessionFileFormat.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"
#include "tests/card_ui/UtcTime.h"
#include "tests/support/CardFileBuilder.h"
#include "tests/support/FolderContents.h"
#include "tests/support/ModalUser.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/ProfileDatabase.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using testsupport::CardFileBuilder;
using testsupport::ShellCall;

// A session of device 3 with 8 analog and 16 digital channels, recorded 2011-03-14 10:20:30, 1 ms a sample.
RgdSessionHeader CardSession(std::uint16_t id) {
    // Starts from the valid header so that only the fields that matter here are set. The expected
    // output names in the tests, such as 5_3_8_16.gv, match the id, DeviceId, AnalogCount and
    // DigitalCount set below.
    RgdSessionHeader header = testsupport::ValidRgdSessionHeader();
    header.SessionId = id;
    header.DeviceId = 3;
    header.AnalogCount = 8;
    header.DigitalCount = 16;
    for (int j = 0; j < 8; ++j)
        header.Analog[j] = {8, 0, 100, 50, -100, 16};
    return header;
}

// Sessions 5, 6 and 7, each a run of four blocks (28 samples a block); a fifth block of the last session is
// the newest and joins no run.
void WriteCard(const std::string& path) {
    // The card has 17 pages ahead of a ring of 32 pages; the ring test sizes its card the same
    // way, as 17 plus its ring pages. Only 13 ring pages are written here, pages 0 to 12, and the
    // rest stay as formatted.
    CardFileBuilder card = CardFileBuilder::Formatted((17 + 32) * kRgdPageSize, 4);
    std::uint64_t page = 0;
    std::uint32_t entry = 0;
    // Header entries 0, 1 and 2 take sessions 5, 6 and 7; their blocks 0 to 3 fill pages 0 to 11
    // in order.
    for (const std::uint16_t id : {5, 6, 7}) {
        card.SessionHeader(entry++, CardSession(id));
        for (std::uint32_t number = 0; number < 4; ++number)
            card.Block(page++, {id, number});
    }
    // Here page is 12. This block is the newest on the card and is left out of session 7's count,
    // so each session lists 4 blocks of 28, which is 112 samples.
    card.Block(page, {7, 4});
    card.Write(path);
}

// Records the boxes as RecordingShell does; while holding, a question from a worker waits until it is let
// go, as a user leaves a box open.
class HoldingShell : public testsupport::RecordingShell {
public:
    // Only XMessageBox waits; plain MessageBox calls, such as the "Дождитесь окончания операции"
    // boxes shown while a question is held, are recorded at once. The call is recorded and
    // answered by RecordingShell only after the release.
    int XMessageBox(std::string_view text, std::string_view caption, UINT type) override {
        {
            std::unique_lock lock(m_lock);
            // When not holding, m_waiting becomes false and the predicate passes at once. When
            // holding, m_waiting stays true for IsHoldingAQuestion to see until the wait ends.
            m_waiting = m_holding;
            // The predicate is checked under the lock, so a Release that runs before this wait
            // begins is not missed.
            m_released.wait(lock, [this] { return !m_holding; });
            m_waiting = false;
        }
        return RecordingShell::XMessageBox(text, caption, type);
    }

    // Takes effect only for questions asked after this call; it has to come before the click that
    // starts the conversion.
    void Hold() {
        const std::lock_guard lock(m_lock);
        m_holding = true;
    }
    // The flag is cleared under the lock and the waiter is woken after the lock is dropped, so the
    // woken thread does not block again on m_lock.
    void Release() {
        {
            const std::lock_guard lock(m_lock);
            m_holding = false;
        }
        m_released.notify_all();
    }
    // Polled from the test thread with ProcessEventsUntil, to learn that the worker has reached
    // its question and is blocked.
    bool IsHoldingAQuestion() {
        const std::lock_guard lock(m_lock);
        return m_waiting;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_released;
    bool m_holding = false;
    bool m_waiting = false;
};

class ConvertFileDialogTest : public testing::Test {
protected:
    // Runs once for the whole suite, before its first test: Qt message delivery and the dialog
    // templates are installed only once.
    static void SetUpTestSuite() {
        platform::InstallQtMessageDelivery();
        RegisterProgramTemplates();
    }

    // m_saved copies the globals in the initializer list, before the body below changes them.
    // m_dir and m_shell are declared earlier, so they already exist here.
    ConvertFileDialogTest()
        : m_saved{g_strFlashCardDriveName, g_strDefaultDataFilePath, g_strIniPath, g_strDatabasePath,
                  g_nDefaultProfileID} {
        platform::InstallShellServices(&m_shell);
        std::filesystem::create_directories(m_dir.File("card"));
        std::filesystem::create_directories(m_dir.File("data"));
        // The settings file starts as a single line break: it exists and is writable, so tests
        // that keep a folder in the settings can read it back.
        std::ofstream(m_dir.File("TAVIK_3.ini")).put('\n');
        testsupport::MakeProfileDatabase(m_dir.File("TAVIK_3.mdb"));
        g_strFlashCardDriveName = m_dir.File("card");
        g_strDefaultDataFilePath = DataFolder();
        g_strIniPath = m_dir.File("TAVIK_3.ini");
        g_strDatabasePath = m_dir.File("TAVIK_3.mdb");
        // Zero as the default profile; tests that need a selected profile store a new one and set
        // its id before showing the dialog.
        g_nDefaultProfileID = 0;
    }

    // The order matters. The shell is released first, so a worker still held in a question can
    // finish. The choosers are reset to an empty set, so lambdas that capture this fixture or a
    // test's locals do not outlive them. The shell services are uninstalled before m_shell is
    // destroyed.
    ~ConvertFileDialogTest() override {
        m_shell.Release();
        SetConvertFileChoosers({});
        platform::InstallShellServices(nullptr);
        g_strFlashCardDriveName = m_saved.cardFolder;
        g_strDefaultDataFilePath = m_saved.dataFolder;
        g_strIniPath = m_saved.ini;
        g_strDatabasePath = m_saved.database;
        g_nDefaultProfileID = m_saved.profileId;
    }

    // Ends in a slash, because the expected output names are built by plain concatenation, as in
    // DataFolder() + "5_3_8_16.gv".
    std::string DataFolder() const { return m_dir.File("data") + "/"; }
    // The file the quick conversion opens when given an empty start path; the missing-file test
    // expects its full path in the error box.
    std::string CardFile() const { return m_dir.File("card") + "/data.rgd"; }

    // The dialog shown without a modal run, as the user sees it once its survey has ended.
    std::unique_ptr<CConvertFileDialog> Show(const std::string& startPath, BOOL quick = FALSE,
                                             ProfileSheetRunner profileSheet = ShowProfilePropertySheet,
                                             CTavikDoc* document = nullptr) {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. A failed Create is reported, and the test goes on with the dialog.
        auto dialog = std::make_unique<CConvertFileDialog>(startPath, quick, nullptr, std::move(profileSheet),
                                                           document);
        EXPECT_TRUE(dialog->Create(IDD_CONVERT_FILE_DIALOG));
        dialog->show();
        // Returns only after the survey of startPath has ended, so callers can read the list, the
        // description and the output name at once.
        WaitUntilIdle(*dialog);
        return dialog;
    }

    // Neither surveying nor converting: "Открыть файл" is enabled again.
    static void WaitUntilIdle(CDialog& dialog) {
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] {
            // A hidden dialog also counts as idle: the quick conversion and "open last" end the
            // dialog, and then the button may never be enabled again.
            return dialog.GetDlgItem(IDC_CONVERT_OPEN_FILE)->IsWindowEnabled() || !dialog.isVisible();
        }));
    }

    template <class Control>
    static Control& Item(CDialog& dialog, int id) {
        // A wrong id or control type throws with the id in the message, instead of giving a null
        // reference.
        auto* control = dynamic_cast<Control*>(dialog.GetDlgItem(id));
        if (!control)
            throw std::logic_error("no control " + std::to_string(id));
        return *control;
    }
    static CListBox& Sessions(CDialog& dialog) { return Item<CListBox>(dialog, IDC_CONVERT_SESSIONS); }
    static CButton& Button(CDialog& dialog, int id) { return Item<CButton>(dialog, id); }

    // The user selects exactly these rows of the session list.
    static void Select(CDialog& dialog, const std::vector<int>& rows) {
        CListBox& list = Sessions(dialog);
        // Index -1 with FALSE clears every row first, so the selection is exactly rows.
        list.SetSel(-1, FALSE);
        for (const int row : rows)
            list.SetSel(row);
        // The change message is sent by hand, so the dialog updates its output name, description,
        // profile and text box for the new selection before the caller reads them.
        dialog.SendMessage(UWM_KORV_LIST_BOX_SELCHANGE, IDC_CONVERT_SESSIONS, 0);
    }

    // The output name the dialog shows for the one session at row.
    static std::string OutputName(CDialog& dialog, int row) {
        // This changes the current selection; tests that call it in a row leave the last row asked
        // for selected.
        Select(dialog, {row});
        return dialog.GetDlgItemText(IDC_CONVERT_OUTPUT_NAME);
    }

    static std::vector<std::string> Items(CDialog& dialog) {
        std::vector<std::string> items;
        for (int row = 0; row < Sessions(dialog).GetCount(); ++row) {
            std::string text;
            Sessions(dialog).GetText(row, text);
            items.push_back(text);
        }
        return items;
    }

    // Only column 1 is read. Index 4 is "Кол-во измерений", as the ring test shows.
    static std::vector<std::string> Description(CDialog& dialog) {
        auto& list = Item<CListCtrl>(dialog, IDC_CONVERT_DESCRIPTION);
        std::vector<std::string> values;
        for (int row = 0; row < list.GetItemCount(); ++row)
            values.push_back(list.GetItemText(row, 1));
        return values;
    }

    // Every control of the no-file state, and whether it is enabled.
    static void ExpectNoFileState(CDialog& dialog) {
        EXPECT_EQ(dialog.GetWindowText(), "Преобразование файла данных");
        EXPECT_TRUE(Button(dialog, IDC_CONVERT_OPEN_FILE).IsWindowEnabled());
        EXPECT_TRUE(Button(dialog, IDC_CONVERT_PROFILES).IsWindowEnabled());
        EXPECT_EQ(Sessions(dialog).GetCount(), 0);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_CONVERT_START), "Преобразовать");
        for (const int id : {IDC_CONVERT_SESSIONS, IDC_CONVERT_START, IDC_CONVERT_DESCRIPTION,
                             IDC_CONVERT_PROFILE, IDC_CONVERT_OUTPUT_NAME, IDC_CONVERT_BROWSE_OUTPUT,
                             IDC_CONVERT_OUTPUT_FOLDER, IDC_CONVERT_TO_TEXT, IDC_CONVERT_OPEN_LAST})
            EXPECT_FALSE(dialog.GetDlgItem(id)->IsWindowEnabled()) << id;
    }

    // Only the message boxes; Calls() also holds other calls, such as the beep checked in the
    // output-file test.
    std::vector<ShellCall> Boxes() const { return m_shell.MessageBoxes(); }

    testsupport::TempDir m_dir;
    HoldingShell m_shell;

private:
    struct Saved {
        std::string cardFolder;
        std::string dataFolder;
        std::string ini;
        std::string database;
        int profileId;
    } m_saved;
};

// The expected record of a plain box: the program title as caption, and IDOK as its answer.
// Questions asked with XMessageBox are built as a ShellCall directly, because their caption and
// answer differ.
ShellCall Box(const std::string& text, UINT type) {
    return {ShellCall::MessageBox, text, kProgramTitle, type, IDOK};
}

TEST_F(ConvertFileDialogTest, ListsTheSessionsNamedInTheDataFolderAndDescribesTheFirst) {
    // Kept alive for the whole test, so the two time rows of the description are formatted while
    // it is in effect.
    testsupport::UtcTime utc;
    WriteCard(m_dir.File("data.rgd"));
    auto dialog = Show(m_dir.File("data.rgd"));

    // The title is the base title followed by " - " and the path of the surveyed file.
    EXPECT_EQ(dialog->GetWindowText(), "Преобразование файла данных - " + m_dir.File("data.rgd"));
    EXPECT_THAT(Items(*dialog), ElementsAre("ID Сессии - 5", "ID Сессии - 6", "ID Сессии - 7"));
    EXPECT_EQ(Sessions(*dialog).GetSelItems(), std::vector<int>{0});
    EXPECT_EQ(dialog->GetDlgItemText(IDC_CONVERT_OUTPUT_NAME), DataFolder() + "5_3_8_16.gv");
    // Worked values for session 5: 4 listed blocks of 28 samples give 112, and 1 ms a sample gives
    // 1000.000.
    EXPECT_THAT(Description(*dialog), ElementsAre("5", "3", "8", "16", "112", "14, March, 2011, 10:20:30",
                                                  "14, March, 2011, 10:20:30", "1000.000"));
    EXPECT_TRUE(Button(*dialog, IDC_CONVERT_PROFILES).IsWindowEnabled());
    EXPECT_TRUE(Button(*dialog, IDC_CONVERT_START).IsWindowEnabled());
    EXPECT_EQ(dialog->GetDlgItemText(IDC_CONVERT_STATUS), "");
    EXPECT_TRUE(Boxes().empty());

    // The picture of the dialog, to look at it as a user would.
    if (const char* png = std::getenv("TAVIK_CONVERT_DIALOG_PNG")) {
        EXPECT_TRUE(dialog->grab().save(QString::fromUtf8(png)));
    }
}

TEST_F(ConvertFileDialogTest, SessionsWithDifferentTextFlagsShowAThirdStateAndTheBoxSetsBoth) {
    WriteCard(m_dir.File("data.rgd"));
    auto dialog = Show(m_dir.File("data.rgd"));
    CButton& text = Button(*dialog, IDC_CONVERT_TO_TEXT);
    // Only session 5 is selected, so only its flag is set, and its name changes from .gv to .txt.
    text.click();
    ASSERT_EQ(dialog->GetDlgItemText(IDC_CONVERT_OUTPUT_NAME), DataFolder() + "5_3_8_16.txt");

    // Session 5 is marked for text and session 6 is not, so the box cannot show a single state,
    // and no single name or file choice can stand for both rows.
    Select(*dialog, {0, 1});
    EXPECT_EQ(text.GetCheck(), BST_INDETERMINATE);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_CONVERT_OUTPUT_NAME), "");
    EXPECT_FALSE(dialog->GetDlgItem(IDC_CONVERT_OUTPUT_NAME)->IsWindowEnabled());
    EXPECT_FALSE(dialog->GetDlgItem(IDC_CONVERT_BROWSE_OUTPUT)->IsWindowEnabled());

    // The box's own cycle goes on from the third state to unchecked, then to checked.
    text.click();
    EXPECT_EQ(text.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(OutputName(*dialog, 0), DataFolder() + "5_3_8_16.gv");
    EXPECT_EQ(OutputName(*dialog, 1), DataFolder() + "6_3_8_16.gv");

    // Both rows now have the same unchecked flag, so the box shows that state and not the third
    // one.
    Select(*dialog, {0, 1});
    EXPECT_EQ(text.GetCheck(), BST_UNCHECKED);
    text.click();
    EXPECT_EQ(text.GetCheck(), BST_CHECKED);
    EXPECT_EQ(OutputName(*dialog, 0), DataFolder() + "5_3_8_16.txt");
    EXPECT_EQ(OutputName(*dialog, 1), DataFolder() + "6_3_8_16.txt");
    // Session 7 was never in a selection when the box was clicked, so it keeps its .gv name.
    EXPECT_EQ(OutputName(*dialog, 2), DataFolder() + "7_3_8_16.gv");
}

TEST_F(ConvertFileDialogTest, CtrlASelectsEveryRowAndWithEveryRowSelectedOnlyTheFirst) {
    WriteCard(m_dir.File("data.rgd"));
    auto dialog = Show(m_dir.File("data.rgd"));
    CListBox& list = Sessions(*dialog);

    // With one row selected, Ctrl+A selects all three rows; a name field for several sessions is
    // disabled.
    testsupport::PressKey(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list.GetSelItems(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(dialog->GetDlgItem(IDC_CONVERT_OUTPUT_NAME)->IsWindowEnabled()) << "the selection is shown";

    // When every row is already selected, Ctrl+A toggles back to the first row alone, and its
    // output name is shown again.
    testsupport::PressKey(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list.GetSelItems(), std::vector<int>{0});
    EXPECT_EQ(dialog->GetDlgItemText(IDC_CONVERT_OUTPUT_NAME), DataFolder() + "5_3_8_16.gv");

    testsupport::PressKey(list, Qt::Key_A);
    EXPECT_EQ(list.GetSelItems(), std::vector<int>{0}) << "A alone is no command";

    // The menu commands reach the same two states without a key press.
    dialog->SendMessage(WM_COMMAND, ID_CONVERT_SELECT_ALL, 0);
    EXPECT_EQ(list.GetSelItems(), (std::vector<int>{0, 1, 2}));
    dialog->SendMessage(WM_COMMAND, ID_CONVERT_CLEAR_SELECTION, 0);
    EXPECT_EQ(list.GetSelItems(), std::vector<int>{0});
}

TEST_F(ConvertFileDialogTest, TheQuickConversionConvertsTheLastSessionAndHandsItBack) {
    WriteCard(CardFile());
    // Empty start path with quick set: the dialog surveys CardFile() by itself, then converts
    // without any click.
    CConvertFileDialog dialog("", TRUE);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the conversion hangs, the watchdog ends the dialog after 20 s with IDCANCEL, so the test
    // fails instead of blocking. It first waits for idle, so a conversion still running is not cut
    // off mid-write.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        WaitUntilIdle(dialog);
        dialog.done(IDCANCEL);
    });
    watchdog.start(20'000);

    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetResultFileName(), DataFolder() + "7_3_8_16.gv");
    EXPECT_TRUE(std::filesystem::exists(DataFolder() + "7_3_8_16.gv"));
    // The session is written as a pair of files, .gv and .ext, sharing one base name.
    EXPECT_TRUE(std::filesystem::exists(DataFolder() + "7_3_8_16.ext"));
    // Only the last session, 7, is converted; 6 is the nearest one left out.
    EXPECT_FALSE(std::filesystem::exists(DataFolder() + "6_3_8_16.gv"));
    EXPECT_TRUE(Boxes().empty());
}

// The quick conversion goes on from the survey to the dialog's end by itself: "Управление профилем" is never
// enabled meanwhile, so no profile dialog can be opened over that end.
TEST_F(ConvertFileDialogTest, TheQuickConversionKeepsProfileManagementDisabledUntilItEnds) {
    WriteCard(CardFile());
    CConvertFileDialog dialog("", TRUE);
    ASSERT_TRUE(dialog.Create(IDD_CONVERT_FILE_DIALOG));
    dialog.show();
    bool profilesEnabled = false;
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] {
        // Sampled on every pass of the event loop and latched, so an enabled state of even one
        // pass is caught before the dialog hides itself.
        profilesEnabled = profilesEnabled || Button(dialog, IDC_CONVERT_PROFILES).IsWindowEnabled();
        return !dialog.isVisible();
    }));
    EXPECT_FALSE(profilesEnabled);
    EXPECT_EQ(dialog.GetResultFileName(), DataFolder() + "7_3_8_16.gv");
    EXPECT_TRUE(Boxes().empty());
}

// The recorder may begin anywhere in the ring, the pages before its first block and after its newest never
// written (zero) or erased (0xFF), or it has written the ring round. Sessions 5 and 6 from a start page of a
// ring of 64 pages, wrapping with it, the last block of session 6 the newest: every block of session 5 and
// all but the newest of session 6 are listed and converted.
TEST_F(ConvertFileDialogTest, ListsAndConvertsWholeSessionsWhereverTheRecorderBeganInTheRing) {
    constexpr std::uint64_t kRingPages = 64;
    constexpr int kSamplesPerBlock = 28;
    struct Case {
        const char* name;
        std::uint64_t startPage;
        bool erased;
        // Session 5's first block number (the blocks before it written over) and block counts.
        std::uint32_t firstNumber = 0;
        // The default counts give 112 samples for session 5 and (3 − 1) × 28 = 56 for session 6,
        // whose newest block is not counted.
        std::uint32_t blocks5 = 4;
        std::uint32_t blocks6 = 3;
    };
    const Case cases[] = {
        {"the first page", 0, false},
        {"the first page, erased card", 0, true},
        {"the second page", 1, false},
        {"the second page, erased card", 1, true},
        {"a middle page", 30, false},
        {"a middle page, erased card", 30, true},
        {"the newest block on the last page", 57, false},
        {"the newest block on the last page, erased card", 57, true},
        {"wrapping from the last page to the first", 61, false},
        {"wrapping from the last page to the first, erased card", 61, true},
        {"the ring written round: the oldest block right after the newest", 20, false, 10, 40, 24},
    };
    const std::string gv5 = DataFolder() + "5_3_8_16.gv";
    const std::string gv6 = DataFolder() + "6_3_8_16.gv";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardFileBuilder card = CardFileBuilder::Formatted((17 + kRingPages) * kRgdPageSize, 4);
        card.SessionHeader(0, CardSession(5)).SessionHeader(1, CardSession(6));
        // The erase comes before the blocks, so the written pages are laid over the erased ones
        // and not the other way round.
        if (c.erased)
            card.Erased(0, kRingPages);
        std::uint64_t page = c.startPage;
        for (std::uint32_t b = 0; b < c.blocks5; ++b)
            card.Block(page++ % kRingPages, {5, c.firstNumber + b});
        for (std::uint32_t b = 0; b < c.blocks6; ++b)
            card.Block(page++ % kRingPages, {6, b});
        card.Write(CardFile());
        // The data folder is emptied, so files of the previous case cause no overwrite question;
        // the shell is cleared, so Boxes holds this case's calls only.
        std::filesystem::remove_all(DataFolder());
        std::filesystem::create_directories(DataFolder());
        m_shell.Clear();

        // A new dialog for each case; the previous one is destroyed when its unique_ptr is
        // replaced.
        auto dialog = Show(CardFile());
        ASSERT_THAT(Items(*dialog), ElementsAre("ID Сессии - 5", "ID Сессии - 6"));
        const std::int64_t samples5 = std::int64_t{c.blocks5} * kSamplesPerBlock;
        const std::int64_t samples6 = std::int64_t{c.blocks6 - 1} * kSamplesPerBlock;
        EXPECT_EQ(Description(*dialog)[4], std::to_string(samples5)) << "Кол-во измерений";
        Select(*dialog, {1});
        EXPECT_EQ(Description(*dialog)[4], std::to_string(samples6)) << "Кол-во измерений";

        Select(*dialog, {0, 1});
        Button(*dialog, IDC_CONVERT_START).click();
        WaitUntilIdle(*dialog);
        EXPECT_THAT(Boxes(), ElementsAre(Box("Преобразование закончено. Пропущеных блоков - 0",
                                             MB_OK | MB_ICONINFORMATION)));
        const std::int64_t sampleBytes = SampleRecordSize(8, 16);
        // Each file is its header plus one record per sample, so the size checks the sample count
        // that was written, not only the one listed.
        EXPECT_EQ(std::filesystem::file_size(gv5), GvHeaderSize(kGv3x) + samples5 * sampleBytes);
        EXPECT_EQ(std::filesystem::file_size(gv6), GvHeaderSize(kGv3x) + samples6 * sampleBytes);
    }
}

// Of the sessions converted now, the last one not marked for text: session 6, later in the list but left out
// of the run, has no file to open.
TEST_F(ConvertFileDialogTest, OpenTheLastSessionHandsBackTheLastConvertedOneNotMarkedForText) {
    WriteCard(m_dir.File("data.rgd"));
    auto dialog = Show(m_dir.File("data.rgd"));
    // Only session 7 is marked for text.
    Select(*dialog, {2});
    Button(*dialog, IDC_CONVERT_TO_TEXT).click();
    // Session 6 is left out, so it is neither converted nor a candidate for "open last".
    Select(*dialog, {0, 2});
    Button(*dialog, IDC_CONVERT_OPEN_LAST).click();

    Button(*dialog, IDC_CONVERT_START).click();
    WaitUntilIdle(*dialog);

    EXPECT_FALSE(dialog->isVisible()) << "the dialog ends";
    // Session 7 is the last one converted but is marked for text, so session 5 is handed back.
    EXPECT_EQ(dialog->GetResultFileName(), DataFolder() + "5_3_8_16.gv");
    EXPECT_THAT(Boxes(), ElementsAre(Box("Преобразование закончено. Пропущеных блоков - 0",
                                         MB_OK | MB_ICONINFORMATION)));
    EXPECT_TRUE(std::filesystem::exists(DataFolder() + "5_3_8_16.gv"));
    EXPECT_TRUE(std::filesystem::exists(DataFolder() + "7_3_8_16.txt"));
    EXPECT_FALSE(std::filesystem::exists(DataFolder() + "6_3_8_16.gv"));
}

TEST_F(ConvertFileDialogTest, RefusesToCloseWhileAConversionRunsAndTheConversionGoesOn) {
    WriteCard(m_dir.File("data.rgd"));
    // A 1-byte file in the place of session 5's output makes the conversion ask whether to
    // overwrite it; with the shell held, that question keeps the worker waiting.
    std::ofstream(DataFolder() + "5_3_8_16.gv").put('x');
    auto dialog = Show(m_dir.File("data.rgd"));
    m_shell.Hold();

    Button(*dialog, IDC_CONVERT_START).click();
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return m_shell.IsHoldingAQuestion(); }));
    // While running, the start button is the stop button and stays enabled, while the list and
    // profile management are disabled.
    EXPECT_EQ(dialog->GetDlgItemText(IDC_CONVERT_START), "Остановить");
    EXPECT_TRUE(Button(*dialog, IDC_CONVERT_START).IsWindowEnabled());
    EXPECT_FALSE(Sessions(*dialog).IsWindowEnabled());
    EXPECT_FALSE(Button(*dialog, IDC_CONVERT_PROFILES).IsWindowEnabled());

    // Both ways of closing are refused, each with its own box; these boxes are plain MessageBox
    // calls, so they are not held.
    Button(*dialog, IDC_CONVERT_CLOSE).click();
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_THAT(Boxes(), ElementsAre(Box("Дождитесь окончания операции", MB_OK | MB_ICONINFORMATION),
                                     Box("Дождитесь окончания операции", MB_OK | MB_ICONINFORMATION)));

    // The plan is set before the release, so the held question is answered IDYES and the file is
    // written over.
    m_shell.PlanAnswers({IDYES});
    m_shell.Release();
    WaitUntilIdle(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GetDlgItemText(IDC_CONVERT_START), "Преобразовать");
    EXPECT_TRUE(Sessions(*dialog).IsWindowEnabled());
    EXPECT_TRUE(Button(*dialog, IDC_CONVERT_PROFILES).IsWindowEnabled());
    EXPECT_GT(std::filesystem::file_size(DataFolder() + "5_3_8_16.gv"), 1u) << "the session was written over";
    EXPECT_EQ(Boxes().back().text, "Преобразование закончено. Пропущеных блоков - 0");

    Button(*dialog, IDC_CONVERT_CLOSE).click();
    EXPECT_FALSE(dialog->isVisible());
    // "Open last" was not checked, so closing after a finished conversion hands back no file.
    EXPECT_EQ(dialog->GetResultFileName(), "");
}

TEST_F(ConvertFileDialogTest, ACardFolderWithoutADataFileLeavesTheNormalDialogEmptyWithoutAWord) {
    // Normal mode with an empty path: the missing data file in the card folder causes no box.
    auto dialog = Show("");
    ExpectNoFileState(*dialog);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ConvertFileDialogTest, TheQuickConversionTriesTheMissingDataFileAndSaysItCannotOpenIt) {
    auto dialog = Show("", TRUE);
    // The quick conversion tries CardFile() and reports twice: first the file error, then the
    // general open error.
    EXPECT_THAT(Boxes(), ElementsAre(Box("Не могу открыть файл " + CardFile() + "\nФайл не найден.",
                                         MB_OK | MB_ICONERROR),
                                     Box("Ошибка при открытии файла", MB_OK | MB_ICONERROR)));
    ExpectNoFileState(*dialog);
    // The failed quick conversion does not end the dialog; it stays open in the no-file state.
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ConvertFileDialogTest, LoadsTheSessionsProfileForTheConversionWhileItWaits) {
    ProfileRecord profile;
    GetDefaultProfileRecord("", &profile);
    profile.ProfileName = "Подстанция";
    profile.AChColor[0] = RGB(1, 2, 3);
    // The new profile becomes the default, with channel 0's color set to a value that can be read
    // back from the output.
    g_nDefaultProfileID = AddProfile(g_strDatabasePath, profile);
    ASSERT_NE(g_nDefaultProfileID, 0);
    WriteCard(m_dir.File("data.rgd"));
    auto dialog = Show(m_dir.File("data.rgd"));
    EXPECT_EQ(Item<CKorvProfileComboBox>(*dialog, IDC_CONVERT_PROFILE).GetSelectedProfile(),
              g_nDefaultProfileID);

    Button(*dialog, IDC_CONVERT_START).click();
    WaitUntilIdle(*dialog);

    std::ifstream gv(DataFolder() + "5_3_8_16.gv", std::ios::binary);
    AnalogSettingsBlock analog{};
    // The analog table is read at the offset of the GV_3X version; ASSERT_TRUE(gv) checks that the
    // seek and read worked before the color is compared.
    gv.seekg(AnalogTableOffset(VersionFromTag("GV_3X")));
    gv.read(reinterpret_cast<char*>(&analog), sizeof analog);
    ASSERT_TRUE(gv);
    EXPECT_EQ(static_cast<COLORREF>(analog.Color[0]), RGB(1, 2, 3));
}

// The combo lets go of its list while the profile dialog runs and lists the profiles afresh after it: a
// profile created there can be chosen at once, and the selected session still shows its own.
TEST_F(ConvertFileDialogTest, ProfileManagementRefillsTheProfileComboWithTheProfilesItLeaves) {
    ProfileRecord profile;
    GetDefaultProfileRecord("", &profile);
    profile.ProfileName = "Подстанция";
    g_nDefaultProfileID = AddProfile(g_strDatabasePath, profile);
    ASSERT_NE(g_nDefaultProfileID, 0);
    WriteCard(m_dir.File("data.rgd"));
    // Passed as the profile sheet runner: when Create is pressed it names the record "Цех" and
    // answers IDOK without showing any sheet.
    const auto createdAsWorkshop = [](ProfileRecord& record, std::vector<ModuleRecord>&, CWnd*) {
        record.ProfileName = "Цех";
        return IDOK;
    };
    auto dialog = Show(m_dir.File("data.rgd"), FALSE, createdAsWorkshop);
    // Session 6 is selected, so the combo check below applies to a session other than the first.
    Select(*dialog, {1});

    testsupport::ModalUser user;
    // The queued action runs in the profile dialog once it goes modal: create a profile, then
    // close.
    user.Then<CProfileDialog>([](CProfileDialog& profiles) {
        Button(profiles, IDC_PROFILE_CREATE).click();
        Button(profiles, IDC_PROFILE_CLOSE).click();
    });
    Button(*dialog, IDC_CONVERT_PROFILES).click();
    EXPECT_TRUE(user.Done());

    auto& combo = Item<CKorvProfileComboBox>(*dialog, IDC_CONVERT_PROFILE);
    std::vector<std::string> texts;
    for (int item = 0; item < combo.GetCount(); ++item)
        texts.push_back(combo.GetLBText(item));
    // The empty first entry comes before the two stored profiles, in the order the database lists
    // them.
    EXPECT_THAT(texts, ElementsAre("", "Подстанция", "Цех"));
    EXPECT_EQ(combo.GetSelectedProfile(), g_nDefaultProfileID);

    // Session 6 gets the new profile, chosen by index and announced with the change message, as a
    // user's choice would be.
    combo.SetCurSel(2);
    dialog->SendMessage(UWM_KORV_COMBO_BOX_SELCHANGE, IDC_CONVERT_PROFILE, 0);
    Select(*dialog, {0});
    // Session 5 keeps the default profile: a profile belongs to each session.
    EXPECT_EQ(combo.GetSelectedProfile(), g_nDefaultProfileID);
    Select(*dialog, {1});
    std::vector<ProfileListItem> stored(2);
    ASSERT_TRUE(GetProfileList(g_strDatabasePath, stored.data(), 2));
    // GetProfileList reads the two stored profiles; the second entry is the one created in the
    // dialog and chosen above for session 6.
    EXPECT_EQ(combo.GetSelectedProfile(), stored[1].PID);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ConvertFileDialogTest, TheOutputFolderMovesEveryOutputAndIsKeptInTheSettings) {
    WriteCard(m_dir.File("data.rgd"));
    auto dialog = Show(m_dir.File("data.rgd"));
    Select(*dialog, {1});
    // Session 6 is marked for text, so the moved name for it keeps its .txt ending.
    Button(*dialog, IDC_CONVERT_TO_TEXT).click();
    ConvertFileChoosers choosers;
    choosers.OutputFolder = [this](CWnd&, const std::string& folder) -> std::optional<std::string> {
        // The chooser starts in the current data folder.
        EXPECT_EQ(folder, DataFolder());
        // Returned without a trailing slash; the expectations below show that the dialog adds it.
        return m_dir.File("out");
    };
    SetConvertFileChoosers(choosers);

    Button(*dialog, IDC_CONVERT_OUTPUT_FOLDER).click();

    EXPECT_EQ(g_strDefaultDataFilePath, m_dir.File("out") + "/");
    // The folder is also read back from the settings file, not only from the global.
    EXPECT_EQ(ReadDefaultDataFilePath(), m_dir.File("out") + "/");
    EXPECT_EQ(dialog->GetDlgItemText(IDC_CONVERT_OUTPUT_NAME), m_dir.File("out") + "/6_3_8_16.txt");
    EXPECT_EQ(OutputName(*dialog, 0), m_dir.File("out") + "/5_3_8_16.gv");
}

// A folder the settings file does not take for the file's own sake (gone, read-only) names the file, not the
// folder; one the file cannot hold as it is (a line break in its name) names the folder. Either way the
// folder is used for this run.
TEST_F(ConvertFileDialogTest, AnOutputFolderTheSettingsFileDoesNotTakeIsReportedForItsReason) {
    WriteCard(m_dir.File("data.rgd"));
    auto dialog = Show(m_dir.File("data.rgd"));
    struct Case {
        const char* what;
        std::string chosen;
        bool fileMissing;
        std::string box;
    };
    const std::vector<Case> cases = {
        {"the settings file gone", m_dir.File("out"), true,
         "Не могу записать файл " + m_dir.File("TAVIK_3.ini")},
        {"a folder with a line break", m_dir.File("out\nx"), false,
         "Не могу сохранить папку «" + m_dir.File("out\nx") + "/» в файле настроек"},
    };
    for (const Case& c : cases) {
        // The first case removes the settings file; the second case writes it again, so only the
        // line break in the folder can fail.
        if (c.fileMissing)
            std::filesystem::remove(g_strIniPath);
        else
            std::ofstream(g_strIniPath).put('\n');
        m_shell.Clear();
        ConvertFileChoosers choosers;
        // Captures the case by reference; it is reinstalled in each iteration, so it always
        // returns the current case's folder.
        choosers.OutputFolder = [&c](CWnd&, const std::string&) -> std::optional<std::string> {
            return c.chosen;
        };
        SetConvertFileChoosers(choosers);

        Button(*dialog, IDC_CONVERT_OUTPUT_FOLDER).click();

        EXPECT_EQ(Boxes(), std::vector<ShellCall>{Box(c.box, MB_OK | MB_ICONERROR)}) << c.what;
        // Even when saving fails, the chosen folder is used for this run.
        EXPECT_EQ(g_strDefaultDataFilePath, c.chosen + "/") << c.what;
    }
}

TEST_F(ConvertFileDialogTest, TheOutputFileOfOneSessionIsChosenOrTyped) {
    WriteCard(m_dir.File("data.rgd"));
    auto dialog = Show(m_dir.File("data.rgd"));
    ConvertFileChoosers choosers;
    choosers.OutputFile = [this](CWnd&, const std::string& name, bool text) -> std::optional<std::string> {
        // The chooser starts from the session's current output name and is told that this is not a
        // text output.
        EXPECT_EQ(name, DataFolder() + "6_3_8_16.gv");
        EXPECT_FALSE(text);
        return m_dir.File("chosen.gv");
    };
    SetConvertFileChoosers(choosers);

    Select(*dialog, {1});
    Button(*dialog, IDC_CONVERT_BROWSE_OUTPUT).click();
    EXPECT_EQ(dialog->GetDlgItemText(IDC_CONVERT_OUTPUT_NAME), m_dir.File("chosen.gv"));

    Select(*dialog, {2});
    // The typed name is kept for session 7 alone, as the switch between rows below shows.
    dialog->SetDlgItemText(IDC_CONVERT_OUTPUT_NAME, m_dir.File("typed.gv"));
    EXPECT_EQ(OutputName(*dialog, 1), m_dir.File("chosen.gv"));
    EXPECT_EQ(OutputName(*dialog, 2), m_dir.File("typed.gv"));

    Select(*dialog, {1, 2});
    // Sent as a message rather than a click, so the handler runs with two rows selected and its
    // own refusal, a beep, is checked.
    dialog->SendMessage(UWM_KORV_BUTTON_CLICKED, IDC_CONVERT_BROWSE_OUTPUT, 0);
    EXPECT_EQ(m_shell.Calls().back().kind, ShellCall::Beep) << "a file is chosen for one session only";
}

TEST_F(ConvertFileDialogTest, TheSecondPressStopsTheConversion) {
    WriteCard(m_dir.File("data.rgd"));
    // A 1-byte existing output makes the conversion stop at the overwrite question, which the held
    // shell keeps open.
    std::ofstream(DataFolder() + "5_3_8_16.gv").put('x');
    auto dialog = Show(m_dir.File("data.rgd"));
    m_shell.Hold();
    Button(*dialog, IDC_CONVERT_START).click();
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return m_shell.IsHoldingAQuestion(); }));

    // The second press comes while the worker is still waiting, so the stop request is in place
    // before the question is answered.
    Button(*dialog, IDC_CONVERT_START).click();
    m_shell.PlanAnswers({IDYES});
    m_shell.Release();
    WaitUntilIdle(*dialog);

    EXPECT_EQ(Boxes().back(), Box("Прервано пользователем", MB_OK));
    EXPECT_EQ(dialog->GetDlgItemText(IDC_CONVERT_START), "Преобразовать");
    // The stop flag is back at zero, so the next conversion is not stopped at once.
    EXPECT_EQ(g_bStopConvert, 0);
}

TEST_F(ConvertFileDialogTest, OpenFileSurveysTheChosenFileAndStartsTheNextChoiceInItsFolder) {
    std::filesystem::create_directories(m_dir.File("other"));
    WriteCard(m_dir.File("other/data.rgd"));
    std::vector<std::string> startFolders;
    ConvertFileChoosers choosers;
    choosers.DataFile = [&](CWnd&, const std::string& folder) -> std::optional<std::string> {
        startFolders.push_back(folder);
        return m_dir.File("other/data.rgd");
    };
    SetConvertFileChoosers(choosers);
    auto dialog = Show("");

    // With no file given at Show, the first choice starts in the card folder.
    Button(*dialog, IDC_CONVERT_OPEN_FILE).click();
    WaitUntilIdle(*dialog);
    EXPECT_EQ(Sessions(*dialog).GetCount(), 3);
    Button(*dialog, IDC_CONVERT_OPEN_FILE).click();
    WaitUntilIdle(*dialog);

    EXPECT_THAT(startFolders, ElementsAre(m_dir.File("card"), m_dir.File("other")));
    // Three again and not six: the second survey replaces the list instead of adding to it.
    EXPECT_EQ(Sessions(*dialog).GetCount(), 3) << "the second survey lists the file afresh";
    EXPECT_TRUE(Boxes().empty());
}

// A session whose files do not open (its output typed into a folder that does not exist) is left out after
// "Нет": the end names it as the list does, and the last session opened is the last one written.
TEST_F(ConvertFileDialogTest, TheEndNamesTheSessionsNotWrittenAndOpensOnlyAWrittenOne) {
    WriteCard(m_dir.File("data.rgd"));
    auto dialog = Show(m_dir.File("data.rgd"));
    // The folder "missing" is never created, so session 7's files cannot be opened.
    const std::string unopenable = m_dir.File("missing/7.gv");
    Select(*dialog, {2});
    dialog->SetDlgItemText(IDC_CONVERT_OUTPUT_NAME, unopenable);
    Select(*dialog, {0, 1, 2});
    Button(*dialog, IDC_CONVERT_OPEN_LAST).click();
    // "Нет" answers the question whether to stop the conversion: the conversion goes on without
    // session 7.
    m_shell.PlanAnswers({IDNO});

    Button(*dialog, IDC_CONVERT_START).click();
    WaitUntilIdle(*dialog);

    EXPECT_THAT(Boxes(),
                ElementsAre(ShellCall{ShellCall::MessageBox,
                                      "Не могу открыть файл " + unopenable + ". Прервать преобразование?",
                                      kProgramTitle, MB_YESNO | MB_ICONQUESTION, IDNO},
                            Box("Преобразование закончено. Пропущеных блоков - 0\nНе записаны: ID Сессии - 7",
                                MB_OK | MB_ICONWARNING)));
    EXPECT_FALSE(dialog->isVisible()) << "the dialog ends";
    // Session 7 was last in the run but not written, so session 6, the last one written, is handed
    // back.
    EXPECT_EQ(dialog->GetResultFileName(), DataFolder() + "6_3_8_16.gv");
}

// The session open in the viewer over the files of the session to convert (for the quick conversion the
// usual state after a conversion that opened its last session): closed once the user allows the files to be
// written over, and the files written, the quick conversion handing them back; after "Нет" the session stays
// open, the end names the session not written, and the quick conversion hands nothing back and stays.
TEST_F(ConvertFileDialogTest, TheOpenSessionIsClosedOnlyWhenTheUserAllowsItsFilesToBeWrittenOver) {
    struct Case {
        const char* name;
        BOOL quick;
        int answer;
    };
    const Case cases[] = {
        {"Да", FALSE, IDYES}, {"Нет", FALSE, IDNO}, {"quick, Да", TRUE, IDYES}, {"quick, Нет", TRUE, IDNO}};
    WriteCard(CardFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first session is selected at first, the quick conversion takes the last.
        const std::string session = c.quick ? "7" : "5";
        const std::string gv = DataFolder() + session + "_3_8_16.gv";
        testsupport::SessionPairRecipe before;
        before.sessionId = 99;
        // A pair with session id 99 is written where the conversion will write, so it can be told
        // apart from converted files.
        testsupport::WriteSessionPair(gv, before);
        CTavikDoc document;
        document.OpenSession(gv);
        ASSERT_TRUE(document.HasSession());
        m_shell.Clear();
        // The single planned answer goes to the overwrite question that the existing pair raises.
        m_shell.PlanAnswers({c.answer});

        auto dialog = Show(CardFile(), c.quick, ShowProfilePropertySheet, &document);
        // The quick conversion has already run inside Show; the normal one needs the start click.
        if (!c.quick) {
            Button(*dialog, IDC_CONVERT_START).click();
            WaitUntilIdle(*dialog);
        }

        const bool written = c.answer == IDYES;
        std::vector<ShellCall> expected = {{ShellCall::XMessageBox,
                                            "Файл " + gv + " уже существует. Перезаписать его?", "TAVIK",
                                            MB_YESNO | XMSG_YES_TO_ALL | MB_ICONQUESTION, c.answer}};
        // With "Нет" the end box warns that the session was not written. With "Да" only the normal
        // conversion shows an end box, because the quick one ends the dialog instead.
        if (!written)
            expected.push_back(
                Box("Преобразование закончено. Пропущеных блоков - 0\nНе записаны: ID Сессии - " + session,
                    MB_OK | MB_ICONWARNING));
        else if (!c.quick)
            expected.push_back(
                Box("Преобразование закончено. Пропущеных блоков - 0", MB_OK | MB_ICONINFORMATION));
        EXPECT_EQ(Boxes(), expected);
        EXPECT_EQ(document.HasSession(), !written);
        if (c.quick) {
            EXPECT_EQ(dialog->isVisible(), !written);
            EXPECT_EQ(dialog->GetResultFileName(), written ? gv : "");
        }
        // Opened again, so the session id shows whose files are now in place.
        document.OpenSession(gv);
        ASSERT_TRUE(document.HasSession());
        EXPECT_EQ(document.GetSessionId(), written ? std::stoi(session) : 99)
            << "99: the pair written before";
    }
}

// The user allowed the files of the session open in the viewer to be written over, but the new files could
// not be written: the session stays open over its files as they were, and the quick conversion hands nothing
// back.
TEST_F(ConvertFileDialogTest, TheOpenSessionStaysOpenWhenItsFilesCannotBeReplaced) {
    WriteCard(CardFile());
    for (const BOOL quick : {FALSE, TRUE}) {
        SCOPED_TRACE(quick ? "quick" : "normal");
        const std::string session = quick ? "7" : "5";
        const std::string gv = DataFolder() + session + "_3_8_16.gv";
        testsupport::SessionPairRecipe before;
        before.sessionId = 99;
        // The same pair with session id 99 as in the previous test; the folder is snapshotted
        // after it is written, to check later that the failed run changed nothing.
        testsupport::WriteSessionPair(gv, before);
        const std::map<std::string, std::string> folder = testsupport::FolderContents(DataFolder());
        CTavikDoc document;
        document.OpenSession(gv);
        ASSERT_TRUE(document.HasSession());
        m_shell.Clear();
        m_shell.PlanAnswers({IDYES});
        // Write faults are turned on before Show, because the quick conversion runs inside it, and
        // are cleared before anything is checked.
        platform::FailWritesFrom(1);

        auto dialog = Show(CardFile(), quick, ShowProfilePropertySheet, &document);
        if (!quick) {
            Button(*dialog, IDC_CONVERT_START).click();
            WaitUntilIdle(*dialog);
        }
        platform::ClearWriteFaults();

        EXPECT_EQ(Boxes(), (std::vector<ShellCall>{
                               {ShellCall::XMessageBox, "Файл " + gv + " уже существует. Перезаписать его?",
                                "TAVIK", MB_YESNO | XMSG_YES_TO_ALL | MB_ICONQUESTION, IDYES},
                               Box("Ошибка при записи файла", MB_OK | MB_ICONERROR)}));
        EXPECT_TRUE(document.HasSession());
        EXPECT_EQ(document.GetSessionId(), 99);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->GetResultFileName(), "");
        // The session is closed before the folder is compared with its snapshot from before the
        // run.
        document.CloseSession();
        EXPECT_EQ(testsupport::FolderContents(DataFolder()), folder);
    }
}

} // namespace
