/*
 * Runs the text export worker synchronously on the test thread and checks the table it writes: one
 * line per sample in the chosen range, each stamped with its own date and time and followed by one
 * value per visible analog channel. RecordingDialog plays the dialog and can press stop at a given
 * bar position, RecordingShell answers the overwrite and disk-space questions, and the job's
 * FreeSpace hook reports the fixture's m_freeBytes. TZ is set to UTC for each test, so the
 * worker's times can be compared with ReferenceLine, which formats through gmtime_r. The tests
 * also cover stops, refusals, write faults, a locale with a decimal comma, and a reading by
 * Python's csv module.
 */
#include "session/export/TextExportThread.h"

#include "platform/core/MessageTarget.h"
#include "platform/core/WriteFaults.h"
#include "session/document/DocumentDialogs.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "session/export/TextExportLine.h"
#include "session/output/BufferedOutput.h"
#include "session/samples/SessionData.h"
#include "tests/support/MappedSessionPair.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteUnderFault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

using testsupport::RecordingShell;
using testsupport::SessionPairRecipe;
using testsupport::ShellCall;
using testsupport::TempDir;

// 29 November 2010, 03:06:40 UTC, and 234,567 microseconds.
constexpr double kWholeSecond = 1'291'000'000'000'000;
// Times are in microseconds, so the start lies 234,567 µs into its second and each sample comes
// one millisecond after the one before it.
constexpr double kStartTime = kWholeSecond + 234'567;
constexpr double kSamplePeriod = 1000;

// The file is read in binary; a file that cannot be opened gives an empty text.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// getline splits only on '\n' and gives no empty line for a final newline, so the count equals the
// number of lines written.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Codes that differ by channel and sample, negative ones included.
std::int32_t CodeOf(int channel, std::int64_t sample) {
    // For example, channel 1 at sample 0 gives 1001 % 4001 - 2000 = -999, and channel 3 gives
    // 1003. A non-negative input always gives a code from -2000 to 2000.
    return static_cast<std::int32_t>((sample * 7 + channel * 1001) % 4001 - 2000);
}

// A line as the C library writes it, for comparison: the date and time of the whole second by strftime,
// the rest by printf.
std::string ReferenceLine(std::int64_t sample, const std::vector<int>& channels, double gain, double offset) {
    // Sample 1 gives kStartTime + 1000, so rest is 235,567, which splits into ms 235 and us 567.
    const double time = kStartTime + kSamplePeriod * static_cast<double>(sample);
    const auto seconds = static_cast<std::time_t>(std::trunc(time / 1e6));
    const double rest = time - static_cast<double>(seconds) * 1e6;
    const int ms = static_cast<int>(rest / 1000);
    const int us = static_cast<int>(rest - ms * 1000);
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    char date[64];
    // %y gives a two-digit year, as in "11/29/10".
    std::strftime(date, sizeof date, "%m/%d/%y %H:%M:%S", &fields);
    char text[4096];
    // ms and us are printed without padding, so 5 ms and 7 µs would read "5:7".
    int length = std::snprintf(text, sizeof text, "%s %d:%d;", date, ms, us);
    // Each value is gain * code + offset with four decimals and a ';' after it, so every line ends
    // in ';'. For example, -2000 * 0.25 - 3 gives "-503.0000;".
    for (const int channel : channels)
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "%0.4f;",
                                gain * CodeOf(channel, sample) + offset);
    return text;
}

// The dialog's side of a run: what the worker sends it, and a stop pressed when the bar reaches a position.
class RecordingDialog : public CMessageTarget {
public:
    std::vector<WPARAM> Positions;
    std::vector<std::string> Statuses;
    std::vector<WPARAM> Results;
    std::optional<WPARAM> StopAt;

    // The stop is pressed inside the handling of the position message itself, as a user would
    // press it, so the worker finds the flag set at its next check.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == UM_PROGRESS_POS)
            Positions.push_back(wParam);
        else if (message == UM_STATUS_TEXT)
            Statuses.emplace_back(reinterpret_cast<const char*>(lParam));
        else if (message == UM_EXPORT_DONE)
            Results.push_back(wParam);
        // An empty StopAt never compares equal to a position, so no stop is pressed.
        if (message == UM_PROGRESS_POS && StopAt == wParam)
            g_bStopTextExport = 1;
        return 0;
    }
};

