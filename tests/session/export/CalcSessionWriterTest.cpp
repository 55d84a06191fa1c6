/*
 * Tests the writer of calculated channels. WriteCalcSessionThread runs a CalcSessionJob on the
 * test's own thread and writes the document's calc channels, over the whole session or its view
 * fragment, as a new .gv/.ext pair of analog channels only. RecordingDialog stands in for the
 * dialog: it collects progress ranges, positions, status texts and the final result, and it can
 * set g_bStopCalcSession at a chosen position. The recording shell records message boxes and gives
 * them planned answers. Written files are read back raw by ReadPair and checked four ways: against
 * codes from the document's own channel cache, against run extremes recomputed here, with
 * ValidateSessionPair, and by reopening them. Write faults injected through the platform hooks
 * check that a failed or declined run leaves the folder unchanged.
 */
#include "session/export/CalcSessionWriter.h"

#include "platform/core/MessageTarget.h"
#include "platform/core/WriteFaults.h"
#include "session/document/TavikDoc.h"
#include "session/file/SessionFileFormat.h"
#include "session/file/SessionPairCheck.h"
#include "session/output/BufferedOutput.h"
#include "session/samples/SaturatingInt32.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteUnderFault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using testsupport::RecordingShell;
using testsupport::SessionPairRecipe;
using testsupport::ShellCall;
using testsupport::TempDir;

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
// The input's first sample time and sample period, used both to write the input and to predict the
// written pair's times.
constexpr double kStartTime = 1.6e15;
constexpr double kSamplePeriod = 1000;

// Reads the whole file as bytes. A file that cannot be opened reads as an empty vector.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file's content with text, in binary mode.
void PutFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Three analog channels of varying positive codes and two digital channels, none of which the written
// session keeps.
void OpenInput(CTavikDoc& doc, const std::string& gvPath, std::int64_t samples) {
    SessionPairRecipe recipe;
    recipe.analogCount = 3;
    recipe.digitalCount = 2;
    recipe.sampleCount = samples;
    recipe.startTime = kStartTime;
    recipe.samplePeriod = kSamplePeriod;
    recipe.code = [](int channel, std::int64_t sample) {
        // Codes run from 100 to 600. For example, sample 1 of channel 2 gives 100 + (37 + 22) %
        // 501 = 159.
        return static_cast<std::int32_t>(100 + (sample * 37 + channel * 11) % 501);
    };
    recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock&) {
        for (int i = 0; i < kAnalogSlots; ++i) {
            analog.Nominal[i] = 100;
            analog.Gain[i] = 0.5;
            analog.Offset[i] = 0;
            analog.Visible[i] = 1;
            analog.KY[i] = 1;
        }
    };
    // The settings give every slot Nominal 100 and Gain 0.5, so later expectations depend on these
    // values and not on the recipe's defaults.
    testsupport::WriteSessionPair(gvPath, recipe);
    doc.OpenSession(gvPath);
    ASSERT_TRUE(doc.HasSession()) << gvPath;
}

// An arithmetic channel on source 0 with gain 1. With k = 0 the tests below expect the result b on
// every row, whatever the source.
void DefineArithmetic(CTavikDoc& doc, int index, double k, double b) {
    doc.SetCalcChannelType(index, kCalcArithmetic);
    doc.SetCalcChannelSource(index, 0);
    doc.SetCalcChannelArithmeticGain(index, 1);
    doc.SetCalcChannelArithmeticK(index, k);
    doc.SetCalcChannelArithmeticB(index, b);
}

// A copy of channel 0 in the common scale, the integral of channel 1 (whose first row must count once), and
// an arithmetic channel with a scale of its own and a name too long for its slot.
void DefineThreeChannels(CTavikDoc& doc) {
    // The copy channel is given its own nominal, gain, offset, name, unit and colour, which the
    // written table must carry over.
    ASSERT_TRUE(doc.SetCalcChannelCount(3));
    doc.SetCalcChannelType(0, kCalcCopy);
    doc.SetCalcChannelSource(0, 0);
    doc.SetCalcChannelNominal(0, 250);
    doc.SetCalcChannelGain(0, 0.5);
    doc.SetCalcChannelOffset(0, -1);
    doc.SetCalcChannelName(0, "copy");
    doc.SetCalcChannelUnit(0, "V");
    doc.SetCalcChannelColor(0, 0x123456);
    doc.SetCalcChannelType(1, kCalcIntegral);
    doc.SetCalcChannelSource(1, 1);
    // Channel 2 first gets the arithmetic defaults and then its own nominal, gain and offset. The
    // 60-character name is longer than the written field holds.
    DefineArithmetic(doc, 2, 2, 1);
    doc.SetCalcChannelArithmeticNominal(2, 5000);
    doc.SetCalcChannelArithmeticGain(2, 0.25);
    doc.SetCalcChannelArithmeticOffset(2, 3);
    doc.SetCalcChannelName(2, std::string(60, 'N'));
    doc.SetCalcChannelUnit(2, "kW");
}

// The dialog's side of a run: what the writer sends it, the status texts as they read during the call, and
// a stop pressed when the progress reaches a position.
class RecordingDialog : public CMessageTarget {
public:
    std::vector<WPARAM> Ranges;
    std::vector<WPARAM> Positions;
    std::vector<std::string> Statuses;
    std::optional<WPARAM> Result;
    std::optional<WPARAM> StopAt;

    // Ready for the next run, which is stopped at stopAt.
    void Reset(std::optional<WPARAM> stopAt) {
        Ranges.clear();
        Positions.clear();
        Statuses.clear();
        Result.reset();
        StopAt = stopAt;
    }

