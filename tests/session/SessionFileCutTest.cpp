// A session file cut short by another program while the session is open: every read past the cut answers
// zero instead of ending the program, and the document tells the user once and closes the session.

#include "messages/PrivateMessages.h"
#include "platform/core/FileMapping.h"
#include "session/document/DocumentDialogs.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "session/export/CalcSessionWriter.h"
#include "session/export/PictureExportThread.h"
#include "session/export/TextExportThread.h"
#include "session/samples/AnalogChannelData.h"
#include "session/samples/DigitalChannelData.h"
#include "tests/session/ChannelBlockFixture.h"
#include "tests/support/CountingDC.h"
#include "tests/support/FolderContents.h"
#include "tests/support/QueueMessageDelivery.h"
#include "tests/support/RecordingMainWindow.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/ShortenFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using blocktest::MappedBlock;
using testsupport::DefaultBit;
using testsupport::DefaultCode;
using testsupport::ShellCall;
using testsupport::ShortenFileInAnotherProcess;

constexpr int kAnalog = 2;
constexpr int kDigital = 3;
constexpr std::int64_t kSamples = 100'000;
// The first sample, and the first .ext record's first sample, that the cut takes away.
constexpr std::int64_t kFirstLost = 40'000;
// Analog channel 1 never reads 0 in the file, so a 0 read from it can only come from the cut.
constexpr int kNeverZero = 1;

std::uint64_t GvCut() {
    return static_cast<std::uint64_t>(GvHeaderSize(kGv3x) + kFirstLost * SampleRecordSize(kAnalog, kDigital));
}

std::uint64_t ExtCut() {
    return static_cast<std::uint64_t>(ExtHeaderSize(kGv3x) +
                                      kFirstLost / kSamplesPerExtRecord * ExtRecordSize(kAnalog, kDigital));
}

// What the user is told of a file of the open session cut short by another program.
std::string CutReport(const std::string& path) {
    return "Файл " + path + " изменён другой программой. Сессия будет закрыта.";
}

// The texts of the message boxes shown, in order.
std::vector<std::string> TextsOf(const testsupport::RecordingShell& shell) {
    std::vector<std::string> texts;
    for (const ShellCall& box : shell.MessageBoxes())
        texts.push_back(box.text);
    return texts;
}

class SessionFileCutTest : public ::testing::Test {
protected:
    // Small windows, so that the reads past the cut cross many of them, mapped before and after the cut.
    platform::ScopedMappingGeometry m_geometry{platform::MappingGeometry{4096, 4}};
    testsupport::TempDir m_dir;

    std::string WritePair(const std::string& name) {
        testsupport::SessionPairRecipe recipe;
        recipe.version = kGv3x;
        recipe.analogCount = kAnalog;
        recipe.digitalCount = kDigital;
        recipe.sampleCount = kSamples;
        const std::string path = m_dir.File(name);
        testsupport::WriteSessionPair(path, recipe);
        return path;
    }
};

