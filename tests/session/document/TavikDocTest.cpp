/*
 * Tests CTavikDoc against session pairs written into a temporary folder. The tests cover opening
 * and refusing pairs, the messages the main window receives, the hold an open session keeps on its
 * files, closing, autoscale and centring, mouse modes, which commands are enabled, the open
 * command and closing for a writer. The fixture installs a recording shell, resets the globals the
 * document reads and owns one document per test. Message boxes reach the recording shell and
 * main-window messages reach the recording window, so each test compares what was recorded with
 * what it expects. Each pair comes from WriteSessionPair, using a recipe the tests may patch byte
 * by byte.
 */
#include "session/document/TavikDoc.h"

#include "messages/PrivateMessages.h"
#include "platform/core/ExclusiveFile.h"
#include "session/document/DocumentDialogs.h"
#include "session/document/MenuCommands.h"
#include "session/settings/ProgramGlobals.h"
#include "tests/support/OtherProcess.h"
#include "tests/support/RecordingMainWindow.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::MainWindowMessage;
using testsupport::SessionPairRecipe;
using testsupport::ShellCall;

// Copies the raw bytes of value into the buffer at offset, in host byte order. The caller must
// keep offset + sizeof value within the vector's size, because memcpy checks nothing.
template <typename T>
void Put(std::vector<std::uint8_t>& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

class TavikDocTest : public testing::Test {
protected:
    // The default data folder set here is the folder CloseSession is later seen to restore as the
    // last session folder. The session path and mouse mode start from known values so the checks
    // on them do not depend on an earlier test.
    TavikDocTest() {
        platform::InstallShellServices(&shell);
        g_strDefaultDataFilePath = "/data/";
        g_strSessionPath.clear();
        g_nMouseMode = MOUSE_MODE_SELECT;
    }
    // The destructor body runs before the members are destroyed, so the shell is uninstalled while
    // the document still exists and nothing reaches a destroyed recorder.
    ~TavikDocTest() override { platform::InstallShellServices(nullptr); }

    // Writes a .gv and its .ext beside it in the temporary folder and returns the .gv path.
    std::string Write(const std::string& name, const SessionPairRecipe& recipe) {
        const std::string path = dir.File(name);
        testsupport::WriteSessionPair(path, recipe);
        return path;
    }
    // Two analog and three digital channels. The tests below address the digital ones as channels
    // 32 to 34.
    static SessionPairRecipe Recipe(std::int64_t samples = 500) {
        SessionPairRecipe recipe;
        recipe.analogCount = 2;
        recipe.digitalCount = 3;
        recipe.sampleCount = samples;
        return recipe;
    }
    // Other shell calls are skipped. Each message box must be an error box with the program's
    // caption, and its text is collected in the order it was shown.
    std::vector<std::string> ErrorTexts() const {
        std::vector<std::string> texts;
        for (const ShellCall& call : shell.Calls())
            if (call.kind == ShellCall::MessageBox) {
                EXPECT_EQ(call.type, MB_OK | MB_ICONERROR);
                EXPECT_EQ(call.caption, "TAVIK_3");
                texts.push_back(call.text);
            }
        return texts;
    }

    testsupport::TempDir dir;
    testsupport::RecordingShell shell;
    testsupport::RecordingMainWindow mainWindow{UM_STATUSBAR_TEXT};
    CTavikDoc doc;
};

// OpenSession first empties the document, which announces the title and attachment. It then
// reports progress over 2000 steps and announces the new session. The status text is cleared last,
// and its pointer is copied from what was received because its value cannot be known.
TEST_F(TavikDocTest, OpeningAnnouncesTheSessionInOrder) {
    const std::string path = Write("s.gv", Recipe());
    mainWindow.Clear();
    doc.OpenSession(path);

    ASSERT_TRUE(doc.HasSession());
    EXPECT_TRUE(ErrorTexts().empty());
    const LPARAM self = reinterpret_cast<LPARAM>(&doc);
    std::vector<MainWindowMessage> expected = {
        {UM_UPDATE_TITLE, 0, 0, ""},
        {UM_SESSION_ATTACHED, 0, self, ""},
    };
    const auto& received = mainWindow.Received();
    // The size is checked first so the indexing below stays in range: 2 + 1 + 1 + 2000 + 1 + 3 =
    // 2008 messages at least.
    ASSERT_GE(received.size(), 2u + 1 + 1 + 2000 + 1 + 3);
    EXPECT_EQ(received[2].message, UM_STATUSBAR_TEXT);
    EXPECT_EQ(received[2].text, "Открываю " + path);
    expected.push_back(received[2]);
    expected.push_back({UM_STATUSBAR_PROGRESS_RANGE, 2000, 0, ""});
    for (WPARAM step = 0; step < 2000; ++step)
        expected.push_back({UM_STATUSBAR_PROGRESS_POS, step, 0, ""});
    expected.push_back({UM_STATUSBAR_PROGRESS_POS, 0, 0, ""});
    expected.push_back({UM_SESSION_ATTACHED, 0, self, ""});
    // At this point expected holds 2006 entries, so received[2006] is the closing status message
    // whose lParam is taken as it came. Its expected text is empty.
    expected.push_back({UM_STATUSBAR_TEXT, 0, received[expected.size()].lParam, ""});
    expected.push_back({UM_UPDATE_TITLE, 0, 0, ""});
    EXPECT_EQ(received, expected);

    EXPECT_EQ(g_strSessionPath, path);
    EXPECT_EQ(doc.GetPrintOptions().CaptionText, path);
    EXPECT_EQ(doc.GetCalcChannelCount(), 0);
    EXPECT_EQ(doc.GetLabelCount(), 0);
    // With no calc channels and no labels, the out-of-range indices 99 and 0 still answer objects
    // tied to the open session.
    EXPECT_EQ(doc.CalcChannel(99).GetSession(), doc.GetSession());
    EXPECT_EQ(doc.Label(0).GetSession(), doc.GetSession());
}

// Each case first opens a good pair, so a refusal is also seen to empty a document that held a
// session. Exactly one error box must be shown, with the expected text.
TEST_F(TavikDocTest, EveryRefusedPairLeavesTheDocumentEmpty) {
    struct Case {
        const char* what;
        std::function<std::string()> make; // answers the path to open
        std::function<std::string(const std::string&)> message;
    };
    const auto cannotOpen = [](const std::string& path) {
        return "Не могу открыть файл " + path + "\nФайл не найден.";
    };
    const auto badFormat = [](const std::string&) { return std::string("Неверный формат файла"); };
    const auto badSession = [](const std::string&) { return std::string("Некорректная сессия"); };
    const std::vector<Case> cases = {
        {"missing .gv", [&] { return dir.File("none.gv"); }, cannotOpen},
        {"fewer than five bytes",
         [&] {
             // Only three bytes are written, fewer than the five the case names.
             std::ofstream(dir.File("short.gv")) << "GV_";
             return dir.File("short.gv");
         },
         badFormat},
        {"unknown tag",
         [&] {
             SessionPairRecipe r = Recipe();
             // Changes byte 3 of the .gv header alone, so the file no longer carries a tag the
             // open accepts.
             r.patchGvHeader = [](auto& h) { h[3] = '7'; };
             return Write("tag.gv", r);
         },
         badFormat},
        {"missing .ext",
         [&] {
             const std::string path = Write("noext.gv", Recipe());
             // Only the .gv remains, and the error names the .ext path, not the path that was
             // opened.
             std::remove(ExtPathOf(path).c_str());
             return path;
         },
         [](const std::string& path) {
             return "Не могу открыть файл " + ExtPathOf(path) + "\nФайл не найден.";
         }},
        {"header alone", [&] { return Write("empty.gv", Recipe(0)); }, badFormat},
        {".ext header differs",
         [&] {
             SessionPairRecipe r = Recipe();
             // Writes 501 at offset 11 of the .ext header only, so the two headers of the pair no
             // longer agree with each other.
             r.patchExtHeader = [](auto& h) { Put(h, 11, std::int64_t{501}); };
             return Write("mismatch.gv", r);
         },
         badFormat},
        {"33 analog channels",
         [&] {
             SessionPairRecipe r = Recipe();
             // Both headers claim 33 analog channels, so this case tests the channel count itself
             // and not a mismatch between the headers.
             r.patchGvHeader = [](auto& h) { Put(h, 21, std::int32_t{33}); };
             r.patchExtHeader = [](auto& h) { Put(h, 19, std::int32_t{33}); };
             return Write("wide.gv", r);
         },
         badFormat},
        {"nine samples", [&] { return Write("nine.gv", Recipe(9)); }, badSession},
    };
    for (const Case& c : cases) {
        // The good pair is rewritten every round. The previous round's refusal closed it, as the
        // last check of each round shows.
        const std::string good = Write("good.gv", Recipe());
        doc.OpenSession(good);
        ASSERT_TRUE(doc.HasSession()) << c.what;
        // The bad pair is made while the good session is still open, and the shell is cleared
        // afterwards so only the refusal's box is counted.
        const std::string path = c.make();
        shell.Clear();
        doc.OpenSession(path);
        EXPECT_FALSE(doc.HasSession()) << c.what;
        EXPECT_EQ(ErrorTexts(), std::vector<std::string>{c.message(path)}) << c.what;
        EXPECT_TRUE(g_strSessionPath.empty()) << c.what;
        // The first session was closed before the new one was touched, so it is free again.
        EXPECT_TRUE(platform::OpenForWriting(good, platform::WriteMode::Update)) << c.what;
    }
}

// Under the first line naming the file the user is told why it did not open: the reason of the call that
// failed, whichever of the pair's files it was. Root opens whatever the modes say, so a file the user may
// not read is tried as an ordinary user.
TEST_F(TavikDocTest, AFileThatDoesNotOpenIsReportedWithWhy) {
    // Says which file of the pair the expected message names.
    enum class Failing { Gv, Ext };
    struct Case {
        const char* what;
        // Makes the situation for the pair of the .gv it is given.
        std::function<void(const std::string&)> make;
        Failing failing;
        std::string reason;
        bool asOrdinaryUser = false;
    };
    // Let go after each case: a second child would keep the first one's release open.
    std::unique_ptr<testsupport::LockingChild> otherProgram;
    // The child process holds the file until otherProgram is reset. An ASSERT inside the lambda
    // returns from the lambda only.
    const auto heldByAnotherProgram = [&](const std::string& path) {
        otherProgram = std::make_unique<testsupport::LockingChild>(path);
        ASSERT_TRUE(otherProgram->Locked());
    };
    // Mode 0 removes every permission. This stops only an ordinary user, which is why these cases
    // set asOrdinaryUser.
    const auto unreadable = [](const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0), 0); };
    // Replaces the file with a directory of the same name. The expected reason is then the
    // system's own text for EISDIR.
    const auto folder = [](const std::string& path) {
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
    };
    const std::string busy = "Файл занят другой программой.";
    const std::string noAccess = "Нет доступа к файлу.";
    const std::string isFolder = std::strerror(EISDIR);
    const Case cases[] = {
        {".gv held by another program", heldByAnotherProgram, Failing::Gv, busy},
        {".ext held by another program", [&](const std::string& gv) { heldByAnotherProgram(ExtPathOf(gv)); },
         Failing::Ext, busy},
        {".gv the user may not read", unreadable, Failing::Gv, noAccess, true},
        {".ext the user may not read", [&](const std::string& gv) { unreadable(ExtPathOf(gv)); },
         Failing::Ext, noAccess, true},
        {"a folder named as the .gv", folder, Failing::Gv, isFolder},
        {"a folder named as the .ext", [&](const std::string& gv) { folder(ExtPathOf(gv)); }, Failing::Ext,
         isFolder},
    };
    // Opens the temporary folder to every user, so the process run as an ordinary user can reach
    // the files and meet only the file's own mode.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own numbered pair, so locks, modes and folders left by earlier cases
        // do not touch it.
        const std::string gv = Write("s" + std::to_string(++number) + ".gv", Recipe());
        c.make(gv);
        const std::string expected =
            "Не могу открыть файл " + (c.failing == Failing::Gv ? gv : ExtPathOf(gv)) + "\n" + c.reason;
        if (!c.asOrdinaryUser) {
            shell.Clear();
            doc.OpenSession(gv);
            // The lock is released right after the open, before the checks, so a failed check
            // cannot leave it held into the next case.
            otherProgram.reset();
            EXPECT_FALSE(doc.HasSession());
            EXPECT_EQ(ErrorTexts(), std::vector<std::string>{expected});
            continue;
        }
        // The fixture's shell is taken out around the child's run. The child installs a recording
        // shell of its own and removes it before it returns.
        platform::InstallShellServices(nullptr);
        const std::optional<int> outcome = testsupport::RunAsOrdinaryUser([&] {
            testsupport::RecordingShell childShell;
            platform::InstallShellServices(&childShell);
            CTavikDoc childDoc;
            childDoc.OpenSession(gv);
            const std::vector<ShellCall> boxes = childShell.MessageBoxes();
            platform::InstallShellServices(nullptr);
            // The child returns 0 only when the open failed and showed exactly one box with the
            // expected text. Any other outcome, including none, fails the check below.
            return !childDoc.HasSession() && boxes.size() == 1 && boxes[0].text == expected ? 0 : 1;
        });
        platform::InstallShellServices(&shell);
        EXPECT_EQ(outcome, std::optional<int>(0)) << expected;
    }
}