    // Recording happens before the stop check, so the position that triggers the stop is itself
    // recorded. The writer sees the flag only after it sent that position.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == UM_PROGRESS_RANGE)
            Ranges.push_back(wParam);
        else if (message == UM_PROGRESS_POS)
            Positions.push_back(wParam);
        else if (message == UM_FILE_STATUS_TEXT)
            Statuses.emplace_back(reinterpret_cast<const char*>(lParam));
        else if (message == UM_CALC_SESSION_DONE)
            Result = wParam;
        if (message == UM_PROGRESS_POS && StopAt == wParam)
            g_bStopCalcSession = 1;
        return 0;
    }
};

// What a written pair holds, decoded from its raw bytes.
struct WrittenPair {
    SessionRecord Record{};
    ExtFileHeader Ext{};
    AnalogSettingsBlock Analog{};
    std::vector<std::uint8_t> DigitalTable;
    std::int64_t Rows = 0;
    std::vector<std::vector<std::int32_t>> Codes; // by row, then channel
    // The .ext bytes after its header: the run summaries.
    std::vector<std::uint8_t> ExtRecords;
};

// The pair as the files hold it; its rows and records are cut from the files' sizes.
WrittenPair ReadPair(const std::string& gvPath) {
    const std::vector<std::uint8_t> gv = FileBytes(gvPath);
    const std::vector<std::uint8_t> ext = FileBytes(ExtPathOf(gvPath));
    WrittenPair pair;
    // A file shorter than its header is a failure, and the pair is answered empty so that the
    // callers' later checks fail instead of reading past the end.
    if (gv.size() < static_cast<std::size_t>(GvHeaderSize(kGv3x)) ||
        ext.size() < static_cast<std::size_t>(ExtHeaderSize(kGv3x))) {
        ADD_FAILURE() << gvPath << " is shorter than its header";
        return pair;
    }
    pair.Record = DecodeSessionRecord(kGv3x, gv.data() + kSessionRecordOffset);
    pair.Ext = DecodeExtFileHeader(kGv3x, ext.data());
    std::memcpy(&pair.Analog, gv.data() + AnalogTableOffset(kGv3x), sizeof pair.Analog);
    pair.DigitalTable.assign(gv.begin() + DigitalTableOffset(kGv3x), gv.begin() + GvHeaderSize(kGv3x));
    const int channels = pair.Record.AnalogChannelCount;
    // A row holds analog codes only. Three channels make a 12-byte row, which the size check in
    // the first test relies on.
    const std::int64_t rowSize = SampleRecordSize(channels, 0);
    // Integer division drops any partial row at the end of the file.
    pair.Rows = (static_cast<std::int64_t>(gv.size()) - GvHeaderSize(kGv3x)) / rowSize;
    for (std::int64_t row = 0; row < pair.Rows; ++row) {
        const std::uint8_t* record = gv.data() + GvHeaderSize(kGv3x) + row * rowSize;
        std::vector<std::int32_t> codes;
        for (int i = 0; i < channels; ++i)
            codes.push_back(LoadInt32(record + 4 * i));
        pair.Codes.push_back(codes);
    }
    pair.ExtRecords.assign(ext.begin() + ExtHeaderSize(kGv3x), ext.end());
    return pair;
}

// The .ext records of every complete run of 100 rows: each channel's maximum, then its minimum.
std::vector<std::uint8_t> RunExtremes(const WrittenPair& pair) {
    std::vector<std::uint8_t> records;
    // Only complete runs are summarised. For 250 rows, runs start at rows 0 and 100, and the last
    // 50 rows have no record.
    for (std::int64_t run = 0; run + kSamplesPerExtRecord <= pair.Rows; run += kSamplesPerExtRecord) {
        for (int i = 0; i < pair.Record.AnalogChannelCount; ++i) {
            // Both extremes start from the run's first row, so no value outside the run can enter
            // them.
            std::int32_t max = pair.Codes[run][i];
            std::int32_t min = max;
            for (std::int64_t row = run; row < run + kSamplesPerExtRecord; ++row) {
                max = std::max(max, pair.Codes[row][i]);
                min = std::min(min, pair.Codes[row][i]);
            }
            // Eight bytes per channel per run, the maximum before the minimum.
            std::uint8_t bytes[8];
            StoreInt32(bytes, max);
            StoreInt32(bytes + 4, min);
            records.insert(records.end(), bytes, bytes + 8);
        }
    }
    return records;
}

bool PairIsValid(const std::string& gvPath) {
    const int gv = ::open(gvPath.c_str(), O_RDONLY);
    const int ext = ::open(ExtPathOf(gvPath).c_str(), O_RDONLY);
    // The pair is validated only when both files opened. Otherwise it counts as invalid.
    const bool valid = gv >= 0 && ext >= 0 && ValidateSessionPair(kGv3x, gv, ext).valid;
    ::close(gv);
    ::close(ext);
    return valid;
}

class CalcSessionWriterTest : public ::testing::Test {
protected:
    // The stop flag is global, so it is cleared here so that no earlier test's stop carries over.
    CalcSessionWriterTest() {
        platform::InstallShellServices(&m_shell);
        g_bStopCalcSession = 0;
    }
    ~CalcSessionWriterTest() override { platform::InstallShellServices(nullptr); }

    std::string Path(const std::string& name) const { return m_dir.File(name); }