TEST_F(SessionFileCutTest, SampleRunsPastTheCutReadZeros) {
    const std::string path = WritePair("s.gv");
    MappedBlock<CAnalogChannelData> analog(path, kGv3x);
    MappedBlock<CDigitalChannelData> digital(path, kGv3x);
    // Windows in place before the cut as well as after it.
    ASSERT_EQ(analog.Block().GetCode(kNeverZero, kFirstLost + 500),
              DefaultCode(kNeverZero, kFirstLost + 500));
    ASSERT_EQ(digital.Block().GetBit(2, kFirstLost + 500), DefaultBit(2, kFirstLost + 500) ? 1 : 0);

    ShortenFileInAnotherProcess(path, GvCut());

    constexpr std::int64_t kRunStart = kFirstLost - 100;
    std::vector<std::int32_t> codes(2000);
    analog.Block().ReadCodes(kNeverZero, kRunStart, 2000, codes.data());
    std::vector<std::uint8_t> bits(2000);
    digital.Block().ReadBits(2, kRunStart, 2000, bits.data());
    for (std::int64_t i = 0; i < 2000; ++i) {
        const std::int64_t sample = kRunStart + i;
        const bool kept = sample < kFirstLost;
        ASSERT_EQ(codes[i], kept ? DefaultCode(kNeverZero, sample) : 0) << "sample " << sample;
        ASSERT_EQ(bits[i], kept && DefaultBit(2, sample) ? 1 : 0) << "sample " << sample;
    }
    EXPECT_EQ(analog.Block().GetCode(kNeverZero, kSamples - 1), 0);
    EXPECT_EQ(analog.Block().GetCodeMinMax(kNeverZero, kFirstLost, 100), CodePair{});
    EXPECT_EQ(digital.Block().GetBitMinMax(2, 90'000, 100), BitPair{});

    EXPECT_TRUE(analog.Gv().CutUnderneath());
    EXPECT_TRUE(digital.Gv().CutUnderneath());
    EXPECT_FALSE(analog.Ext().CutUnderneath());
}

TEST_F(SessionFileCutTest, SummaryRecordsPastTheCutReadZeros) {
    const std::string path = WritePair("s.gv");
    MappedBlock<CAnalogChannelData> analog(path, kGv3x);
    MappedBlock<CDigitalChannelData> digital(path, kGv3x);
    constexpr std::int64_t kLastKept = kFirstLost / kSamplesPerExtRecord - 1;
    const CodePair lastKept = analog.Block().GetLevel100(kNeverZero, kLastKept);
    ASSERT_NE(lastKept, CodePair{});

    ShortenFileInAnotherProcess(ExtPathOf(path), ExtCut());

    EXPECT_EQ(analog.Block().GetLevel100(kNeverZero, kLastKept), lastKept);
    for (std::int64_t record = kLastKept + 1; record < kSamples / kSamplesPerExtRecord; ++record) {
        ASSERT_EQ(analog.Block().GetLevel100(kNeverZero, record), CodePair{}) << "record " << record;
        ASSERT_EQ(digital.Block().GetLevel100(2, record), BitPair{}) << "record " << record;
    }
    EXPECT_EQ(analog.Block().GetLevel100MinMax(kNeverZero, 600, 50), CodePair{});
    EXPECT_EQ(digital.Block().GetLevel100MinMax(2, 600, 50), BitPair{});
    // A range 1000 samples wide folds the .ext records.
    double min = -1;
    double max = -1;
    EXPECT_TRUE(analog.Block().GetMinMaxPercent(kNeverZero, 60'000, 61'000, &min, &max));
    EXPECT_EQ(min, analog.Block().CodeToPercent(0, kNeverZero));
    EXPECT_EQ(max, analog.Block().CodeToPercent(0, kNeverZero));

    EXPECT_TRUE(analog.Ext().CutUnderneath());
    EXPECT_FALSE(analog.Gv().CutUnderneath());
}

// Every way the windows read the open session: values of every channel, the active channel's extremes and
// the curves at each level of detail, a hit test, the whole session.
void ReadEverything(CTavikDoc& doc) {
    for (const double x : {0.0, 39'999.0, 40'000.0, 70'000.0, 99'999.0})
        for (const int channel : {0, 1, 32, 33, 34}) {
            doc.GetChannelCode(channel, x);
            doc.GetChannelValue(channel, x);
            doc.GetChannelPercent(channel, x);
        }
    struct Range {
        double first;
        double last;
    };
    // Widths for the raw samples, level 100, level 1000 and level 10000, across the cut and past it.
    const Range ranges[] = {{39'950, 40'050}, {60'000, 61'000}, {38'000, 48'000}, {0, 99'999}};
    for (const Range& range : ranges) {
        doc.SetViewRange(range.first, range.last);
        double min = 0;
        double max = 0;
        doc.GetActiveChannelMinMax(&min, &max);
        for (const int plotWidth : {5, 50, 200}) {
            testsupport::CountingDC dc;
            doc.DrawAllChannels(&dc, 0, 0, plotWidth, 300, TRUE, TRUE, FALSE, TRUE, FALSE);
            doc.DrawActiveChannel(&dc, 0, 0, plotWidth, 300, range.first, range.last, TRUE, TRUE, FALSE,
                                  FALSE, FALSE);
            doc.DrawChannel(&dc, 0, 0, plotWidth, 300, 33, range.first, range.last, TRUE, TRUE, FALSE, FALSE,
                            TRUE);
            doc.HitTestChannel(plotWidth / 2, 150, 0, 0, plotWidth, 300, 1, range.first, range.last, TRUE,
                               FALSE, FALSE);
        }
    }
    // The overview strip: the whole session at levels 100, 1000 and 10000.
    for (const int plotWidth : {5, 50, 200}) {
        testsupport::CountingDC dc;
        doc.DrawWholeSession(&dc, 0, 0, plotWidth, 300, TRUE, TRUE, FALSE, FALSE, FALSE);
    }
}

// A message box runs an event loop of its own while it is open: the views repaint under it and queued
// messages are handled.
class ModalShell : public testsupport::RecordingShell {
public:
    explicit ModalShell(std::function<void()> whileOpen) : m_whileOpen(std::move(whileOpen)) {}

    int MessageBox(std::string_view text, std::string_view caption, UINT type) override {
        if (!m_open) {
            m_open = true;
            m_whileOpen();
            m_open = false;
        }
        return RecordingShell::MessageBox(text, caption, type);
    }

private:
    std::function<void()> m_whileOpen;
    bool m_open = false;
};

class DocumentFileCutTest : public SessionFileCutTest {
protected:
    DocumentFileCutTest() {
        platform::InstallShellServices(&m_shell);
        InstallMessageDelivery(&m_delivery);
    }
    ~DocumentFileCutTest() override {
        InstallMessageDelivery(nullptr);
        platform::InstallShellServices(nullptr);
    }

    ModalShell m_shell{[this] {
        ReadEverything(m_doc);
        m_delivery.Pump();
    }};
    testsupport::QueueMessageDelivery m_delivery;
    CTavikDoc m_doc;
};

TEST_F(DocumentFileCutTest, ReadsGoOnThroughTheCutAndTheUserIsToldOnceAsTheSessionCloses) {
    struct Case {
        const char* what;
        bool cutGv;
        bool cutExt;
    };
    const Case cases[] = {{"samples", true, false}, {"summary", false, true}, {"both", true, true}};
    for (const Case& cut : cases) {
        SCOPED_TRACE(cut.what);
        const std::string path = WritePair(std::string(cut.what) + ".gv");
        m_doc.OpenSession(path);
        ASSERT_TRUE(m_doc.HasSession());
        ReadEverything(m_doc);
        m_shell.Clear();

        if (cut.cutGv)
            ShortenFileInAnotherProcess(path, GvCut());
        if (cut.cutExt)
            ShortenFileInAnotherProcess(ExtPathOf(path), ExtCut());
        ReadEverything(m_doc);
        ReadEverything(m_doc);
        EXPECT_EQ(m_doc.GetChannelCode(kNeverZero, kFirstLost - 1), DefaultCode(kNeverZero, kFirstLost - 1));
        EXPECT_EQ(m_doc.GetChannelCode(kNeverZero, 70'000), cut.cutGv ? 0 : DefaultCode(kNeverZero, 70'000));
        // Nothing is shown while the windows are still reading.
        EXPECT_TRUE(m_shell.MessageBoxes().empty());
        ASSERT_TRUE(m_doc.HasSession());

        m_delivery.Pump();
        m_delivery.Pump();
        const std::string cutPath = cut.cutGv ? path : ExtPathOf(path);
        const std::vector<ShellCall> boxes = m_shell.MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, CutReport(cutPath));
        EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONERROR);
        EXPECT_EQ(boxes[0].caption, "TAVIK_3");
        EXPECT_FALSE(m_doc.HasSession());

        // Closed, the document reads nothing and has nothing more to say.
        ReadEverything(m_doc);
        m_delivery.Pump();
        EXPECT_EQ(m_shell.MessageBoxes().size(), 1u);
    }
}

// The next session is watched afresh: the report of the one before does not keep it from being told.
TEST_F(DocumentFileCutTest, ASessionOpenedAfterACutOneIsWatchedAfresh) {
    const std::string first = WritePair("first.gv");
    m_doc.OpenSession(first);
    ShortenFileInAnotherProcess(first, GvCut());
    ReadEverything(m_doc);
    // Another session opened before the report of the cut one arrives: the report finds nothing to say.
    const std::string second = WritePair("second.gv");
    m_doc.OpenSession(second);
    m_delivery.Pump();
    EXPECT_TRUE(m_shell.MessageBoxes().empty());
    ASSERT_TRUE(m_doc.HasSession());

    ShortenFileInAnotherProcess(second, GvCut());
    ReadEverything(m_doc);
    m_delivery.Pump();
    const std::vector<ShellCall> boxes = m_shell.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CutReport(second));
    EXPECT_FALSE(m_doc.HasSession());
}

// Saving in place reads nothing of the files, so no read meets the cut: the save itself looks, writes no
// header that would name samples the file no longer holds, and tells the user as a read past the cut would.
TEST_F(DocumentFileCutTest, ASaveInPlaceOfACutPairWritesNothingAndTheUserIsTold) {
    struct Case {
        const char* what;
        bool cutGv;
    };
    for (const Case& cut : {Case{"samples", true}, Case{"summary", false}}) {
        SCOPED_TRACE(cut.what);
        const std::string path = WritePair(std::string("saved ") + cut.what + ".gv");
        const std::string cutPath = cut.cutGv ? path : ExtPathOf(path);
        m_doc.OpenSession(path);
        ASSERT_TRUE(m_doc.HasSession());
        m_doc.SetChannelColor(1, 0x123456, FALSE);
        ShortenFileInAnotherProcess(cutPath, cut.cutGv ? GvCut() : ExtCut());
        const auto bytesOf = [](const std::string& file) {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        const std::string gvBefore = bytesOf(path);
        const std::string extBefore = bytesOf(ExtPathOf(path));
        m_shell.Clear();

        m_doc.SendMessage(WM_COMMAND, ID_FILE_SAVE);
        m_delivery.Pump();

        EXPECT_TRUE(bytesOf(path) == gvBefore) << "the .gv was written";
        EXPECT_TRUE(bytesOf(ExtPathOf(path)) == extBefore) << "the .ext was written";
        const std::vector<ShellCall> boxes = m_shell.MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, CutReport(cutPath));
        EXPECT_FALSE(m_doc.HasSession());
    }
}

// "Сохранить сессию как..." naming the pair at path, of the whole session.
class SaveAsDialog : public DocumentDialogs {
public:
    explicit SaveAsDialog(std::string path) : m_path(std::move(path)) { InstallDocumentDialogs(this); }
    ~SaveAsDialog() override { InstallDocumentDialogs(nullptr); }
    SaveAsDialog(const SaveAsDialog&) = delete;
    SaveAsDialog& operator=(const SaveAsDialog&) = delete;

    bool ChooseSessionToOpen(const std::string&, std::string*) override { return false; }
    bool ChooseSaveAsTarget(const std::string&, CSessionData*, std::string* path, bool* fragment) override {
        *path = m_path;
        *fragment = false;
        return true;
    }

private:
    std::string m_path;
};

// Save As reads the samples through the descriptor, which just comes short where the .gv was cut, and reads
// nothing of the .ext, so no read meets the cut: the copy looks before it puts the new pair in place. Nothing
// is put in place, neither a new pair nor one the user agreed to replace, and the user is told as a read past
// the cut tells.
TEST_F(DocumentFileCutTest, ASaveAsOfACutPairPutsNothingInPlaceAndTheUserIsTold) {
    // "Сохранить сессию как..." acts only with a main window.
    testsupport::RecordingMainWindow mainWindow{UM_STATUSBAR_TEXT};
    struct Case {
        const char* what;
        bool cutGv;
        bool existing;
    };
    const Case cases[] = {
        {"samples", true, false},
        {"samples, replacing a pair", true, true},
        {"summary", false, false},
        {"summary, replacing a pair", false, true},
    };
    const std::string copy = m_dir.File("copy.gv");
    for (const Case& cut : cases) {
        SCOPED_TRACE(cut.what);
        std::filesystem::remove(copy);
        std::filesystem::remove(ExtPathOf(copy));
        if (cut.existing) {
            std::ofstream(copy, std::ios::binary) << "the earlier session";
            std::ofstream(ExtPathOf(copy), std::ios::binary) << "its summary";
        }
        const std::string path = WritePair(std::string("saved as ") + cut.what + ".gv");
        const std::string cutPath = cut.cutGv ? path : ExtPathOf(path);
        m_doc.OpenSession(path);
        ASSERT_TRUE(m_doc.HasSession());
        ShortenFileInAnotherProcess(cutPath, cut.cutGv ? GvCut() : ExtCut());
        const std::map<std::string, std::string> before = testsupport::FolderContents(m_dir.Path());
        m_shell.Clear();
        mainWindow.Clear();

        {
            const SaveAsDialog dialog(copy);
            m_doc.SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        }
        m_delivery.Pump();

        // Compared whole, not shown: the session's files are large.
        EXPECT_TRUE(testsupport::FolderContents(m_dir.Path()) == before) << "the folder was changed";
        EXPECT_FALSE(std::ranges::any_of(mainWindow.Received(), [](const testsupport::MainWindowMessage& m) {
            return m.text.starts_with("Сохраняю");
        })) << "reported saved";
        EXPECT_EQ(TextsOf(m_shell), std::vector<std::string>{CutReport(cutPath)});
        EXPECT_FALSE(m_doc.HasSession());
    }
}

// The dialogs the document opens over its session (the open dialog previews it), each standing in for a modal
// run during which whileOpen happens; none of them chooses anything.
class DialogsOverTheSession : public DocumentDialogs {
public:
    explicit DialogsOverTheSession(std::function<void()> whileOpen) : m_whileOpen(std::move(whileOpen)) {}

    bool ChooseSessionToOpen(const std::string&, std::string*) override {
        m_whileOpen();
        return false;
    }
    bool ChooseSaveAsTarget(const std::string&, CSessionData*, std::string*, bool*) override {
        m_whileOpen();
        return false;
    }
    void ExportText(CTavikDoc&) override { m_whileOpen(); }
    void ExportPicture(CTavikDoc&) override { m_whileOpen(); }

private:
    std::function<void()> m_whileOpen;
};

// A dialog that shows the session (a preview) or lets a worker read it keeps it open under it: the user is
// told of the cut at once, and the session is closed once the dialog has ended.
TEST_F(DocumentFileCutTest, ASessionCutUnderADialogThatShowsItIsClosedWhenTheDialogEnds) {
    // "Сохранить сессию как..." acts only with a main window.
    testsupport::RecordingMainWindow mainWindow{UM_STATUSBAR_TEXT};
    struct Case {
        const char* what;
        UINT command;
    };
    const Case cases[] = {{"text", ID_EXPORT_TEXT},
                          {"picture", ID_EXPORT_PICTURE},
                          {"saveAs", ID_FILE_SAVE_AS},
                          {"open", ID_FILE_OPEN}};
    for (const Case& under : cases) {
        SCOPED_TRACE(under.what);
        const std::string path = WritePair(std::string(under.what) + ".gv");
        m_doc.OpenSession(path);
        ASSERT_TRUE(m_doc.HasSession());
        m_shell.Clear();
        std::optional<bool> openUnderTheDialog;
        std::size_t boxesUnderTheDialog = 0;
        DialogsOverTheSession dialogs([&] {
            ShortenFileInAnotherProcess(path, GvCut());
            ReadEverything(m_doc);
            m_delivery.Pump();
            boxesUnderTheDialog = m_shell.MessageBoxes().size();
            openUnderTheDialog = m_doc.HasSession();
            // The dialog's preview goes on drawing the session.
            ReadEverything(m_doc);
            m_delivery.Pump();
        });
        InstallDocumentDialogs(&dialogs);
        m_doc.SendMessage(WM_COMMAND, under.command);
        InstallDocumentDialogs(nullptr);

        EXPECT_EQ(boxesUnderTheDialog, 1u);
        EXPECT_EQ(openUnderTheDialog, true);
        const std::vector<ShellCall> boxes = m_shell.MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, CutReport(path));
        EXPECT_FALSE(m_doc.HasSession());
    }
}

