/*
 * Tests saving a session from CTavikDoc, both in place with ID_FILE_SAVE and to a new pair with
 * ID_FILE_SAVE_AS, either whole or as the fragment in view. Pairs are written into a temporary
 * folder, opened through the document and saved, then read back as bytes. The checks compare
 * header sizes, record layouts and sample and summary bytes with the source, and ExpectSoundPair
 * reopens each result and recomputes every summary record from its samples. A recording shell and
 * main window capture error boxes and status-bar messages. Write faults injected through platform
 * functions check that failures are reported and leave the files as they were.
 */
#include "session/document/TavikDoc.h"

#include "messages/PrivateMessages.h"
#include "platform/core/WriteFaults.h"
#include "session/document/DocumentDialogs.h"
#include "session/document/MenuCommands.h"
#include "session/settings/ProgramGlobals.h"
#include "tests/support/OtherProcess.h"
#include "tests/support/RecordingMainWindow.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteUnderFault.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::MainWindowMessage;
using testsupport::SessionPairRecipe;
using testsupport::ShellCall;

// Reads the whole file as raw bytes.
Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Returns the bytes from offset from to the end, or none when from is at or past the end, so
// headers of different sizes can be cut off before comparing.
Bytes Tail(const Bytes& bytes, std::int64_t from) {
    return from < static_cast<std::int64_t>(bytes.size()) ? Bytes(bytes.begin() + from, bytes.end())
                                                          : Bytes{};
}