    // Runs the writer on this thread, which plays the dialog; the result it reported.
    std::optional<WPARAM> Write(const std::string& path, int fragment = 0) {
        auto job = std::make_unique<CalcSessionJob>();
        job->Dialog = &m_dialog;
        job->Path = path;
        job->Document = &m_doc;
        job->Fragment = fragment;
        // Records every folder the writer asks about and answers m_freeBytes. The tests treat an
        // empty answer as raising no question about space.
        job->FreeSpace = [this](const std::string& folder) {
            m_foldersAsked.push_back(folder);
            return m_freeBytes;
        };
        m_dialog.Reset(m_stopAt);
        // The thread function must return 0 in every case. The run's outcome reaches the test only
        // through UM_CALC_SESSION_DONE.
        EXPECT_EQ(WriteCalcSessionThread(std::move(job)), 0);
        return m_dialog.Result;
    }

    // The results of every written channel over rows first .. first + count - 1, from its cache.
    std::vector<std::vector<std::int32_t>> CachedCodes(std::int64_t first, std::int64_t count) {
        // Sets the view to exactly these rows so the cache covers them. For first 1000 and count
        // 1000, the view runs from 1000 to 1999.
        m_doc.GetSession()->SetViewRange(static_cast<double>(first), static_cast<double>(first + count - 1));
        // At most kAnalogSlots channels are written, so only those are compared.
        const int channels = std::min(m_doc.GetCalcChannelCount(), kAnalogSlots);
        for (int i = 0; i < channels; ++i)
            EXPECT_TRUE(m_doc.BuildCalcChannelCache(i)) << i;
        std::vector<std::vector<std::int32_t>> rows;
        for (std::int64_t row = first; row < first + count; ++row) {
            std::vector<std::int32_t> codes;
            for (int i = 0; i < channels; ++i)
                codes.push_back(SaturateToInt32(m_doc.GetCalcChannelCachedCode(i, static_cast<double>(row))));
            rows.push_back(codes);
        }
        return rows;
    }

    TempDir m_dir;
    RecordingShell m_shell;
    CTavikDoc m_doc;
    RecordingDialog m_dialog;
    std::vector<std::string> m_foldersAsked;
    // What the writer is told about free space. It is empty unless a test sets it.
    std::optional<std::uint64_t> m_freeBytes;
    // The progress position at which the next run is stopped, if any.
    std::optional<WPARAM> m_stopAt;
};