class TextExportTest : public ::testing::Test {
protected:
    // The caller's TZ is kept so the destructor can restore it. tzset makes the C library read the
    // changed variable.
    TextExportTest() {
        m_timeZone = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        platform::InstallShellServices(&m_shell);
        g_bStopTextExport = 0;
    }
    ~TextExportTest() override {
        platform::InstallShellServices(nullptr);
        if (m_timeZone)
            ::setenv("TZ", m_timeZone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    // Four analog channels, of which those in hidden are not visible, with gain 0.25 and offset -3.
    void OpenSession(std::int64_t samples, const std::vector<int>& hidden = {}) {
        SessionPairRecipe recipe;
        recipe.analogCount = 4;
        recipe.digitalCount = 2;
        recipe.sampleCount = samples;
        recipe.startTime = kStartTime;
        recipe.samplePeriod = kSamplePeriod;
        recipe.code = CodeOf;
        // hidden is captured by value because the lambda is called only when the pair is written.
        recipe.settings = [hidden](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
            testsupport::DefaultSettings(analog, digital);
            // Every analog slot gets the gain and offset, not just the four channels in use.
            for (int i = 0; i < kAnalogSlots; ++i) {
                analog.Gain[i] = 0.25;
                analog.Offset[i] = -3;
            }
            for (const int i : hidden)
                analog.Visible[i] = 0;
        };
        // The path is kept because one case exports onto the open session's own file.
        m_gvPath = m_dir.File("session.gv");
        testsupport::WriteSessionPair(m_gvPath, recipe);
        m_doc.OpenSession(m_gvPath);
        ASSERT_TRUE(m_doc.HasSession());
    }

    // Runs the worker on this thread, which plays the dialog; the one result it reported.
    WPARAM Export(const std::string& path, int fragment = 0) {
        auto job = std::make_unique<TextExportJob>();
        job->Dialog = &m_dialog;
        job->Session = m_doc.GetSession();
        job->Path = path;
        job->Fragment = fragment;
        // The worker's free-space query returns m_freeBytes, which is empty unless a case sets it.
        job->FreeSpace = [this](const std::string&) { return m_freeBytes; };
        EXPECT_EQ(ExportTextThread(std::move(job)), 0);
        EXPECT_EQ(m_dialog.Results.size(), 1u);
        // 99 stands for a run that reported nothing; the count expectation above has already
        // failed in that case.
        return m_dialog.Results.empty() ? 99 : m_dialog.Results.back();
    }

    std::string Target() const { return m_dir.File("table.txt"); }

    TempDir m_dir;
    RecordingShell m_shell;
    CTavikDoc m_doc;
    RecordingDialog m_dialog;
    std::string m_gvPath;
    std::optional<std::uint64_t> m_freeBytes;
    std::optional<std::string> m_timeZone;
};

TEST_F(TextExportTest, WritesEverySampleOfTheRangeStampedWithItsOwnTime) {
    struct Case {
        const char* name;
        int fragment;
        double viewStart;
        double viewEnd;
        std::int64_t firstSample;
        std::int64_t lines;
    };
    // Fragment 0 exports the whole session whatever the view. Fragment 1 exports the view with
    // both ends included, so 100 .. 199 gives 100 lines.
    const Case cases[] = {
        {"whole session", 0, 100, 199, 0, 1500},
        {"view 100 .. 199", 1, 100, 199, 100, 100},
        // A view starting between samples: the first line is sample 99 with sample 99's own time.
        {"view 99.9 .. 199.5", 1, 99.9, 199.5, 99, 100},
    };
    OpenSession(1500);
    const std::vector<int> all = {0, 1, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_doc.GetSession()->SetViewRange(c.viewStart, c.viewEnd);
        // This confirms the view was set as asked, so the case tests the range it names.
        ASSERT_DOUBLE_EQ(m_doc.GetSession()->GetViewStart(), c.viewStart);
        m_dialog.Results.clear();
        // From the second case on, the table already exists, so the overwrite question is answered
        // Yes.
        m_shell.PlanAnswers({IDYES});
        EXPECT_EQ(Export(Target(), c.fragment), kTextExportDone);
        const std::vector<std::string> lines = LinesOf(FileText(Target()));
        ASSERT_EQ(static_cast<std::int64_t>(lines.size()), c.lines);
        for (std::int64_t i = 0; i < c.lines; ++i)
            ASSERT_EQ(lines[static_cast<std::size_t>(i)], ReferenceLine(c.firstSample + i, all, 0.25, -3))
                << i;
        EXPECT_EQ(m_dialog.Statuses.front(), "Write " + Target());
        EXPECT_EQ(m_dialog.Statuses.back(), "");
        EXPECT_EQ(m_dialog.Positions.back(), 0u);
    }
}

TEST_F(TextExportTest, ALineReadsTheSameBytesUnderARussianDesktop) {
    OpenSession(300, {1});
    // The locale name is copied before the change, because the pointer setlocale returns may be
    // overwritten by the next call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "ru_RU.UTF-8"))
        GTEST_SKIP() << "no ru_RU.UTF-8 locale";
    const WPARAM result = Export(Target());
    // The caller's locale is restored before any assertion can end the test early.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(result, kTextExportDone);
    const std::vector<std::string> lines = LinesOf(FileText(Target()));
    ASSERT_EQ(lines.size(), 300u);
    // Sample 0, 234,567 us after 03:06:40: codes -2000, -999 (hidden), 2 and 1003; sample 1 a millisecond
    // later.
    EXPECT_EQ(lines[0], "11/29/10 03:06:40 234:567;-503.0000;-2.5000;247.7500;");
    EXPECT_EQ(lines[1], "11/29/10 03:06:40 235:567;-501.2500;-0.7500;249.5000;");
}

TEST_F(TextExportTest, HiddenChannelsAreLeftOutAndWithNoneVisibleALineIsItsTimeAlone) {
    struct Case {
        std::vector<int> hidden;
        std::vector<int> written;
    };
    const Case cases[] = {
        {{0, 2}, {1, 3}},
        {{0, 1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        // The session is closed first because OpenSession rewrites the same session.gv.
        m_doc.CloseSession();
        OpenSession(200, c.hidden);
        m_dialog.Results.clear();
        m_shell.PlanAnswers({IDYES});
        ASSERT_EQ(Export(Target()), kTextExportDone);
        const std::vector<std::string> lines = LinesOf(FileText(Target()));
        ASSERT_EQ(lines.size(), 200u);
        // With no channel visible, sample 7 reads "11/29/10 03:06:40 241:567;", which is the time
        // field alone.
        EXPECT_EQ(lines[7], ReferenceLine(7, c.written, 0.25, -3));
    }
}

TEST_F(TextExportTest, AStopLeavesTheLinesWrittenSoFar) {
    OpenSession(20000);
    // The bar's position after 5,000 of the 19,999 steps.
    m_dialog.StopAt = static_cast<WPARAM>(5000.0 * 65535 / 19999);
    EXPECT_EQ(Export(Target()), kTextExportStopped);
    // Exactly 5,000 lines are written: the stop is seen before the line after that position.
    EXPECT_EQ(LinesOf(FileText(Target())).size(), 5000u);
    // The worker clears the stop flag itself when it ends.
    EXPECT_EQ(g_bStopTextExport.load(), 0);
    EXPECT_EQ(m_dialog.Positions.back(), 0u);
    EXPECT_EQ(m_dialog.Statuses.back(), "");
}

// Wherever a write fails (a table of 40,000 lines outgrows the writer's buffer, so the first write out is in
// its middle), the run ends with the file error and the folder is exactly as it was: a table the user agreed
// to replace keeps its bytes, and nothing new is left. So does a run stopped after 5,000 lines, which are
// written out only as the table is closed: a stop keeps the lines written only once they are in place.
TEST_F(TextExportTest, AFailedWriteLeavesTheFolderAsItWas) {
    struct Case {
        const char* name;
        void (*fault)();
        bool stopped;
        TextExportResult result;
    };
    const Case cases[] = {
        {"the middle of the table", [] { platform::FailWritesFrom(1); }, false, kTextExportFileError},
        {"its end", [] { platform::FailWritesFrom(2); }, false, kTextExportFileError},
        {"the write-back", [] { platform::FailWriteBack(true); }, false, kTextExportFileError},
        {"the write-back, told only by the sync", [] { platform::FailSyncOnly(true); }, false,
         kTextExportFileError},
        {"no fault", [] {}, false, kTextExportDone},
        {"the stopped table", [] { platform::FailWritesFrom(1); }, true, kTextExportFileError},
        {"the write-back of the stopped table", [] { platform::FailWriteBack(true); }, true,
         kTextExportFileError},
        {"no fault, stopped", [] {}, true, kTextExportStopped},
    };
    OpenSession(40000);
    // Each case runs once into an empty folder and once over a table the user agrees to replace.
    for (const bool existing : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (existing ? ", replacing a table" : ""));
            std::filesystem::remove(Target());
            if (existing)
                std::ofstream(Target(), std::ios::binary) << "the earlier table";
            m_shell.Clear();
            m_shell.PlanAnswers({IDYES});
            m_dialog.Results.clear();
            // The bar's position after 5,000 of the 39,999 steps.
            m_dialog.StopAt =
                c.stopped ? std::optional(static_cast<WPARAM>(5000.0 * 65535 / 39999)) : std::nullopt;
            WPARAM result = 0;
            const testsupport::FolderChange folder =
                testsupport::WriteUnderFault(m_dir.Path(), c.fault, [&] { result = Export(Target()); });
            EXPECT_EQ(result, c.result);
            // The overwrite question appears only when a table already exists.
            EXPECT_EQ(m_shell.MessageBoxes().size(), existing ? 1u : 0u);
            if (c.result != kTextExportFileError) {
                const std::string& table = folder.After.at("table.txt");
                EXPECT_EQ(LinesOf(table).size(), c.stopped ? 5000u : 40000u);
                if (!c.stopped) {
                    // A full table larger than the writer's buffer proves that at least one write
                    // went out before the end.
                    EXPECT_GT(table.size(), BufferedOutput::kCapacity);
                }
                folder.ExpectAsItWasBut({"table.txt"});
            } else {
                folder.ExpectAsItWas();
            }
            EXPECT_EQ(m_dialog.Positions.back(), 0u);
            EXPECT_EQ(m_dialog.Statuses.back(), "");
        }
    }
}

TEST_F(TextExportTest, EndsWithoutWritingWhenDeclinedRefusedOrGivenNothing) {
    OpenSession(500);
    const std::string existing = m_dir.File("existing.txt");
    struct Case {
        const char* name;
        std::string path;
        std::optional<std::uint64_t> freeBytes;
        int answer;
        WPARAM result;
        std::string question;
        // "Остановить" pressed while the question was shown.
        bool stopPressed = false;
    };
    // 4 channels x 8 bytes x 500 samples x 1.5 gives 24,000 bytes, so 23,999 free bytes is one
    // short and the question is asked.
    const Case cases[] = {
        {"No to overwriting",
         existing,
         std::nullopt,
         {IDNO},
         kTextExportStopped,
         "Файл " + existing + " уже существует. Перезаписать его?"},
        // 4 channels x 8 bytes x 500 samples x 1.5 = 24,000 bytes.
        {"Yes to stopping for want of space",
         m_dir.File("new.txt"),
         23'999,
         {IDYES},
         kTextExportStopped,
         "Недостаточно места на диске. Прервать преобразование?"},
        {"the open session's own file",
         m_gvPath,
         std::nullopt,
         {IDYES},
         kTextExportFileError,
         "Файл " + m_gvPath + " уже существует. Перезаписать его?"},
        {"no path", "", std::nullopt, IDYES, kTextExportNothing, ""},
        {"Yes to overwriting, then a stop before the first line", existing, std::nullopt, IDYES,
         kTextExportStopped, "Файл " + existing + " уже существует. Перезаписать его?", true},
    };
    // The session file's bytes are kept to prove that no case, not even an agreed overwrite of it,
    // changes it.
    const std::string gvBefore = FileText(m_gvPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // existing is rewritten to "kept" before each case, so a case that changed it cannot hide
        // the next case's result.
        std::ofstream(existing, std::ios::binary) << "kept";
        m_shell.Clear();
        m_shell.PlanAnswers({c.answer});
        m_freeBytes = c.freeBytes;
        m_dialog.Results.clear();
        // The last case presses stop before the run starts; every other case clears the flag.
        g_bStopTextExport = c.stopPressed ? 1 : 0;
        EXPECT_EQ(Export(c.path), c.result);
        const std::vector<ShellCall> boxes = m_shell.MessageBoxes();
        ASSERT_EQ(boxes.size(), c.question.empty() ? 0u : 1u);
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].text, c.question);
        }
        EXPECT_EQ(FileText(existing), "kept");
        EXPECT_FALSE(std::filesystem::exists(m_dir.File("new.txt")));
        EXPECT_EQ(FileText(m_gvPath), gvBefore);
    }
}