template <typename T>
T Load(const Bytes& bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Answers the save-as dialog with a planned path and choice, or cancels it when there is no path.
class PlannedSaveAsDialog : public DocumentDialogs {
public:
    PlannedSaveAsDialog() { InstallDocumentDialogs(this); }
    ~PlannedSaveAsDialog() override { InstallDocumentDialogs(nullptr); }
    // The open dialog records only its starting folder, and always cancels.
    bool ChooseSessionToOpen(const std::string& folder, std::string* path) override {
        startFolders.push_back(folder);
        *path = {};
        return false;
    }
    bool ChooseSaveAsTarget(const std::string& folder, CSessionData* session, std::string* path,
                            bool* fragment) override {
        // Starting folders from both dialogs go into one list in call order, so a test can see
        // where each dialog opened.
        startFolders.push_back(folder);
        shownSession = session;
        *path = planned;
        *fragment = plannedFragment;
        // An empty planned path means Cancel.
        return !planned.empty();
    }
    std::string planned;
    bool plannedFragment = false;
    std::vector<std::string> startFolders;
    CSessionData* shownSession = nullptr;
};

// What a saved pair must be: it passes the open checks, makes a session, and each summary record holds the
// extremes of its own 100 samples.
void ExpectSoundPair(const std::string& gvPath) {
    SessionPairHold hold;
    const std::optional<int> version = ReadSessionFileVersion(gvPath);
    ASSERT_TRUE(version.has_value());
    ASSERT_EQ(hold.Open(*version, gvPath), SessionPairHold::Outcome::Opened) << gvPath;
    const CSessionData& session = *hold.Session();
    const Bytes gv = ReadBytes(gvPath);
    const Bytes ext = ReadBytes(ExtPathOf(gvPath));
    const int nA = session.GetAnalogChannelCount();
    const int nD = session.GetDigitalChannelCount();
    // s and x are the byte sizes of one sample record and one summary record; h and e are this
    // version's .gv and .ext header sizes.
    const std::int64_t s = session.GetSampleRecordSize();
    const std::int64_t x = session.GetExtRecordSize();
    const std::int64_t h = GvHeaderSize(*version);
    const std::int64_t e = ExtHeaderSize(*version);
    // Summary record r covers samples 100*r..100*r+99, so 250 samples give records 0 and 1, and
    // the trailing 50 samples have no record to check.
    for (std::int64_t r = 0; r < session.GetSampleCount() / 100; ++r) {
        for (int i = 0; i < nA; ++i) {
            std::int32_t max = INT32_MIN;
            std::int32_t min = INT32_MAX;
            for (std::int64_t k = 100 * r; k < 100 * r + 100; ++k) {
                // Analog channel i is a 32-bit code at byte 4*i of its sample record.
                const auto code = Load<std::int32_t>(gv, static_cast<std::size_t>(h + k * s + 4 * i));
                max = std::max(max, code);
                min = std::min(min, code);
            }
            // Each analog entry of a summary record is 8 bytes: the maximum, then the minimum.
            EXPECT_EQ(Load<std::int32_t>(ext, static_cast<std::size_t>(e + r * x + 8 * i)), max)
                << r << " " << i;
            EXPECT_EQ(Load<std::int32_t>(ext, static_cast<std::size_t>(e + r * x + 8 * i + 4)), min)
                << r << " " << i;
        }
        for (int j = 0; j < nD; ++j) {
            int max = 0;
            // Starting at a maximum of 0 and a minimum of 1 lets any 100 bits bring both to their
            // real values.
            int min = 1;
            for (std::int64_t k = 100 * r; k < 100 * r + 100; ++k) {
                // Digital bits follow the analog codes, eight to a byte, with channel j in bit j %
                // 8 of byte j / 8.
                const int bit = (gv[static_cast<std::size_t>(h + k * s + 4 * nA + j / 8)] >> (j % 8)) & 1;
                max = std::max(max, bit);
                min = std::min(min, bit);
            }
            // After the 8*nA analog bytes, each digital entry is 2 bytes: the maximum bit, then
            // the minimum.
            EXPECT_EQ(ext[static_cast<std::size_t>(e + r * x + 8 * nA + 2 * j)], max) << r << " " << j;
            EXPECT_EQ(ext[static_cast<std::size_t>(e + r * x + 8 * nA + 2 * j + 1)], min) << r << " " << j;
        }
    }
}

class TavikDocSaveTest : public testing::Test {
protected:
    TavikDocSaveTest() {
        // The shell is installed for each test; the destructor removes it and also clears any
        // write fault that a failed assertion left set.
        platform::InstallShellServices(&shell);
        // Both globals are reset for each test, so no folder remembered by an earlier test carries
        // over.
        g_strDefaultDataFilePath = "/data/";
        g_strSessionPath.clear();
    }
    ~TavikDocSaveTest() override {
        platform::ClearWriteFaults();
        platform::InstallShellServices(nullptr);
    }

    std::string Write(const std::string& name, const SessionPairRecipe& recipe) {
        const std::string path = dir.File(name);
        // Creates any parent folders the name includes.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        testsupport::WriteSessionPair(path, recipe);
        return path;
    }
    static SessionPairRecipe Recipe(std::int64_t samples, int version = kGv3x) {
        SessionPairRecipe recipe;
        recipe.version = version;
        // Two analog and three digital channels give the SampleRecordSize(2, 3) and
        // ExtRecordSize(2, 3) that the tests use for offsets.
        recipe.analogCount = 2;
        recipe.digitalCount = 3;
        recipe.sampleCount = samples;
        return recipe;
    }
    std::vector<std::string> ErrorTexts() const {
        std::vector<std::string> texts;
        for (const ShellCall& call : shell.MessageBoxes())
            texts.push_back(call.text);
        return texts;
    }
    // The status messages of one save of path: its name, the sweep of 2,000 positions, the cleared text.
    static std::vector<MainWindowMessage> SavedReport(const std::string& path) {
        std::vector<MainWindowMessage> report{{UM_STATUSBAR_TEXT, 0, 0, "Сохраняю " + path},
                                              {UM_STATUSBAR_PROGRESS_RANGE, 2000, 0, ""}};
        for (WPARAM step = 0; step < 2000; ++step)
            report.push_back({UM_STATUSBAR_PROGRESS_POS, step, 0, ""});
        report.push_back({UM_STATUSBAR_PROGRESS_POS, 0, 0, ""});
        report.push_back({UM_STATUSBAR_TEXT, 0, 0, ""});
        return report;
    }
    std::vector<MainWindowMessage> ReceivedWithoutTextPointers() const {
        std::vector<MainWindowMessage> received = mainWindow.Received();
        // UM_STATUSBAR_TEXT carries a pointer in lParam that differs from run to run; zeroing it
        // leaves only the recorded text to compare.
        for (MainWindowMessage& message : received)
            if (message.message == UM_STATUSBAR_TEXT)
                message.lParam = 0;
        return received;
    }
    void Open(const std::string& path) {
        doc.OpenSession(path);
        ASSERT_TRUE(doc.HasSession()) << path;
        // Opening produces its own messages and boxes, and clearing them leaves the save as the
        // only thing checked.
        mainWindow.Clear();
        shell.Clear();
    }
    void Save() { doc.SendMessage(WM_COMMAND, ID_FILE_SAVE); }
    void SaveAs() { doc.SendMessage(WM_COMMAND, ID_FILE_SAVE_AS); }

    testsupport::TempDir dir;
    testsupport::RecordingShell shell;
    testsupport::RecordingMainWindow mainWindow{UM_STATUSBAR_TEXT};
    CTavikDoc doc;
};

// --- Saving in place ---

TEST_F(TavikDocSaveTest, SavingInPlaceRewritesOnlyTheHeadersInThePairsOwnVersion) {
    // Each of the three versions is saved back in its own format rather than converted.
    for (const int version : {kGv1x, kGv2x, kGv3x}) {
        SCOPED_TRACE(version);
        const std::string gvPath = Write("v" + std::to_string(version) + ".gv", Recipe(250, version));
        const Bytes gvBefore = ReadBytes(gvPath);
        const Bytes extBefore = ReadBytes(ExtPathOf(gvPath));
        Open(gvPath);
        // One analog and one digital channel setting change, giving the header something to
        // rewrite; 32 + 2 is the third digital channel.
        doc.SetChannelColor(1, 0x123456, FALSE);
        doc.SetChannelName(32 + 2, "Выключатель", FALSE);
        Save();
        EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
        EXPECT_EQ(ReceivedWithoutTextPointers(), SavedReport(gvPath));
        doc.CloseSession();

        const Bytes gvAfter = ReadBytes(gvPath);
        const Bytes extAfter = ReadBytes(ExtPathOf(gvPath));
        // Equal sizes and equal bytes after the headers show that only the headers were rewritten.
        EXPECT_EQ(gvAfter.size(), gvBefore.size());
        EXPECT_EQ(extAfter.size(), extBefore.size());
        EXPECT_EQ(std::string(gvAfter.begin(), gvAfter.begin() + 5), TagOfVersion(version));
        EXPECT_EQ(Tail(gvAfter, GvHeaderSize(version)), Tail(gvBefore, GvHeaderSize(version)));
        EXPECT_EQ(Tail(extAfter, ExtHeaderSize(version)), Tail(extBefore, ExtHeaderSize(version)));
        // The version-1 header is 31965 bytes, and bytes 10165 onward are written as zeros.
        if (version == kGv1x) {
            EXPECT_EQ(GvHeaderSize(version), 31965);
            EXPECT_TRUE(
                std::all_of(gvAfter.begin() + 10165, gvAfter.begin() + 31965, [](auto b) { return b == 0; }));
        }
        ExpectSoundPair(gvPath);
        // Reopening checks that the colour and the name were stored.
        doc.OpenSession(gvPath);
        EXPECT_EQ(doc.GetChannelColor(1), 0x123456u);
        EXPECT_EQ(doc.GetChannelName(32 + 2), "Выключатель");
        doc.CloseSession();
    }
}

TEST_F(TavikDocSaveTest, SavingInPlaceStoresTheSampleCountTheFileHolds) {
    SessionPairRecipe recipe = Recipe(12);
    // The header claims 5 samples and an end time 3 periods after the start, though the file holds
    // 12 samples.
    recipe.storedSampleCount = 5;
    recipe.storedEndTime = recipe.startTime + 3 * recipe.samplePeriod;
    const std::string gvPath = Write("s.gv", recipe);
    Open(gvPath);
    Save();
    doc.CloseSession();
    const Bytes gv = ReadBytes(gvPath);
    const Bytes ext = ReadBytes(ExtPathOf(gvPath));
    // The .gv's SessionRecord follows the 5-byte tag, so each field lies at 5 + its offset in
    // SessionRecord.
    EXPECT_EQ(Load<std::int64_t>(gv, 5 + offsetof(SessionRecord, SampleCount)), 12);
    // The end time is recomputed from the true count: start + 12 periods.
    EXPECT_EQ(Load<double>(gv, 5 + offsetof(SessionRecord, EndTime)),
              recipe.startTime + 12 * recipe.samplePeriod);
    // The .ext holds its sample count at byte 11.
    EXPECT_EQ(Load<std::int64_t>(ext, 11), 12);
    ExpectSoundPair(gvPath);
}

TEST_F(TavikDocSaveTest, AFailedSaveInPlaceIsReportedAndLeavesTheSamples) {
    struct Case {
        const char* name;
        void (*fault)();
    };
    // Each fault hits the save at a different point; every case must give exactly one error box
    // and no status messages.
    const Case cases[] = {
        {"first write", [] { platform::FailWritesFrom(1); }},
        {".ext write", [] { platform::FailWritesFrom(2); }},
        {"write-back", [] { platform::FailWriteBack(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string gvPath = Write("s.gv", Recipe(250));
        const Bytes gvBefore = ReadBytes(gvPath);
        Open(gvPath);
        c.fault();
        Save();
        // Faults are cleared before the checks, so closing and reading back run normally.
        platform::ClearWriteFaults();
        EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"Не могу записать"});
        EXPECT_EQ(mainWindow.Received(), std::vector<MainWindowMessage>{});
        doc.CloseSession();
        // Whatever part failed, the sample bytes after the header stay as they were.
        EXPECT_EQ(Tail(ReadBytes(gvPath), GvHeaderSize(kGv3x)), Tail(gvBefore, GvHeaderSize(kGv3x)));
    }
}

// Root writes whatever the modes say, so the pair's protection is tried as an ordinary user.
TEST_F(TavikDocSaveTest, AWriteProtectedPairOpensButIsNotSavedInPlace) {
    const std::string gvPath = Write("s.gv", Recipe(250));
    const std::string extPath = ExtPathOf(gvPath);
    // The folder is opened to everybody, so only the files' own modes can refuse writes.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(gvPath.c_str(), 0444), 0);
    ASSERT_EQ(chmod(extPath.c_str(), 0444), 0);
    const Bytes gvBefore = ReadBytes(gvPath);
    const Bytes extBefore = ReadBytes(extPath);
    // While the child runs, the parent's shell is removed and the child installs its own to count
    // boxes. The child returns 0 for exactly one "Не могу записать" box, 1 if the pair did not
    // open and 2 otherwise.
    platform::InstallShellServices(nullptr);
    const std::optional<int> outcome = testsupport::RunAsOrdinaryUser([&] {
        testsupport::RecordingShell childShell;
        platform::InstallShellServices(&childShell);
        CTavikDoc childDoc;
        childDoc.OpenSession(gvPath);
        if (!childDoc.HasSession())
            return 1;
        childDoc.SendMessage(WM_COMMAND, ID_FILE_SAVE);
        const std::vector<ShellCall> boxes = childShell.MessageBoxes();
        platform::InstallShellServices(nullptr);
        return boxes.size() == 1 && boxes[0].text == "Не могу записать" ? 0 : 2;
    });
    platform::InstallShellServices(&shell);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, 0);
    // Neither file changed.
    EXPECT_EQ(ReadBytes(gvPath), gvBefore);
    EXPECT_EQ(ReadBytes(extPath), extBefore);
}

// --- Save As ---

TEST_F(TavikDocSaveTest, SavingTheWholeSessionCopiesEveryRecordIntoANewPair) {
    // Save As writes the newest format whatever the source version: a 34933-byte header tagged
    // GV_3X.
    for (const int version : {kGv1x, kGv3x}) {
        SCOPED_TRACE(version);
        const std::string source = Write("src" + std::to_string(version) + ".gv", Recipe(250, version));
        Open(source);
        PlannedSaveAsDialog dialog;
        dialog.planned = dir.File("copy" + std::to_string(version) + ".gv");
        SaveAs();
        EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
        EXPECT_EQ(dialog.shownSession, doc.GetSession());
        EXPECT_EQ(ReceivedWithoutTextPointers(), SavedReport(dialog.planned));
        doc.CloseSession();

        const std::int64_t s = SampleRecordSize(2, 3);
        const std::int64_t x = ExtRecordSize(2, 3);
        const Bytes gv = ReadBytes(dialog.planned);
        const Bytes ext = ReadBytes(ExtPathOf(dialog.planned));
        // 250 samples give 2 full summary records after the 27-byte .ext header.
        ASSERT_EQ(static_cast<std::int64_t>(gv.size()), 34933 + 250 * s);
        ASSERT_EQ(static_cast<std::int64_t>(ext.size()), 27 + 2 * x);
        EXPECT_EQ(std::string(gv.begin(), gv.begin() + 5), "GV_3X");
        // Sample and summary bytes are copied unchanged from after the source's header.
        EXPECT_EQ(Tail(gv, 34933), Tail(ReadBytes(source), GvHeaderSize(version)));
        EXPECT_EQ(Tail(ext, 27), Tail(ReadBytes(ExtPathOf(source)), ExtHeaderSize(version)));
        // The channel settings tables start at byte 53 of the new .gv; from a version-1 source
        // every slot gets line width 1 and line type 0.
        const auto tables = Load<ChannelSettingsBlocks>(gv, 53);
        for (int i = 0; i < kAnalogSlots; ++i)
            if (version == kGv1x) {
                EXPECT_EQ(tables.Analog.LineWidth[i], 1);
                EXPECT_EQ(tables.Analog.LineType[i], 0);
            }
        for (int j = 0; j < kDigitalSlots; ++j)
            if (version == kGv1x) {
                EXPECT_EQ(tables.Digital.LineWidth[j], 1);
                EXPECT_EQ(tables.Digital.LineType[j], 0);
            }
        ExpectSoundPair(dialog.planned);
    }
}

TEST_F(TavikDocSaveTest, SavingTheFragmentShownCopiesItsSamplesAndSummarisesThem) {
    constexpr std::int32_t kSpike = 900000;
    SessionPairRecipe recipe = Recipe(500);
    // The spike at sample 349 lies in the trailing 50 samples of a fragment starting at 100, which
    // have no summary record. In a fragment starting at 150 it lies in the second record, which
    // covers samples 250..349.
    recipe.code = [](int channel, std::int64_t sample) {
        return channel == 0 && sample == 349 ? kSpike : testsupport::DefaultCode(channel, sample);
    };
    const std::string source = Write("s.gv", recipe);
    const Bytes sourceGv = ReadBytes(source);
    const Bytes sourceExt = ReadBytes(ExtPathOf(source));
    const std::int64_t s = SampleRecordSize(2, 3);
    const std::int64_t x = ExtRecordSize(2, 3);
    struct Case {
        double first;
        double last;
        std::int64_t firstSample;
        std::int64_t count;
    };
    // A view that starts or ends inside a sample still gives a header that tells the samples copied: its
    // end time follows from its start and its count.
    const Case cases[] = {
        {100.0, 350.0, 100, 250}, {150.0, 400.0, 150, 250}, {99.9, 350.0, 99, 250}, {100.0, 350.6, 100, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Open(source);
        doc.SetViewRange(c.first, c.last);
        // The view keeps the fractional start, so the rounding to whole samples happens in the
        // save.
        ASSERT_EQ(doc.GetViewStart(), c.first);
        PlannedSaveAsDialog dialog;
        dialog.planned = dir.File("fragment.gv");
        dialog.plannedFragment = true;
        SaveAs();
        EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
        doc.CloseSession();

        const Bytes gv = ReadBytes(dialog.planned);
        const Bytes ext = ReadBytes(ExtPathOf(dialog.planned));
        EXPECT_EQ(Tail(gv, 34933), Bytes(sourceGv.begin() + 34933 + c.firstSample * s,
                                         sourceGv.begin() + 34933 + (c.firstSample + c.count) * s));
        ASSERT_EQ(static_cast<std::int64_t>(ext.size()), 27 + 2 * x);
        EXPECT_EQ(Load<std::int64_t>(gv, 5 + offsetof(SessionRecord, SampleCount)), c.count);
        EXPECT_EQ(Load<std::int64_t>(ext, 11), c.count);
        const double start = recipe.startTime + static_cast<double>(c.firstSample) * recipe.samplePeriod;
        EXPECT_EQ(Load<double>(gv, 5 + offsetof(SessionRecord, StartTime)), start);
        EXPECT_EQ(Load<double>(gv, 5 + offsetof(SessionRecord, EndTime)),
                  start + static_cast<double>(c.count) * recipe.samplePeriod);
        // A fragment that starts on a multiple of 100 has the same summary records as source
        // records 1 and 2, byte for byte.
        if (c.firstSample == 100) {
            EXPECT_EQ(Tail(ext, 27), Bytes(sourceExt.begin() + 27 + x, sourceExt.begin() + 27 + 3 * x));
        }
        if (c.firstSample == 150) {
            // From 150 the records are recomputed, and the second record's channel-0 maximum is
            // the spike.
            EXPECT_EQ(Load<std::int32_t>(ext, 27 + x), kSpike);
        }
        ExpectSoundPair(dialog.planned);
    }
}

TEST_F(TavikDocSaveTest, AFragmentTooShortToOpenIsRefusedBeforeAnyFile) {
    Open(Write("s.gv", Recipe(500)));
    // Three samples are too few for a session, and the refusal comes before either file is
    // created.
    doc.SetViewRange(200.0, 203.0);
    PlannedSaveAsDialog dialog;
    dialog.planned = dir.File("short");
    dialog.plannedFragment = true;
    SaveAs();
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"Некорректная сессия"});
    EXPECT_FALSE(std::filesystem::exists(dir.File("short.gv")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("short.ext")));
}