// The dialog of a worker run on a thread of its own: it handles, on the test's thread, what the worker sends
// it, has another program cut the session's .gv short at the first position of the bar, and notes what the
// user had been shown and whether the session was still open when the outcome came.
class CuttingDialog : public CMessageTarget {
public:
    CuttingDialog(UINT doneMessage, std::function<void()> cut, std::function<void()> atOutcome)
        : m_doneMessage(doneMessage), m_cut(std::move(cut)), m_atOutcome(std::move(atOutcome)) {}

    std::optional<WPARAM> Result;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
        if (message == UM_PROGRESS_POS && m_cut)
            std::exchange(m_cut, nullptr)();
        if (message == m_doneMessage) {
            m_atOutcome();
            Result = wParam;
        }
        return 0;
    }

private:
    UINT m_doneMessage;
    std::function<void()> m_cut;
    std::function<void()> m_atOutcome;
};

class WorkerFileCutTest : public SessionFileCutTest {
protected:
    WorkerFileCutTest() {
        platform::InstallShellServices(&m_shell);
        InstallMessageDelivery(&m_delivery);
    }
    ~WorkerFileCutTest() override {
        InstallMessageDelivery(nullptr);
        platform::InstallShellServices(nullptr);
    }

    // Runs work on a thread of its own while this thread handles what it sends, until the dialog has its
    // outcome.
    void RunOnWorker(const std::function<void()>& work, const CuttingDialog& dialog) {
        std::thread worker(work);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!dialog.Result && std::chrono::steady_clock::now() < deadline) {
            m_delivery.WaitUntilQueued(1, std::chrono::milliseconds(100));
            m_delivery.Pump();
        }
        EXPECT_TRUE(dialog.Result.has_value()) << "no outcome";
        worker.join();
    }

    // The text export of the whole session into out on a worker, the dialog taking what it sends.
    void ExportText(const std::string& out, CuttingDialog& dialog) {
        auto job = std::make_unique<TextExportJob>();
        job->Dialog = &dialog;
        job->Session = m_doc.GetSession();
        job->Document = &m_doc;
        job->Path = out;
        job->FreeSpace = nullptr;
        RunOnWorker([&job] { ExportTextThread(std::move(job)); }, dialog);
    }

    // The calculated session of one channel, a copy of kNeverZero, written into out on a worker.
    void WriteCopyOfAChannel(const std::string& out, CuttingDialog& dialog) {
        ASSERT_TRUE(m_doc.SetCalcChannelCount(1));
        m_doc.SetCalcChannelType(0, kCalcCopy);
        m_doc.SetCalcChannelSource(0, kNeverZero);
        auto job = std::make_unique<CalcSessionJob>();
        job->Dialog = &dialog;
        job->Path = out;
        job->Document = &m_doc;
        job->FreeSpace = nullptr;
        RunOnWorker([&job] { WriteCalcSessionThread(std::move(job)); }, dialog);
    }

    testsupport::RecordingShell m_shell;
    testsupport::QueueMessageDelivery m_delivery;
    CTavikDoc m_doc;
};