// A range of one sample gives no line. That is found before anything else: nothing is asked, an existing file
// keeps its contents and no file is made. The document opens no session this short; the session object over
// the mapped pair does.
TEST_F(TextExportTest, ARangeWithoutALineTouchesNoFileAndAsksNothing) {
    SessionPairRecipe recipe;
    recipe.sampleCount = 1;
    testsupport::WriteSessionPair(m_dir.File("one.gv"), recipe);
    // The mapped pair gives a session object directly, without going through the document.
    testsupport::MappedSessionPair pair(m_dir.File("one.gv"));
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing file" : "no file");
        if (existing)
            std::ofstream(Target(), std::ios::binary) << "kept";
        m_dialog.Results.clear();
        auto job = std::make_unique<TextExportJob>();
        job->Dialog = &m_dialog;
        job->Session = &pair.Session();
        job->Path = Target();
        // Zero free bytes would trigger the space question if it were checked first; seeing no
        // question proves the empty range is found before it.
        job->FreeSpace = [](const std::string&) { return std::optional<std::uint64_t>(0); };
        ExportTextThread(std::move(job));
        EXPECT_EQ(m_dialog.Results, std::vector<WPARAM>{kTextExportNoLines});
        EXPECT_TRUE(m_shell.MessageBoxes().empty());
        EXPECT_EQ(std::filesystem::exists(Target()), existing);
        if (existing) {
            EXPECT_EQ(FileText(Target()), "kept");
        }
    }
}