TEST_F(CalcSessionWriterTest, WritesTheChannelsOfTheSessionOrOfItsFragmentAsAPairTheViewerOpens) {
    struct Case {
        const char* name;
        std::int64_t samples;
        int fragment;
        double viewStart;
        double viewEnd;
        std::int64_t firstRow;
        std::int64_t rows;
    };
    // Both headers count the rows written, and the end time is that of the rows.
    const Case cases[] = {
        {"whole250", 250, 0, 10, 20, 0, 250},
        // No complete run of 100 rows: the .ext holds its header alone.
        {"whole99", 99, 0, 10, 20, 0, 99},
        {"fragment", 3000, 1, 1000.0, 2000.0, 1000, 1000},
        {"fractionalFragment", 3000, 1, 20.75, 30.5, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInput(m_doc, Path(std::string(c.name) + "-in.gv"), c.samples);
        DefineThreeChannels(m_doc);
        m_doc.GetSession()->SetViewRange(c.viewStart, c.viewEnd);
        const std::string out = Path(std::string(c.name) + ".gv");
        ASSERT_EQ(Write(out, c.fragment), kCalcSessionDone);

        // Three channels of 4 bytes make 12 bytes a row. The .ext has 3 × 8 = 24 bytes for each
        // complete run of 100, so 250 rows give 2 runs and 48 bytes.
        EXPECT_EQ(std::filesystem::file_size(out), GvHeaderSize(kGv3x) + c.rows * 12);
        EXPECT_EQ(std::filesystem::file_size(ExtPathOf(out)), ExtHeaderSize(kGv3x) + c.rows / 100 * 24);
        const WrittenPair pair = ReadPair(out);
        // A fragment starts at its first row's time. For the fragment case that is kStartTime +
        // 1000 × 1000.
        const double start = kStartTime + static_cast<double>(c.firstRow) * kSamplePeriod;
        EXPECT_EQ(pair.Record.SessionId, 7);
        EXPECT_EQ(pair.Record.DeviceId, 11);
        EXPECT_EQ(pair.Record.SampleCount, c.rows);
        EXPECT_EQ(pair.Record.AnalogChannelCount, 3);
        EXPECT_EQ(pair.Record.DigitalChannelCount, 0);
        EXPECT_EQ(pair.Record.StartTime, start);
        EXPECT_EQ(pair.Record.EndTime, start + static_cast<double>(c.rows) * kSamplePeriod);
        EXPECT_EQ(pair.Record.SamplePeriod, kSamplePeriod);
        EXPECT_EQ(pair.Ext.SessionId, 7);
        EXPECT_EQ(pair.Ext.DeviceId, 11);
        EXPECT_EQ(pair.Ext.SampleCount, c.rows);
        EXPECT_EQ(pair.Ext.AnalogChannelCount, 3);
        EXPECT_EQ(pair.Ext.DigitalChannelCount, 0);

        // The table carries each calc channel's settings. The name is cut to kTextMaxChars, the
        // unused slot 3 reads zero, and the reserved bytes and the digital table are all zero.
        EXPECT_EQ(pair.Analog.Color[0], 0x123456);
        EXPECT_EQ(pair.Analog.Nominal[0], 250);
        EXPECT_EQ(pair.Analog.Gain[0], 0.5);
        EXPECT_EQ(pair.Analog.Offset[0], -1);
        EXPECT_EQ(pair.Analog.Nominal[2], 5000);
        EXPECT_EQ(pair.Analog.Gain[2], 0.25);
        EXPECT_EQ(pair.Analog.Offset[2], 3);
        EXPECT_EQ(ReadTextField(pair.Analog.Name[0]), "copy");
        EXPECT_EQ(ReadTextField(pair.Analog.Name[2]), std::string(kTextMaxChars, 'N'));
        EXPECT_EQ(ReadTextField(pair.Analog.Unit[2]), "kW");
        EXPECT_EQ(pair.Analog.Nominal[3], 0);
        EXPECT_EQ(std::vector<std::uint8_t>(std::begin(pair.Analog.Reserved), std::end(pair.Analog.Reserved)),
                  std::vector<std::uint8_t>(sizeof pair.Analog.Reserved));
        EXPECT_EQ(pair.DigitalTable, std::vector<std::uint8_t>(pair.DigitalTable.size()));

        ASSERT_EQ(pair.Rows, c.rows);
        // The written codes must equal the document's own cached results over the same rows.
        EXPECT_EQ(pair.Codes, CachedCodes(c.firstRow, c.rows));
        EXPECT_EQ(pair.ExtRecords, RunExtremes(pair));
        EXPECT_TRUE(PairIsValid(out));
        // A separate document opens the written pair, and its last code on channel 1 must match
        // the code in the file.
        CTavikDoc reader;
        reader.OpenSession(out);
        ASSERT_TRUE(reader.HasSession());
        EXPECT_EQ(reader.GetSampleCount(), c.rows);
        EXPECT_EQ(reader.GetSession()->GetChannelCode(1, static_cast<double>(c.rows - 1)),
                  pair.Codes.back()[1]);
    }
}

TEST_F(CalcSessionWriterTest, CodesAreHeldInTheInt32RangeAndEachRunIsSummarisedFromItsOwnCodes) {
    OpenInput(m_doc, Path("in.gv"), 250);
    // With k = 0 each row holds b. The expected codes show 3.9 truncated to 3, -3.9 to -3, 5e9 and
    // -5e9 held at the int32 limits, and NaN written as 0.
    const double results[] = {3.9, -3.9, 5e9, -5e9, std::numeric_limits<double>::quiet_NaN()};
    const std::vector<std::int32_t> codes = {3, -3, kInt32Max, kInt32Min, 0};
    ASSERT_TRUE(m_doc.SetCalcChannelCount(6));
    for (int i = 0; i < 5; ++i)
        DefineArithmetic(m_doc, i, 0, results[i]);
    // Codes of 23,000,050 to 23,000,300: every run's minimum lies far above 10,000,000.
    DefineArithmetic(m_doc, 5, 1, 2.3e7);
    ASSERT_EQ(Write(Path("out.gv")), kCalcSessionDone);

    const WrittenPair pair = ReadPair(Path("out.gv"));
    ASSERT_EQ(pair.Rows, 250);
    for (const std::vector<std::int32_t>& row : pair.Codes) {
        EXPECT_EQ(std::vector<std::int32_t>(row.begin(), row.begin() + 5), codes);
        EXPECT_GT(row[5], 23'000'000);
    }
    // 250 rows make 2 complete runs, and 2 runs × 6 channels × 8 bytes = 96 bytes.
    ASSERT_EQ(pair.ExtRecords.size(), 2u * 6 * 8);
    EXPECT_EQ(pair.ExtRecords, RunExtremes(pair));
}

// The source repeats every 501 samples and takes each of the codes 100 .. 600 once in a repeat, so a running
// mean and RMS over 501 samples read 350 and 378.7 at every row where their window is whole: up to the last
// row, whose window is held against the end of the session as the first one is against its start.
TEST_F(CalcSessionWriterTest, RunningMeanAndRmsAverageAWholeWindowUpToTheLastRow) {
    OpenInput(m_doc, Path("in.gv"), 3000);
    ASSERT_TRUE(m_doc.SetCalcChannelCount(2));
    m_doc.SetCalcChannelType(0, kCalcMean);
    // A period of 501,000 over a sample period of 1000 is a window of 501 samples, one whole
    // repeat of the source.
    m_doc.SetCalcChannelMeanPeriod(0, 501000);
    m_doc.SetCalcChannelType(1, kCalcRms);
    m_doc.SetCalcChannelRmsPeriod(1, 501000);
    for (int i = 0; i < 2; ++i)
        m_doc.SetCalcChannelSource(i, 0);
    ASSERT_EQ(Write(Path("out.gv")), kCalcSessionDone);

    const WrittenPair pair = ReadPair(Path("out.gv"));
    ASSERT_EQ(pair.Rows, 3000);
    for (std::int64_t row = 0; row < pair.Rows; ++row) {
        // The sum carried from row to row may leave the mean a hair below 350.
        ASSERT_GE(pair.Codes[row][0], 349) << "row " << row;
        ASSERT_LE(pair.Codes[row][0], 350) << "row " << row;
        // The RMS of the codes 100 to 600 is about 378.7, which is written as 378.
        ASSERT_EQ(pair.Codes[row][1], 378) << "row " << row;
    }
}

// Ten times the product of three channels of 50 to 300 lies beyond the codes of a resolution of 0.0001, whose
// rows are held at the limit and told of once, naming the channel; within those of a value of 1 a code, which
// the slot carries so that the session read back gives the product itself.
TEST_F(CalcSessionWriterTest, AResultBeyondTheCodesIsToldOnceAndACoarserCodeWritesIt) {
    OpenInput(m_doc, Path("in.gv"), 1000);
    ASSERT_TRUE(m_doc.SetCalcChannelCount(1));
    m_doc.SetCalcChannelType(0, kCalcMul3);
    m_doc.SetCalcChannelSource(0, 0);
    m_doc.SetCalcChannelMul3Operand2(0, 1);
    m_doc.SetCalcChannelMul3Operand3(0, 2);
    m_doc.SetCalcChannelMul3K(0, 10);
    m_doc.SetCalcChannelName(0, "Ua*Ub*Uc");
    m_doc.SetCalcChannelUnit(0, "В3");
    struct Case {
        double gain;
        std::vector<std::string> told;
    };
    // 0.0001 times the int32 extremes gives the limits named in the message, -214748.3648 and
    // 214748.3647. A gain of 1 leaves room for the product, so no message is expected.
    const Case cases[] = {
        {0.0001,
         {"Значения канала «Ua*Ub*Uc» выходят за пределы от -214748.3648 до 214748.3647 В3 и ограничены "
          "ими.\nУвеличьте цену единицы кода."}},
        {1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        m_doc.SetCalcChannelMul3Gain(0, c.gain);
        m_shell.Clear();
        const std::string out = Path("out" + std::to_string(c.gain) + ".gv");
        ASSERT_EQ(Write(out), kCalcSessionDone);
        std::vector<std::string> told;
        // Every box must be a warning, and at most the one message for the clipped channel is
        // expected.
        for (const ShellCall& box : m_shell.MessageBoxes()) {
            told.push_back(box.text);
            EXPECT_EQ(box.type, MB_OK | MB_ICONWARNING);
        }
        EXPECT_EQ(told, c.told);

        CTavikDoc reader;
        reader.OpenSession(out);
        ASSERT_TRUE(reader.HasSession());
        EXPECT_EQ(reader.GetChannelGain(0), c.gain);
        for (const double row : {0.0, 500.0, 999.0}) {
            const double product = 10 * m_doc.GetChannelValue(0, row) * m_doc.GetChannelValue(1, row) *
                                   m_doc.GetChannelValue(2, row);
            // Every checked row lies beyond the finer limit, so the first case is clipped on all
            // of them.
            ASSERT_GT(product, 214748.3647);
            if (c.told.empty())
                EXPECT_NEAR(reader.GetChannelValue(0, row), product, 1) << "row " << row;
            else
                EXPECT_NEAR(reader.GetChannelValue(0, row), 214748.3647, 1e-6) << "row " << row;
        }
    }
}

// Results beyond the codes are told of for rows put in place: a run, finished or stopped, whose pair cannot
// be closed or put in place (a write out of the .gv or of the .ext fails, or the write-back) ends with the
// file error alone, and the folder is exactly as it was.
TEST_F(CalcSessionWriterTest, ClippedResultsAreToldOfOnlyOnceTheirPairIsInPlace) {
    struct Case {
        const char* name;
        std::optional<WPARAM> stopAt;
        void (*fault)();
        CalcSessionResult result;
        std::int64_t rows;
    };
    // The bar's position after 10,000 of the 35,000 rows.
    constexpr WPARAM kAfterTheFirstBlock = 18571;
    const Case cases[] = {
        {"finished", std::nullopt, [] {}, kCalcSessionDone, 35000},
        {"finished, the write-back fails", std::nullopt, [] { platform::FailWriteBack(true); },
         kCalcSessionFileError, 0},
        {"stopped", kAfterTheFirstBlock, [] {}, kCalcSessionStopped, 10000},
        {"stopped, the .gv's write fails", kAfterTheFirstBlock, [] { platform::FailWritesFrom(1); },
         kCalcSessionFileError, 0},
        {"stopped, the .ext's write fails", kAfterTheFirstBlock, [] { platform::FailWritesFrom(2); },
         kCalcSessionFileError, 0},
        {"stopped, the write-back fails", kAfterTheFirstBlock, [] { platform::FailWriteBack(true); },
         kCalcSessionFileError, 0},
    };
    OpenInput(m_doc, Path("in.gv"), 35000);
    ASSERT_TRUE(m_doc.SetCalcChannelCount(1));
    // The result 5e9 is beyond int32 on every row, so each run that puts its pair in place has
    // exactly one clipping warning.
    DefineArithmetic(m_doc, 0, 0, 5e9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path("out.gv"));
        std::filesystem::remove(Path("out.ext"));
        m_shell.Clear();
        m_stopAt = c.stopAt;
        g_bStopCalcSession = 0;
        std::optional<WPARAM> result;
        const testsupport::FolderChange folder =
            testsupport::WriteUnderFault(m_dir.Path(), c.fault, [&] { result = Write(Path("out.gv")); });
        EXPECT_EQ(result, c.result);
        // Only cases whose pair is put in place show a warning. Those cases change nothing in the
        // folder but the two new files.
        const bool placed = c.rows > 0;
        EXPECT_EQ(m_shell.MessageBoxes().size(), placed ? 1u : 0u);
        if (placed) {
            EXPECT_EQ(ReadPair(Path("out.gv")).Rows, c.rows);
            folder.ExpectAsItWasBut({"out.gv", "out.ext"});
        } else {
            folder.ExpectAsItWas();
        }
    }
}

TEST_F(CalcSessionWriterTest, AListLongerThanTheSlotsIsWrittenAsItsFirst32Channels) {
    OpenInput(m_doc, Path("in.gv"), 120);
    ASSERT_TRUE(m_doc.SetCalcChannelCount(40));
    for (int i = 0; i < 40; ++i)
        DefineArithmetic(m_doc, i, 0, i);
    ASSERT_EQ(Write(Path("out.gv")), kCalcSessionDone);

    const WrittenPair pair = ReadPair(Path("out.gv"));
    EXPECT_EQ(pair.Record.AnalogChannelCount, 32);
    EXPECT_EQ(pair.Ext.AnalogChannelCount, 32);
    // 32 channels of 4 bytes make 128 bytes a row.
    EXPECT_EQ(std::filesystem::file_size(Path("out.gv")), GvHeaderSize(kGv3x) + 120 * 128);
    EXPECT_EQ(pair.Codes.back().back(), 31);
    EXPECT_TRUE(PairIsValid(Path("out.gv")));
}

TEST_F(CalcSessionWriterTest, ProgressRunsEvery10000RowsAndAStopKeepsTheCompleteRuns) {
    struct Case {
        std::optional<WPARAM> stopAt;
        CalcSessionResult result;
        std::vector<WPARAM> positions;
        std::int64_t rows;
    };
    const Case cases[] = {
        {std::nullopt, kCalcSessionDone, {0, 18571, 37142, 55714, 0}, 35000},
        {18571, kCalcSessionStopped, {0, 18571, 0}, 10000},
    };
    OpenInput(m_doc, Path("in.gv"), 35000);
    ASSERT_TRUE(m_doc.SetCalcChannelCount(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        m_stopAt = c.stopAt;
        g_bStopCalcSession = 0;
        const std::string out = Path("out" + std::to_string(c.rows) + ".gv");
        ASSERT_EQ(Write(out), c.result);
        // One range is sent per run. The positions end with a reset to 0, whether the run finished
        // or was stopped.
        EXPECT_EQ(m_dialog.Ranges, std::vector<WPARAM>{kCalcSessionProgressRange});
        EXPECT_EQ(m_dialog.Positions, c.positions);
        // The status names the output path during the run and is cleared at its end.
        EXPECT_EQ(m_dialog.Statuses, (std::vector<std::string>{"Запись " + out, ""}));
        const WrittenPair pair = ReadPair(out);
        // A stop at the first block's position keeps its 10,000 rows. The .ext then holds 100
        // complete runs of 8 bytes for the one channel.
        EXPECT_EQ(pair.Rows, c.rows);
        EXPECT_EQ(pair.ExtRecords.size(), static_cast<std::size_t>(c.rows / 100 * 8));
    }
}

TEST_F(CalcSessionWriterTest, TheSamePowerChannelWrittenTwiceGivesIdenticalFiles) {
    OpenInput(m_doc, Path("in.gv"), 1000);
    ASSERT_TRUE(m_doc.SetCalcChannelCount(1));
    m_doc.SetCalcChannelType(0, kCalcActivePower);
    m_doc.SetCalcChannelAPowerVoltageChannel(0, 0);
    m_doc.SetCalcChannelAPowerCurrentChannel(0, 1);
    m_doc.SetCalcChannelAPowerBaseFrequency(0, 50);
    // The preview left a cache, and a power state, of another range.
    m_doc.GetSession()->SetViewRange(300, 700);
    // Builds a cache over rows 300 to 700 before the writes, so each write starts with a preview
    // cache already present.
    ASSERT_TRUE(m_doc.BuildCalcChannelCache(0));

    ASSERT_EQ(Write(Path("a.gv")), kCalcSessionDone);
    ASSERT_EQ(Write(Path("b.gv")), kCalcSessionDone);
    // Both writes must produce byte-for-byte equal files even though the preview's cache existed
    // first.
    EXPECT_EQ(FileBytes(Path("a.gv")), FileBytes(Path("b.gv")));
    EXPECT_EQ(FileBytes(Path("a.ext")), FileBytes(Path("b.ext")));
    // After the writes, the cached code at row 500, inside the preview range, reads 0.
    EXPECT_EQ(m_doc.GetCalcChannelCachedCode(0, 500), 0);
}

TEST_F(CalcSessionWriterTest, NothingIsAskedOrWrittenWithoutAPathAChannelOrTenRows) {
    struct Case {
        const char* name;
        std::int64_t samples;
        int channels;
        int fragment;
        std::string path;
        CalcSessionResult result;
    };
    const Case cases[] = {
        {"noPath", 1000, 1, 0, "", kCalcSessionNoJob},
        {"noChannel", 1000, 0, 0, "out.gv", kCalcSessionInvalid},
        {"fragmentOfNineRows", 1000, 1, 1, "out.gv", kCalcSessionInvalid},
    };
    // Zero free bytes would raise the space question if space were asked about, so the absence of
    // boxes shows nothing was asked.
    m_freeBytes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInput(m_doc, Path(std::string(c.name) + "-in.gv"), c.samples);
        ASSERT_TRUE(m_doc.SetCalcChannelCount(c.channels));
        // The view from 100.5 to 109.9 covers nine rows, fewer than the ten a written session
        // needs.
        m_doc.GetSession()->SetViewRange(100.5, 109.9);
        // An existing file must keep its bytes, and no .ext may appear.
        PutFile(Path("out.gv"), "kept");
        EXPECT_EQ(Write(c.path.empty() ? "" : Path(c.path), c.fragment), c.result);
        EXPECT_TRUE(m_dialog.Positions.empty());
        EXPECT_TRUE(m_shell.MessageBoxes().empty());
        EXPECT_TRUE(m_foldersAsked.empty());
        EXPECT_EQ(FileBytes(Path("out.gv")), std::vector<std::uint8_t>({'k', 'e', 'p', 't'}));
        EXPECT_FALSE(std::filesystem::exists(Path("out.ext")));
    }

    // The open refuses a session of fewer than ten samples: a closed one has none.
    m_doc.CloseSession();
    EXPECT_EQ(Write(Path("out.gv")), kCalcSessionInvalid);
    EXPECT_FALSE(std::filesystem::exists(Path("out.ext")));

    // A job with no document answers NoJob, just as an empty path does.
    auto noDocument = std::make_unique<CalcSessionJob>();
    noDocument->Dialog = &m_dialog;
    noDocument->Path = Path("out.gv");
    m_dialog.Reset(std::nullopt);
    WriteCalcSessionThread(std::move(noDocument));
    EXPECT_EQ(m_dialog.Result, kCalcSessionNoJob);
}

// Either file of the pair that exists is asked about, the .gv first; a name typed without an extension
// stands for the same pair.
TEST_F(CalcSessionWriterTest, TheUserDecidesAboutTooLittleSpaceAndAnExistingSession) {
    enum Existing { kNone, kPair, kExtOnly };
    struct Case {
        const char* name;
        const char* typed;
        Existing existing;
        std::optional<std::uint64_t> freeBytes;
        int answer;
        CalcSessionResult result;
        std::string question;
        UINT type;
    };
    const auto overwrite = [this](const char* file) {
        return "Файл " + Path(file) + " уже существует. Перезаписать его?";
    };
    const std::string space = "Недостаточно места на диске. Прервать преобразование?";
    // 1,000 rows of one channel are reckoned at 1.5 x 8,000 bytes.
    const Case cases[] = {
        {"existingKept", "out.gv", kPair, std::nullopt, IDNO, kCalcSessionStopped, overwrite("out.gv"),
         MB_YESNO | MB_ICONQUESTION},
        {"existingReplaced", "out.gv", kPair, std::nullopt, IDYES, kCalcSessionDone, overwrite("out.gv"),
         MB_YESNO | MB_ICONQUESTION},
        {"existingTypedWithoutExtensionKept", "out", kPair, std::nullopt, IDNO, kCalcSessionStopped,
         overwrite("out.gv"), MB_YESNO | MB_ICONQUESTION},
        {"extAloneKept", "out", kExtOnly, std::nullopt, IDNO, kCalcSessionStopped, overwrite("out.ext"),
         MB_YESNO | MB_ICONQUESTION},
        {"extAloneReplaced", "out.gv", kExtOnly, std::nullopt, IDYES, kCalcSessionDone, overwrite("out.ext"),
         MB_YESNO | MB_ICONQUESTION},
        {"tooLittleSpaceStops", "out.gv", kNone, 11999, IDYES, kCalcSessionStopped, space,
         MB_YESNO | MB_ICONQUESTION},
        {"tooLittleSpaceGoesOn", "out.gv", kNone, 11999, IDNO, kCalcSessionDone, space,
         MB_YESNO | MB_ICONQUESTION},
        {"enoughSpace", "out.gv", kNone, 12000, IDYES, kCalcSessionDone, "", 0},
    };
    OpenInput(m_doc, Path("in.gv"), 1000);
    ASSERT_TRUE(m_doc.SetCalcChannelCount(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path("out.gv"));
        std::filesystem::remove(Path("out.ext"));
        if (c.existing == kPair)
            PutFile(Path("out.gv"), "gv");
        if (c.existing != kNone)
            PutFile(Path("out.ext"), "ext");
        m_freeBytes = c.freeBytes;
        m_foldersAsked.clear();
        m_shell.Clear();
        // One planned answer serves the one question each case expects.
        m_shell.PlanAnswers({c.answer});
        EXPECT_EQ(Write(Path(c.typed)), c.result);
        // Free space is asked once, about the folder of the path, in every case, including those
        // answered by stopping.
        EXPECT_EQ(m_foldersAsked, std::vector<std::string>{m_dir.Path()});
        const std::vector<ShellCall> boxes = m_shell.MessageBoxes();
        if (!c.question.empty()) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.question);
            EXPECT_EQ(boxes[0].caption, c.existing != kNone ? "TAVIK" : "TAVIK_3");
            EXPECT_EQ(boxes[0].type, c.type);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        if (c.result == kCalcSessionDone) {
            EXPECT_EQ(ReadPair(Path("out.gv")).Rows, 1000);
        } else if (c.existing != kNone) {
            EXPECT_EQ(std::filesystem::exists(Path("out.gv")), c.existing == kPair);
            if (c.existing == kPair)
                EXPECT_EQ(FileBytes(Path("out.gv")), std::vector<std::uint8_t>({'g', 'v'}));
            EXPECT_EQ(FileBytes(Path("out.ext")), std::vector<std::uint8_t>({'e', 'x', 't'}));
        } else {
            EXPECT_FALSE(std::filesystem::exists(Path("out.gv")));
        }
    }
}