// A session of 10 or of 99 samples is expected to open and to report that sample count.
TEST_F(TavikDocTest, SessionsOfTenToNinetyNineSamplesOpen) {
    // Such a session has an .ext of its header alone: no run of 100 samples to summarise.
    for (const std::int64_t samples : {10, 99}) {
        doc.OpenSession(Write("few.gv", Recipe(samples)));
        EXPECT_TRUE(doc.HasSession()) << samples;
        EXPECT_EQ(doc.GetSession()->GetSampleCount(), samples);
    }
}

// While the session is open, neither file of the pair can be opened for writing, whether
// truncating or updating. The session is unharmed and still reads 500 samples, and closing frees
// the file again.
TEST_F(TavikDocTest, AnOpenPairCannotBeOverwritten) {
    const std::string path = Write("s.gv", Recipe());
    doc.OpenSession(path);
    ASSERT_TRUE(doc.HasSession());
    for (const std::string& file : {path, ExtPathOf(path)})
        for (const auto mode : {platform::WriteMode::Truncate, platform::WriteMode::Update})
            EXPECT_FALSE(platform::OpenForWriting(file, mode)) << file;
    EXPECT_EQ(doc.GetSession()->GetSampleCount(), 500);
    doc.CloseSession();
    EXPECT_TRUE(platform::OpenForWriting(path, platform::WriteMode::Update));
}