// "В текстовый файл" hands the dialog the document's own session object, and nothing without a session.
TEST_F(TextExportTest, TheDocumentsCommandOpensTheDialogOnItsSession) {
    struct ExportDialogs : DocumentDialogs {
        bool ChooseSessionToOpen(const std::string&, std::string*) override { return false; }
        void ExportText(CTavikDoc& document) override { sessions.push_back(document.GetSession()); }
        std::vector<CSessionData*> sessions;
    } dialogs;
    InstallDocumentDialogs(&dialogs);
    // Before any session, the command reaches no dialog. After OpenSession, the session is
    // recorded once, and it is the same pointer as the document's own session.
    m_doc.SendMessage(WM_COMMAND, ID_EXPORT_TEXT);
    OpenSession(100);
    m_doc.SendMessage(WM_COMMAND, ID_EXPORT_TEXT);
    InstallDocumentDialogs(nullptr);
    EXPECT_EQ(dialogs.sessions, std::vector<CSessionData*>{m_doc.GetSession()});
}

// A time the calendar cannot place gives an empty date text rather than a conversion out of range.
TEST(TextExportLineTest, ATimeBeyondTheCalendarHasAnEmptyDate) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    struct Case {
        double start;
        double period;
        std::int64_t index;
        std::string text;
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // A period of 1e6 µs at index 2 lands two whole seconds later. Index -1,234,567 at a period of
    // 1 µs gives -1.234567 s, which truncates to -1 s (12/31/69 23:59:59) and leaves a negative
    // rest of -234 ms and -567 µs.
    const Case cases[] = {
        {kStartTime, kSamplePeriod, 0, "11/29/10 03:06:40 234:567;"},
        {kStartTime, 1e6, 2, "11/29/10 03:06:42 234:567;"},
        {0, 1, -1'234'567, "12/31/69 23:59:59 -234:-567;"},
        {kNaN, 1, 0, " 0:0;"},
        {kInfinity, 1, 0, " 0:0;"},
        {0, kInfinity, 1, " 0:0;"},
        {1e300, 1, 0, " 0:0;"},
        {-1e30, 1, 0, " 0:0;"},
    };
    for (const Case& c : cases) {
        TextExportLine line(c.start, c.period);
        char text[TextExportLine::kMaxTimeBytes];
        // PutTime returns the number of bytes it wrote, so the text is taken by its size and not
        // read up to a terminator.
        const std::size_t size = line.PutTime(c.index, text);
        EXPECT_EQ(std::string(text, size), c.text) << c.start << " " << c.period << " " << c.index;
    }
}