// Wherever a write fails (the rows of 300,000 outgrow the writer's buffer, so the first write out is in the
// middle of the .gv), the run ends with the file error and the folder is exactly as it was: a pair the user
// agreed to replace keeps its bytes, and nothing new is left, also after going on past too little space.
TEST_F(CalcSessionWriterTest, AFailedWriteLeavesTheFolderAsItWas) {
    struct Case {
        const char* name;
        void (*fault)();
    };
    const Case cases[] = {
        {"the middle of the .gv", [] { platform::FailWritesFrom(1); }},
        {"the end of the .gv", [] { platform::FailWritesFrom(2); }},
        {"the .ext", [] { platform::FailWritesFrom(3); }},
        {"the write-back", [] { platform::FailWriteBack(true); }},
        {"the write-back, told only by the sync", [] { platform::FailSyncOnly(true); }},
        {"no fault", [] {}},
    };
    OpenInput(m_doc, Path("in.gv"), 300000);
    ASSERT_TRUE(m_doc.SetCalcChannelCount(1));
    for (const bool existing : {false, true}) {
        for (const bool tight : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (existing ? ", replacing a pair" : "") +
                             (tight ? ", No to stopping for want of space" : ""));
                const bool written = std::string(c.name) == "no fault";
                std::filesystem::remove(Path("out.gv"));
                std::filesystem::remove(Path("out.ext"));
                if (existing) {
                    PutFile(Path("out.gv"), "the earlier session");
                    PutFile(Path("out.ext"), "its summary");
                }
                // 1000 free bytes is far below what 300,000 rows need, so the space question is
                // asked.
                m_freeBytes = tight ? std::optional<std::uint64_t>(1000) : std::nullopt;
                m_shell.Clear();
                // No to stopping goes on; Yes replaces the pair.
                if (tight)
                    m_shell.PlanAnswers({IDNO});
                if (existing)
                    m_shell.PlanAnswers({IDYES});
                std::optional<WPARAM> result;
                const testsupport::FolderChange folder = testsupport::WriteUnderFault(
                    m_dir.Path(), c.fault, [&] { result = Write(Path("out.gv")); });
                // One box for the space question, one for the overwrite question, as each case
                // calls for.
                EXPECT_EQ(m_shell.MessageBoxes().size(), (tight ? 1u : 0u) + (existing ? 1u : 0u));
                if (written) {
                    EXPECT_EQ(result, kCalcSessionDone);
                    EXPECT_EQ(ReadPair(Path("out.gv")).Rows, 300000);
                    // The written .gv is larger than the writer's buffer, so at least one write
                    // out happened before the end of the file.
                    EXPECT_GT(folder.After.at("out.gv").size(), BufferedOutput::kCapacity);
                    folder.ExpectAsItWasBut({"out.gv", "out.ext"});
                } else {
                    EXPECT_EQ(result, kCalcSessionFileError);
                    folder.ExpectAsItWas();
                }
            }
        }
    }
}