// The first sample of the .gv whose bytes lie wholly past the cut at a page boundary: every read from there
// on meets the cut at once, none reads the zeros that fill the rest of a last page.
std::uint64_t PageAlignedGvCut() {
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return GvCut() / page * page;
}

std::int64_t SamplesBefore(std::uint64_t cut) {
    return (static_cast<std::int64_t>(cut) - GvHeaderSize(kGv3x)) / SampleRecordSize(kAnalog, kDigital);
}

// The calculated pair at out, a copy of channel kNeverZero of a session whose first `kept` samples the cut
// left: whole runs of 100 rows alone, each a copy of its sample before the cut.
void ExpectRowsBeforeTheCut(const std::string& out, std::int64_t kept) {
    const auto rows = static_cast<std::int64_t>(
        (std::filesystem::file_size(out) - static_cast<std::uintmax_t>(GvHeaderSize(kGv3x))) / 4);
    EXPECT_EQ(rows % kSamplesPerExtRecord, 0);
    EXPECT_LE(rows, kept);
    EXPECT_GT(rows, kept - 2 * kSamplesPerExtRecord);
    std::ifstream in(out, std::ios::binary);
    in.seekg(GvHeaderSize(kGv3x));
    for (std::int64_t row = 0; row < rows; ++row) {
        std::int32_t code = 0;
        in.read(reinterpret_cast<char*>(&code), sizeof code);
        ASSERT_EQ(code, DefaultCode(kNeverZero, row)) << "row " << row;
    }
}