// Read by an independent reader: Python's csv module with ';' as the delimiter.
TEST_F(TextExportTest, PythonsCsvReaderFindsTheTimeOneFieldPerVisibleChannelAndAnEmptyLastField) {
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3";
    // Hiding channel 2 leaves channels 0, 1 and 3, each of which must appear as its own field.
    OpenSession(250, {2});
    ASSERT_EQ(Export(Target()), kTextExportDone);
    const std::string rows = m_dir.File("rows.txt");
    // The paths are quoted for the shell, and the script's stderr goes into rows, so a failure
    // prints the script's own error.
    const std::string command = std::string("/usr/bin/python3 '") + TAVIK_TEXT_TABLE_READER + "' '" +
                                Target() + "' > '" + rows + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << FileText(rows);
    const std::vector<std::string> fields = LinesOf(FileText(rows));
    ASSERT_EQ(fields.size(), 250u);
    for (std::size_t sample = 0; sample < fields.size(); ++sample) {
        std::string expected = ReferenceLine(static_cast<std::int64_t>(sample), {0, 1, 3}, 0.25, -3);
        // Each field comes back separated by '|'. Since the line ends in ';', the expected row
        // ends in '|', which stands for the empty last field.
        std::replace(expected.begin(), expected.end(), ';', '|');
        ASSERT_EQ(fields[sample], expected) << sample;
    }
}

} // namespace