TEST_F(CalcSessionWriterTest, AFileHeldByTheOpenSessionLeavesTheNamedSessionAsItWas) {
    // The open session a.ext.gv has its summary in a.ext.ext, which is also the summary of a.gv.gv, the
    // session named a.gv.txt.
    OpenInput(m_doc, Path("a.ext.gv"), 1000);
    ASSERT_TRUE(m_doc.SetCalcChannelCount(1));
    PutFile(Path("a.gv.gv"), "named");
    const std::vector<std::uint8_t> openGv = FileBytes(Path("a.ext.gv"));
    const std::vector<std::uint8_t> openExt = FileBytes(Path("a.ext.ext"));

    // Writing to either name is refused with a file error before any progress is sent.
    for (const std::string& target : {Path("a.gv.txt"), Path("a.ext.gv")}) {
        SCOPED_TRACE(target);
        // The planned Yes answers the overwrite question, so a refusal cannot come from the user
        // declining.
        m_shell.PlanAnswers({IDYES});
        EXPECT_EQ(Write(target), kCalcSessionFileError);
        EXPECT_TRUE(m_dialog.Positions.empty());
    }
    EXPECT_EQ(FileBytes(Path("a.gv.gv")), std::vector<std::uint8_t>({'n', 'a', 'm', 'e', 'd'}));
    EXPECT_EQ(FileBytes(Path("a.ext.gv")), openGv);
    EXPECT_EQ(FileBytes(Path("a.ext.ext")), openExt);
}