TEST_F(TavikDocSaveTest, ANameWithoutTheExtensionGetsBothAndTheNextDialogsStartInItsFolder) {
    Open(Write("s.gv", Recipe(250)));
    PlannedSaveAsDialog dialog;
    std::filesystem::create_directories(dir.File("out"));
    // A name without an extension gets both .gv and .ext added.
    dialog.planned = dir.File("out/copy");
    SaveAs();
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::exists(dir.File("out/copy.gv")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("out/copy.ext")));
    ExpectSoundPair(dir.File("out/copy.gv"));
    // An empty plan cancels this Save As. It and the following Open dialog both start in out/, the
    // folder of the last save.
    dialog.planned.clear();
    SaveAs();
    doc.SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_EQ(dialog.startFolders[1], dir.File("out/"));
    EXPECT_EQ(dialog.startFolders[2], dir.File("out/"));
}

// Only the file name decides: a folder named like a session file neither hides the .gv's extension nor
// sends its .ext to another folder.
TEST_F(TavikDocSaveTest, ANameInAFolderNamedLikeASessionFileGetsItsPairInThatFolder) {
    Open(Write("s.gv", Recipe(250)));
    std::filesystem::create_directories(dir.File("x.gv"));
    PlannedSaveAsDialog dialog;
    // One name has no extension and one has .gv, and both lie inside a folder whose name ends in
    // .gv.
    for (const char* name : {"x.gv/copy", "x.gv/other.gv"}) {
        SCOPED_TRACE(name);
        dialog.planned = dir.File(name);
        SaveAs();
        EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
    }
    doc.CloseSession();
    ExpectSoundPair(dir.File("x.gv/copy.gv"));
    ExpectSoundPair(dir.File("x.gv/other.gv"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("x.gv/copy.ext")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("x.gv/other.ext")));
    // Neither the bare name nor an .ext beside the folder is created.
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.gv/copy")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.ext")));
}