// A worker that reads the session (the text export, the writer of the calculated channels) stops where
// another program has cut the .gv short and ends with a read error, having written nothing read past the
// cut; before its outcome the user is told of the cut as for the windows' reads, and the session is closed
// at once, or once the dialog that holds it has ended.
TEST_F(WorkerFileCutTest, AWorkerStopsAtTheCutWithAReadErrorAfterTheUserIsTold) {
    struct Case {
        const char* what;
        bool calculated;
        bool held;
    };
    const Case cases[] = {
        {"text", false, true},
        {"textUnheld", false, false},
        {"calc", true, true},
        {"calcUnheld", true, false},
    };
    const std::int64_t kept = SamplesBefore(PageAlignedGvCut());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WritePair(std::string(c.what) + ".gv");
        const std::string out = m_dir.File(std::string(c.what) + (c.calculated ? "-out.gv" : ".txt"));
        m_doc.OpenSession(path);
        ASSERT_TRUE(m_doc.HasSession());
        m_shell.Clear();
        std::optional<CTavikDoc::SessionInUse> held;
        if (c.held)
            held.emplace(m_doc);
        std::size_t boxesAtOutcome = 0;
        bool openAtOutcome = false;
        CuttingDialog dialog(
            c.calculated ? UM_CALC_SESSION_DONE : UM_EXPORT_DONE,
            [&] { ShortenFileInAnotherProcess(path, PageAlignedGvCut()); },
            [&] {
                boxesAtOutcome = m_shell.MessageBoxes().size();
                openAtOutcome = m_doc.HasSession();
            });

        if (c.calculated) {
            WriteCopyOfAChannel(out, dialog);
            EXPECT_EQ(dialog.Result, WPARAM{kCalcSessionReadError});
        } else {
            ExportText(out, dialog);
            EXPECT_EQ(dialog.Result, WPARAM{kTextExportReadError});
        }

        EXPECT_EQ(boxesAtOutcome, 1u);
        EXPECT_EQ(openAtOutcome, c.held);
        held.reset();
        EXPECT_FALSE(m_doc.HasSession());
        const std::vector<ShellCall> boxes = m_shell.MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, CutReport(path));

        if (c.calculated) {
            ExpectRowsBeforeTheCut(out, kept);
        } else {
            // A line per sample read before the cut (the last may be the sample the cut runs through, when
            // its analog codes lie before the cut).
            std::ifstream in(out);
            std::int64_t lines = 0;
            for (std::string line; std::getline(in, line);)
                ++lines;
            EXPECT_GE(lines, kept);
            EXPECT_LE(lines, kept + 1);
        }
    }
}