TEST_F(CalcSessionWriterTest, TheExtensionOfTheFileNameAloneIsReplaced) {
    struct Case {
        const char* path;
        const char* gv;
        const char* ext;
        const char* folder;
    };
    // Only the extension of the last path component is replaced or added. The folder asked about
    // for space is the parent of the written file.
    const Case cases[] = {
        {"data.old/run1.gv", "data.old/run1.gv", "data.old/run1.ext", "data.old"},
        {"data.old/run1", "data.old/run1.gv", "data.old/run1.ext", "data.old"},
        {"run2.txt", "run2.gv", "run2.ext", ""},
        // The summary lies beside the session, not in a folder x.ext.
        {"x.gv/run3", "x.gv/run3.gv", "x.gv/run3.ext", "x.gv"},
    };
    std::filesystem::create_directory(Path("data.old"));
    std::filesystem::create_directory(Path("x.gv"));
    OpenInput(m_doc, Path("in.gv"), 100);
    ASSERT_TRUE(m_doc.SetCalcChannelCount(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::filesystem::remove(Path(c.gv));
        std::filesystem::remove(Path(c.ext));
        m_foldersAsked.clear();
        EXPECT_EQ(Write(Path(c.path)), kCalcSessionDone);
        EXPECT_TRUE(PairIsValid(Path(c.gv)));
        EXPECT_TRUE(std::filesystem::exists(Path(c.ext)));
        // When the case names no folder, the folder asked about is the temporary folder itself.
        const std::string folder = *c.folder ? Path(c.folder) : m_dir.Path();
        EXPECT_EQ(m_foldersAsked, std::vector<std::string>{folder});
    }
    // None of the wrongly derived names may have been created.
    EXPECT_FALSE(std::filesystem::exists(Path("data.gv")));
    EXPECT_FALSE(std::filesystem::exists(Path("run2.txt")));
    EXPECT_FALSE(std::filesystem::exists(Path("x.ext")));
}

} // namespace