// Closing restores the defaults: the last folder goes back to the fixture's /data/, the saved
// mouse mode back to select, and the caption is emptied. The calc channel table is reset, and the
// main window receives a single title update.
TEST_F(TavikDocTest, ClosingForgetsTheSessionAndItsTables) {
    const std::string path = Write("s.gv", Recipe());
    doc.OpenSession(path);
    doc.RememberSessionFolder(path);
    EXPECT_EQ(doc.GetLastSessionFolder(), dir.Path() + "/");
    doc.m_savedMouseMode = MOUSE_MODE_PAN;
    mainWindow.Clear();

    doc.CloseSession();
    EXPECT_FALSE(doc.HasSession());
    EXPECT_TRUE(g_strSessionPath.empty());
    EXPECT_EQ(doc.GetLastSessionFolder(), "/data/");
    EXPECT_EQ(doc.m_savedMouseMode, MOUSE_MODE_SELECT);
    EXPECT_TRUE(doc.GetPrintOptions().CaptionText.empty());
    EXPECT_EQ(doc.CalcChannel(0).GetType(), kCalcNone);
    EXPECT_EQ(doc.CalcChannel(0).GetSession(), nullptr);
    EXPECT_EQ(mainWindow.Received(), (std::vector<MainWindowMessage>{{UM_UPDATE_TITLE, 0, 0, ""}}));
}