// A cut of the .gv inside its last page, half of what lies there kept: no page of the file lies wholly past
// the new end, so the reads past it find zeros there without a fault, and no read meets the cut.
std::uint64_t CutInsideTheLastPage() {
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const auto size =
        static_cast<std::uint64_t>(GvHeaderSize(kGv3x) + kSamples * SampleRecordSize(kAnalog, kDigital));
    const std::uint64_t lastPage = (size - 1) / page * page;
    return lastPage + (size - lastPage) / 2;
}

// Every writer of what was read from the session looks at the files' sizes before its output is put in place,
// so a cut that no read met ends its run with the read error after the user is told, and nothing read past
// the cut reaches a file: the text table and the picture (which the view may have painted past the cut) are
// not saved, and the calculated pair keeps the rows before the cut.
TEST_F(WorkerFileCutTest, ACutNoReadMeetsIsFoundBeforeTheOutputIsPutInPlace) {
    // One window holds the whole file, as for most sessions: the runs of the calculated channels are read
    // through the view too.
    const platform::ScopedMappingGeometry wholeFile{platform::MappingGeometry{4096, 1024}};
    enum Writer { kText, kCalc, kPicture };
    struct Case {
        const char* what;
        Writer writer;
        const char* extension;
    };
    const Case cases[] = {{"text", kText, ".txt"}, {"calc", kCalc, "-out.gv"}, {"picture", kPicture, ".bmp"}};
    const std::int64_t kept = SamplesBefore(CutInsideTheLastPage());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WritePair(std::string(c.what) + "-last-page.gv");
        const std::string out = m_dir.File(std::string(c.what) + c.extension);
        m_doc.OpenSession(path);
        ASSERT_TRUE(m_doc.HasSession());
        m_shell.Clear();
        const std::size_t filesBefore = testsupport::FolderContents(m_dir.Path()).size();
        std::size_t boxesAtOutcome = 0;
        {
            const CTavikDoc::SessionInUse held(m_doc);
            CuttingDialog dialog(
                c.writer == kCalc ? UM_CALC_SESSION_DONE : UM_EXPORT_DONE,
                [&] { ShortenFileInAnotherProcess(path, CutInsideTheLastPage()); },
                [&] { boxesAtOutcome = m_shell.MessageBoxes().size(); });
            if (c.writer == kText) {
                ExportText(out, dialog);
                EXPECT_EQ(dialog.Result, WPARAM{kTextExportReadError});
            } else if (c.writer == kCalc) {
                WriteCopyOfAChannel(out, dialog);
                EXPECT_EQ(dialog.Result, WPARAM{kCalcSessionReadError});
            } else {
                auto job = std::make_unique<PictureExportJob>();
                job->Dialog = &dialog;
                job->Pixels.assign(static_cast<std::size_t>(kPictureWidth) * kPictureHeight, RGB(0, 0, 0));
                job->Path = out;
                job->Document = &m_doc;
                RunOnWorker([&job] { ExportPictureThread(std::move(job)); }, dialog);
                EXPECT_EQ(dialog.Result, WPARAM{kPictureExportReadError});
            }
        }

        EXPECT_EQ(boxesAtOutcome, 1u);
        EXPECT_FALSE(m_doc.HasSession());
        EXPECT_EQ(TextsOf(m_shell), std::vector<std::string>{CutReport(path)});
        if (c.writer == kCalc) {
            ExpectRowsBeforeTheCut(out, kept);
        } else {
            EXPECT_FALSE(std::filesystem::exists(out));
            EXPECT_EQ(testsupport::FolderContents(m_dir.Path()).size(), filesBefore) << "a temporary is left";
        }
    }
}