TEST_F(TavikDocSaveTest, TheOpenPairIsNoTargetAndStaysAsItWas) {
    // a.gv.ext names a .gv whose summary is a.ext.ext, the summary of the open a.ext.gv.
    const std::string gvPath = Write("a.ext.gv", Recipe(250));
    const std::string other = dir.File("a.gv.ext");
    std::ofstream(other, std::ios::binary) << "an earlier file";
    const Bytes gvBefore = ReadBytes(gvPath);
    const Bytes extBefore = ReadBytes(ExtPathOf(gvPath));
    const Bytes otherBefore = ReadBytes(other);
    Open(gvPath);
    PlannedSaveAsDialog dialog;
    // Saving onto the open .gv is refused with its name in the box. A target whose .ext would be
    // the open pair's .ext is refused with that .ext's name. Neither save reports progress.
    for (const auto& [target, refused] : {std::pair{gvPath, gvPath}, std::pair{other, ExtPathOf(gvPath)}}) {
        shell.Clear();
        dialog.planned = target;
        SaveAs();
        EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"Не могу открыть файл " + refused});
    }
    EXPECT_EQ(mainWindow.Received(), std::vector<MainWindowMessage>{});
    doc.CloseSession();
    EXPECT_EQ(ReadBytes(gvPath), gvBefore);
    EXPECT_EQ(ReadBytes(ExtPathOf(gvPath)), extBefore);
    EXPECT_EQ(ReadBytes(other), otherBefore);
}