// With Nominal 100, a peak of +50 or -50 gives 100 / 50 = 2. Peaks of 20,000 and 1,000,000 both
// read 0.01, and a flat zero channel reads 100. These are the ends the expected scale is held to.
TEST_F(TavikDocTest, AutoscaleGivesEveryChannelTheActiveChannelsScale) {
    struct Case {
        std::int32_t peakCode; // the active channel's largest magnitude, in codes; Gain 1, Nominal 100
        double scale;
    };
    for (const Case c :
         {Case{50, 2}, Case{-50, 2}, Case{20'000, 0.01}, Case{1'000'000, 0.01}, Case{0, 100}}) {
        SessionPairRecipe r = Recipe(1000);
        r.code = [&](int channel, std::int64_t sample) {
            // Only sample 7 of channel 0 carries the peak. Every other code is zero.
            return channel == 0 && sample == 7 ? c.peakCode : 0;
        };
        r.settings = [](AnalogSettingsBlock& a, DigitalSettingsBlock& d) {
            testsupport::DefaultSettings(a, d);
            for (int i = 0; i < kAnalogSlots; ++i) {
                a.Gain[i] = 1;
                a.Offset[i] = 0;
            }
        };
        doc.OpenSession(Write("a.gv", r));
        ASSERT_TRUE(doc.HasSession());
        // The view from 0 to 50 contains sample 7, so the peak lies within the range autoscale
        // looks at.
        doc.GetSession()->SetViewRange(0, 50);
        doc.Autoscale();
        // The other analog channel and the digital channels 32 to 34 must all take channel 0's
        // scale.
        for (const int channel : {0, 1, 32, 33, 34})
            EXPECT_DOUBLE_EQ(doc.GetSession()->GetChannelKY(channel), c.scale)
                << c.peakCode << " " << channel;
    }
}

// A session of digital channels alone starts with channel 0 active, which it does not have: its extremes
// cannot be had, and no scale is made up from them.
TEST_F(TavikDocTest, AutoscaleWithoutTheActiveChannelsExtremesKeepsEveryScale) {
    SessionPairRecipe r = Recipe();
    r.analogCount = 0;
    doc.OpenSession(Write("digital.gv", r));
    ASSERT_TRUE(doc.HasSession());
    CSessionData& session = *doc.GetSession();
    ASSERT_EQ(session.GetActiveChannel(), 0);
    double min = 0;
    double max = 0;
    // Confirms the premise: the active channel has no extremes to scale from.
    ASSERT_FALSE(session.GetActiveChannelMinMax(&min, &max));
    for (const int channel : {32, 33, 34})
        session.SetChannelKY(channel, 1.5);
    mainWindow.Clear();
    shell.Clear();

    doc.Autoscale();

    for (const int channel : {32, 33, 34})
        EXPECT_EQ(session.GetChannelKY(channel), 1.5) << channel;
    // Autoscale must give up quietly, with no main-window message and no shell call.
    EXPECT_TRUE(mainWindow.Received().empty());
    EXPECT_TRUE(shell.Calls().empty());
}

// Centring the active channel sets its seek to 0.5 and leaves the hidden channel 1 at 0.9.
// Centring all channels moves channel 1 and the digital channel 33 as well.
TEST_F(TavikDocTest, CentringMovesHiddenChannelsToo) {
    doc.OpenSession(Write("s.gv", Recipe()));
    CSessionData& session = *doc.GetSession();
    session.SetChannelVisible(1, 0);
    session.SetChannelKSeek(1, 0.9);
    session.SetChannelKSeek(33, 0.1);
    session.SetActiveChannel(0);
    session.SetChannelKSeek(0, 0.2);
    doc.CenterActiveChannel();
    EXPECT_EQ(session.GetChannelKSeek(0), 0.5);
    EXPECT_EQ(session.GetChannelKSeek(1), 0.9);
    doc.CenterAllChannels();
    for (const int channel : {0, 1, 32, 33, 34})
        EXPECT_EQ(session.GetChannelKSeek(channel), 0.5) << channel;
}

TEST_F(TavikDocTest, AddLabelModeRemembersTheModeItInterrupts) {
    g_nMouseMode = MOUSE_MODE_ZOOM_IN;
    // Without a session the mode is left alone and nothing is saved.
    doc.EnterAddLabelMode();
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_ZOOM_IN); // nothing without a session
    doc.OpenSession(Write("s.gv", Recipe()));
    shell.Clear();
    // The zoom-in mode set before the open is still current, so this is the mode that entering
    // add-label mode saves. The cursor is refreshed exactly once.
    doc.EnterAddLabelMode();
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_ADD_LABEL);
    EXPECT_EQ(doc.m_savedMouseMode, MOUSE_MODE_ZOOM_IN);
    EXPECT_EQ(shell.Calls(), (std::vector<ShellCall>{{ShellCall::RefreshCursor}}));
}