// A text export whose first line lies past a cut made before it started ends with the read error without
// opening its file: an existing file keeps what it held.
TEST_F(WorkerFileCutTest, AnExportWhoseFirstLineLiesPastTheCutKeepsAnExistingFile) {
    const std::string path = WritePair("cut-before.gv");
    const std::string out = m_dir.File("kept.txt");
    std::ofstream(out) << "kept";
    m_doc.OpenSession(path);
    ASSERT_TRUE(m_doc.HasSession());
    const CTavikDoc::SessionInUse held(m_doc);
    ShortenFileInAnotherProcess(path, PageAlignedGvCut());
    const auto pastTheCut = static_cast<double>(SamplesBefore(PageAlignedGvCut()) + 100);
    m_doc.SetViewRange(pastTheCut, pastTheCut + 1000);
    m_shell.PlanAnswers({IDYES});
    CuttingDialog dialog(UM_EXPORT_DONE, nullptr, [] {});
    auto job = std::make_unique<TextExportJob>();
    job->Dialog = &dialog;
    job->Session = m_doc.GetSession();
    job->Document = &m_doc;
    job->Path = out;
    job->Fragment = 1;
    job->FreeSpace = nullptr;
    RunOnWorker([&job] { ExportTextThread(std::move(job)); }, dialog);

    EXPECT_EQ(dialog.Result, WPARAM{kTextExportReadError});
    std::ifstream in(out);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "kept");
}

} // namespace