// Wherever the new pair's write fails, the failure names the file and the folder is left exactly as it was:
// a pair of that name that the user agreed to replace keeps its bytes, and no file of the new pair, nor any
// temporary, is left. Without a fault the folder gains the pair, or the pair replaced, and nothing else.
TEST_F(TavikDocSaveTest, AFailedWriteOfTheNewPairNamesTheFileAndLeavesTheFolderAsItWas) {
    Open(Write("s.gv", Recipe(250)));
    PlannedSaveAsDialog dialog;
    dialog.planned = dir.File("copy.gv");
    struct Case {
        const char* name;
        void (*fault)();
        std::string failed;
    };
    // Each case names where its fault lands and the file that the error box must name; the last
    // case has no fault.
    const Case cases[] = {
        {"the .gv header", [] { platform::FailWritesFrom(1); }, dialog.planned},
        {"the .ext header", [] { platform::FailWritesFrom(2); }, dir.File("copy.ext")},
        {"the samples", [] { platform::FailWritesFrom(3); }, dialog.planned},
        {"the summary records", [] { platform::FailWritesFrom(4); }, dir.File("copy.ext")},
        {"the write-back", [] { platform::FailWriteBack(true); }, dialog.planned},
        {"the write-back, told only by the sync", [] { platform::FailSyncOnly(true); }, dialog.planned},
        {"no fault", [] {}, ""},
    };
    for (const bool fragment : {false, true}) {
        for (const bool existing : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (fragment ? ", fragment" : ", whole") +
                             (existing ? ", replacing a pair" : ""));
                // Each case starts either from no copy or from an earlier pair of the same name
                // that the save must replace.
                std::filesystem::remove(dir.File("copy.gv"));
                std::filesystem::remove(dir.File("copy.ext"));
                if (existing) {
                    std::ofstream(dir.File("copy.gv"), std::ios::binary) << "the earlier session";
                    std::ofstream(dir.File("copy.ext"), std::ios::binary) << "its summary";
                }
                // A whole save views 0..249 and a fragment views 100..350, so both write 250
                // samples.
                doc.SetViewRange(fragment ? 100 : 0, fragment ? 350 : 249);
                dialog.plannedFragment = fragment;
                shell.Clear();
                mainWindow.Clear();
                // The folder is compared before and after the save run under the fault.
                const testsupport::FolderChange folder =
                    testsupport::WriteUnderFault(dir.Path(), c.fault, [this] { SaveAs(); });
                if (c.failed.empty()) {
                    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
                    EXPECT_EQ(ReceivedWithoutTextPointers(), SavedReport(dialog.planned));
                    ExpectSoundPair(dialog.planned);
                    // Success may change only the two files of the new pair.
                    folder.ExpectAsItWasBut({"copy.gv", "copy.ext"});
                } else {
                    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"Не могу записать файл " + c.failed});
                    EXPECT_EQ(mainWindow.Received(), std::vector<MainWindowMessage>{});
                    // A failure leaves every file as it was, including an earlier pair, and leaves
                    // no temporary behind.
                    folder.ExpectAsItWas();
                }
            }
        }
    }
}

} // namespace