// Runs without the fixture so that no other document exists. GetCurrentDoc answers the living
// instance and null before and after it.
TEST(TavikDocLifetimeTest, TheDocumentIsFoundWhileItExists) {
    EXPECT_EQ(GetCurrentDoc(), nullptr);
    {
        CTavikDoc doc;
        EXPECT_EQ(GetCurrentDoc(), &doc);
    }
    EXPECT_EQ(GetCurrentDoc(), nullptr);
}

} // namespace

namespace {

// Ten commands stay disabled until a session is open, while opening a file is always enabled.
TEST_F(TavikDocTest, CommandsNeedASession) {
    const std::vector<UINT> sessionCommands = {
        ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_CENTER_ACTIVE_CHANNEL, ID_CENTER_ALL_CHANNELS,
        ID_AUTOSCALE,  ID_ADD_LABEL, ID_EXPORT_TEXT,  ID_EXPORT_PICTURE,        ID_SESSION_INFO};
    for (const UINT id : sessionCommands)
        EXPECT_FALSE(IsCommandEnabled(doc, id)) << id;
    EXPECT_TRUE(IsCommandEnabled(doc, ID_FILE_OPEN));
    doc.OpenSession(Write("s.gv", Recipe()));
    ASSERT_TRUE(doc.HasSession());
    for (const UINT id : sessionCommands)
        EXPECT_TRUE(IsCommandEnabled(doc, id)) << id;
}

// Answers the open dialog with a planned path, or cancels it when there is none.
class PlannedOpenDialog : public DocumentDialogs {
public:
    // Installs itself as the document's dialogs for its lifetime and removes itself on
    // destruction.
    PlannedOpenDialog() { InstallDocumentDialogs(this); }
    ~PlannedOpenDialog() override { InstallDocumentDialogs(nullptr); }
    // Records each start folder it is asked about. An empty planned path means the dialog was
    // cancelled.
    bool ChooseSessionToOpen(const std::string& folder, std::string* path) override {
        startFolders.push_back(folder);
        *path = planned;
        return !planned.empty();
    }
    std::string planned;
    std::vector<std::string> startFolders;
};

// The first command is cancelled and opens nothing. The start folder is asked before each open, so
// the second command still starts in the first folder and only the third starts in the folder of
// the session just opened.
TEST_F(TavikDocTest, OpenCommandOpensTheChosenSessionAndStartsNextTimeInItsFolder) {
    PlannedOpenDialog dialog;
    const std::string firstFolder = doc.GetLastSessionFolder();
    doc.SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_FALSE(doc.HasSession());
    dialog.planned = Write("s.gv", Recipe());
    doc.SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_TRUE(doc.HasSession());
    EXPECT_EQ(g_strSessionPath, dialog.planned);
    doc.SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_EQ(dialog.startFolders, (std::vector<std::string>{firstFolder, firstFolder, dir.Path() + "/"}));
}

TEST_F(TavikDocTest, CloseCommandAnnouncesTheEmptyDocument) {
    doc.OpenSession(Write("s.gv", Recipe()));
    mainWindow.Clear();
    shell.Clear();
    // Closing through the command announces the empty document with the title and the attachment,
    // and redraws the views once.
    doc.SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_FALSE(doc.HasSession());
    EXPECT_EQ(mainWindow.Received(),
              (std::vector<MainWindowMessage>{{UM_UPDATE_TITLE, 0, 0, ""},
                                              {UM_SESSION_ATTACHED, 0, reinterpret_cast<LPARAM>(&doc), ""}}));
    EXPECT_EQ(shell.Calls(), (std::vector<ShellCall>{{ShellCall::RedrawViews}}));
}

// A writer about to write over the open pair's files (a conversion the user allowed to) has the session
// closed as the close command closes it, whatever spelling names the file; any other file leaves it open.
TEST_F(TavikDocTest, ASessionIsClosedForAWriterOfOneOfItsFiles) {
    const std::string path = Write("s.gv", Recipe());
    std::filesystem::create_directory(dir.File("other"));
    // A hard link is a second name for the same .gv, and a symbolic link points to the .ext. Both
    // must be recognised as the open pair's files.
    std::filesystem::create_hard_link(path, dir.File("linked.gv"));
    std::filesystem::create_symlink(ExtPathOf(path), dir.File("pointing.ext"));
    // A pair with the same names in another folder must leave the session open.
    const std::string copy = Write("other/s.gv", Recipe());
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        bool closed;
    };
    const Case cases[] = {
        {"the .gv", {path}, true},
        {"the .ext by another spelling", {dir.File("other/../s.ext")}, true},
        {"a hard link to the .gv", {dir.File("linked.gv")}, true},
        {"a link to the .ext, after a missing file", {dir.File("none.gv"), dir.File("pointing.ext")}, true},
        {"a pair of the same names elsewhere", {copy, ExtPathOf(copy)}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.OpenSession(path);
        ASSERT_TRUE(doc.HasSession());
        mainWindow.Clear();
        shell.Clear();
        // CloseSessionOver answers whether it closed. The announcements and redraw are those of
        // the close command, and there are none when the session stays open.
        EXPECT_EQ(doc.CloseSessionOver(c.paths), c.closed);
        EXPECT_EQ(doc.HasSession(), !c.closed);
        std::vector<MainWindowMessage> announced;
        std::vector<ShellCall> redrawn;
        if (c.closed) {
            announced = {{UM_UPDATE_TITLE, 0, 0, ""},
                         {UM_SESSION_ATTACHED, 0, reinterpret_cast<LPARAM>(&doc), ""}};
            redrawn = {{ShellCall::RedrawViews}};
        }
        EXPECT_EQ(mainWindow.Received(), announced);
        EXPECT_EQ(shell.Calls(), redrawn);
    }
    doc.CloseSession();
    // With no session open, nothing is closed and the call answers false.
    EXPECT_FALSE(doc.CloseSessionOver(std::vector<std::string>{path})) << "no session, nothing to close";
}

} // namespace
