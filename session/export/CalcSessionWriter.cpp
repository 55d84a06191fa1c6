#include "session/export/CalcSessionWriter.h"

#include "platform/core/MessageTarget.h"
#include "platform/core/ShellServices.h"
#include "platform/core/StagedFile.h"
#include "platform/core/TextFormat.h"
#include "session/calc/ClippedResults.h"
#include "session/document/TavikDoc.h"
#include "session/file/SessionFileFormat.h"
#include "session/file/SessionPairNames.h"
#include "session/output/BufferedOutput.h"
#include "session/samples/SampleIndex.h"
#include "session/samples/SaturatingInt32.h"
#include "session/settings/ProgramGlobals.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

std::atomic<int> g_bStopCalcSession{0};

namespace {

// The caption of the question about an existing file.
constexpr const char* kOverwriteCaption = "TAVIK";
// The open refuses a session of fewer samples.
constexpr std::int64_t kMinimumRows = 10;
constexpr std::int64_t kRowsPerProgressStep = 10000;
// Rows computed at a time: every channel's results over them from runs of its operands, then the rows taken
// in order. A whole number of .ext runs, so that a block cut short by a cut file ends on a run's boundary as
// often as it can.
constexpr std::int64_t kRowsPerBlock = 10000;
// Bytes reckoned per channel and sample of the whole session when the free space is judged, with a margin
// of half as much again on top.
constexpr double kBytesPerChannelSample = 8;
constexpr double kSpaceMargin = 1.5;

// The rows a run writes and what both headers say of them.
struct RowRange {
    std::int64_t First = 0;
    std::int64_t Count = 0;
    double StartTime = 0;
    double EndTime = 0;
};

// The whole session, or the fragment shown in the graph: from the row of the view's start up to, not
// including, the row of its end. A fragment's headers count its rows and give their times, as Save As
// does for the fragment of the same view.
RowRange RowsToWrite(const CTavikDoc& doc, bool fragment) {
    if (!fragment)
        return {0, doc.GetSampleCount(), doc.GetStartTime(), doc.GetEndTime()};
    RowRange rows;
    rows.First = std::max<std::int64_t>(SampleIndexOf(doc.GetViewStart()), 0);
    rows.Count = std::max<std::int64_t>(SampleIndexOf(doc.GetViewEnd()) - rows.First, 0);
    rows.StartTime = doc.GetStartTime() + static_cast<double>(rows.First) * doc.GetSamplePeriod();
    rows.EndTime = rows.StartTime + static_cast<double>(rows.Count) * doc.GetSamplePeriod();
    return rows;
}

// Where the samples of the open session lie in its .gv, taken when the run starts, so that the rows read
// before a cut can be told from those read past it without asking the session again: the report of the cut
// may close it.
struct SourceRecords {
    std::string GvPath;
    std::uint64_t HeaderSize = 0;
    std::uint64_t RecordSize = 0;

    // The samples whose records the .gv still holds whole.
    std::int64_t SamplesLeft() const {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(GvPath, error);
        if (error || RecordSize == 0 || size < HeaderSize)
            return 0;
        return static_cast<std::int64_t>((size - HeaderSize) / RecordSize);
    }
};

SourceRecords SourceRecordsOf(const CTavikDoc& doc) {
    const CSessionData* session = doc.GetSession();
    if (!session)
        return {};
    return {g_strSessionPath, static_cast<std::uint64_t>(GvHeaderSize(session->GetVersion())),
            static_cast<std::uint64_t>(session->GetSampleRecordSize())};
}

std::vector<std::uint8_t> GvHeaderOf(const CTavikDoc& doc, int channels, const RowRange& rows) {
    const SessionRecord record{doc.GetSessionId(), doc.GetDeviceId(), rows.Count,           channels, 0,
                               rows.StartTime,     rows.EndTime,      doc.GetSamplePeriod()};
    AnalogSettingsBlock analog{};
    for (int i = 0; i < channels; ++i) {
        analog.LineWidth[i] = doc.GetCalcChannelLineWidth(i);
        analog.LineType[i] = doc.GetCalcChannelLineType(i);
        analog.Color[i] = static_cast<std::int32_t>(doc.GetCalcChannelColor(i));
        analog.KY[i] = doc.GetCalcChannelKY(i);
        analog.KSeek[i] = doc.GetCalcChannelKSeek(i);
        analog.Visible[i] = doc.GetCalcChannelVisible(i);
        // The written codes are the channel's results, in its type's unit for the types that have one.
        const CCalcChannel::ResultScale scale = doc.CalcChannel(i).GetResultScale();
        analog.Nominal[i] = scale.nominal;
        analog.Gain[i] = scale.gain;
        analog.Offset[i] = scale.offset;
        WriteTextField(analog.Name[i], doc.GetCalcChannelName(i));
        WriteTextField(analog.Unit[i], doc.GetCalcChannelUnit(i));
    }
    const DigitalSettingsBlock digital{};
    return EncodeSessionFileHeader(record, analog, digital);
}

std::vector<std::uint8_t> ExtHeaderOf(const CTavikDoc& doc, int channels, const RowRange& rows) {
    return EncodeExtFileHeader(kGv3x, {doc.GetSessionId(), doc.GetDeviceId(), rows.Count, channels, 0});
}

// The rows on their way to the files: the codes of a block of rows, row by row, the sample records of the run
// of rows taken so far and its .ext record, written together once the run is complete.
class RowBlock {
public:
    explicit RowBlock(int channels)
        : m_codes(static_cast<std::size_t>(channels * kRowsPerBlock)),
          m_recordSize(static_cast<std::size_t>(SampleRecordSize(channels, 0))),
          m_rows(m_recordSize * kSamplesPerExtRecord),
          m_extRecord(static_cast<std::size_t>(ExtRecordSize(channels, 0))), m_summary(channels, 0) {}

    // Row r's codes from item r x channels on.
    std::int32_t* Codes() { return m_codes.data(); }
    // The rows the run in hand still takes.
    std::int64_t RowsLeftInRun() const { return static_cast<std::int64_t>(kSamplesPerExtRecord - m_count); }
    // Takes the codes of the block's rows from .. to - 1, no more than the run still takes; true when the run
    // is complete.
    bool AddRows(std::int64_t from, std::int64_t to) {
        const auto channels = static_cast<int>(m_codes.size() / kRowsPerBlock);
        std::uint8_t* records = m_rows.data() + m_count * m_recordSize;
        for (std::int64_t r = from; r < to; ++r)
            EncodeSampleRecord(m_codes.data() + r * channels, channels, nullptr, 0,
                               records + (r - from) * static_cast<std::int64_t>(m_recordSize));
        m_summary.AddSampleRecords(records, static_cast<int>(to - from));
        m_count += static_cast<std::size_t>(to - from);
        return m_summary.IsComplete();
    }
    // The complete run to the .gv and its record to the .ext.
    bool WriteRun(BufferedOutput& gv, BufferedOutput& ext) {
        m_summary.TakeRecord(m_extRecord.data());
        return WriteRows(gv) && ext.Write(m_extRecord.data(), m_extRecord.size());
    }
    // The rows of a run left incomplete, which get no .ext record.
    bool WriteRows(BufferedOutput& gv) {
        const std::size_t count = m_count;
        m_count = 0;
        return count == 0 || gv.Write(m_rows.data(), count * m_recordSize);
    }

private:
    std::vector<std::int32_t> m_codes;
    std::size_t m_recordSize;
    std::vector<std::uint8_t> m_rows;
    std::vector<std::uint8_t> m_extRecord;
    ExtRecordBuilder m_summary;
    std::size_t m_count = 0;
};

class CalcSessionRun {
public:
    CalcSessionRun(const CalcSessionJob& job, CTavikDoc& doc) : m_job(job), m_doc(doc) {}

    CalcSessionResult Run();

private:
    // True to go on: the disk seems to have room, or the user goes on anyway.
    bool HasRoomOrGoesOn(const std::string& folder, int channels);
    // True to go on: neither file of the pair exists, or the user lets the one named be replaced.
    bool MayOverwrite(const SessionPairPaths& pair);
    // Says once which channels had results beyond what their codes hold, however many rows they were.
    void TellOfClippedChannels() const;
    // Closes both files and puts them in place together; false when either was not whole or not placed.
    static bool Place(BufferedOutput& gv, BufferedOutput& ext);
    CalcSessionResult WriteRows(RowBlock& block, BufferedOutput& gv, BufferedOutput& ext, int channels,
                                const RowRange& rows);
    // The rows begin .. end - 1 of a block whose results are in results (channel i's from i x kRowsPerBlock),
    // in order; kCalcSessionDone when all were taken.
    CalcSessionResult TakeRows(RowBlock& block, BufferedOutput& gv, BufferedOutput& ext,
                               const std::vector<double>& results, std::int64_t begin, std::int64_t end,
                               const RowRange& rows);
    // The end of the rows of the block from begin on that read no sample past a cut of the .gv: those whose
    // samples, and the samples their channels read ahead of them, lie before its new end.
    std::int64_t RowsBeforeCut(const RowRange& rows, std::int64_t begin, std::int64_t count) const;
    void Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        m_job.Dialog->SendMessage(message, wParam, lParam);
    }
    void SendStatus(const std::string& text) {
        Send(UM_FILE_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    const CalcSessionJob& m_job;
    CTavikDoc& m_doc;
    // By channel: whether a row written held its result at a limit of the codes.
    std::vector<bool> m_clipped;
    // Taken before the first row, as the report of a cut may close the session: what RowsBeforeCut needs.
    SourceRecords m_source;
    std::int64_t m_samplesAhead = 0;
};

CalcSessionResult CalcSessionRun::Run() {
    // A list longer than the header's slots is written as its first channels.
    const int channels = std::min(m_doc.GetCalcChannelCount(), kAnalogSlots);
    const RowRange rows = RowsToWrite(m_doc, m_job.Fragment != 0);
    if (channels <= 0 || rows.Count < kMinimumRows)
        return kCalcSessionInvalid;

    const SessionPairPaths pair = OutputPairOf(m_job.Path);
    if (!HasRoomOrGoesOn(OutputFolderOf(m_job.Path), channels) || !MayOverwrite(pair))
        return kCalcSessionStopped;
    // Written under temporary names, which replace the pair only once written: a file held by the open
    // session, or a write that fails, leaves both files of the pair as they were.
    platform::StagedFilePair files = platform::OpenStagedPair(pair.Gv, pair.Ext);
    if (!files)
        return kCalcSessionFileError;
    m_source = SourceRecordsOf(m_doc);
    for (int i = 0; i < channels; ++i)
        m_samplesAhead = std::max(m_samplesAhead, m_doc.CalcChannel(i).SamplesReadAhead());
    RowBlock block(channels);
    m_clipped.assign(static_cast<std::size_t>(channels), false);
    BufferedOutput gv(std::move(files.First));
    BufferedOutput ext(std::move(files.Second));
    const std::vector<std::uint8_t> gvHeader = GvHeaderOf(m_doc, channels, rows);
    const std::vector<std::uint8_t> extHeader = ExtHeaderOf(m_doc, channels, rows);
    if (!gv.Write(gvHeader.data(), gvHeader.size()) || !ext.Write(extHeader.data(), extHeader.size()))
        return kCalcSessionFileError;

    Send(UM_PROGRESS_RANGE, kCalcSessionProgressRange);
    Send(UM_PROGRESS_POS, 0);
    SendStatus(FormatText("Запись %s", pair.Gv.c_str()));
    CalcSessionResult result = WriteRows(block, gv, ext, channels, rows);
    // A stop, and a source cut short, keep the rows written, as a finished run does. A finished or stopped
    // run whose pair cannot be closed or put in place has lost its rows.
    const bool placed = result != kCalcSessionFileError && Place(gv, ext);
    if (!placed && (result == kCalcSessionDone || result == kCalcSessionStopped))
        result = kCalcSessionFileError;
    Send(UM_PROGRESS_POS, 0);
    SendStatus("");
    // A run that failed has that to say alone, and a finished or stopped one has its rows in place by now.
    if (result == kCalcSessionDone || result == kCalcSessionStopped)
        TellOfClippedChannels();
    return result;
}

bool CalcSessionRun::Place(BufferedOutput& gv, BufferedOutput& ext) {
    const bool gvClosed = gv.Close();
    const bool extClosed = ext.Close();
    return gvClosed && extClosed && platform::PlaceTogether(gv.File(), ext.File());
}

void CalcSessionRun::TellOfClippedChannels() const {
    std::vector<const CCalcChannel*> clipped;
    for (std::size_t i = 0; i < m_clipped.size(); ++i)
        if (m_clipped[i])
            clipped.push_back(&m_doc.CalcChannel(static_cast<int>(i)));
    if (!clipped.empty())
        platform::Shell().MessageBox(ClippedResultsMessage(clipped), kProgramTitle, MB_OK | MB_ICONWARNING);
}

bool CalcSessionRun::HasRoomOrGoesOn(const std::string& folder, int channels) {
    const std::optional<std::uint64_t> freeBytes = m_job.FreeSpace ? m_job.FreeSpace(folder) : std::nullopt;
    // Reckoned on the whole session even for a fragment.
    const double needed = kBytesPerChannelSample * channels * static_cast<double>(m_doc.GetSampleCount());
    if (!freeBytes || needed * kSpaceMargin <= static_cast<double>(*freeBytes))
        return true;
    return platform::Shell().MessageBox("Недостаточно места на диске. Прервать преобразование?",
                                        kProgramTitle, MB_YESNO | MB_ICONQUESTION) != IDYES;
}

bool CalcSessionRun::MayOverwrite(const SessionPairPaths& pair) {
    const std::optional<std::string> existing = ExistingFileOf(pair);
    if (!existing)
        return true;
    return platform::Shell().XMessageBox(
               FormatText("Файл %s уже существует. Перезаписать его?", existing->c_str()), kOverwriteCaption,
               MB_YESNO | MB_ICONQUESTION) == IDYES;
}

CalcSessionResult CalcSessionRun::WriteRows(RowBlock& block, BufferedOutput& gv, BufferedOutput& ext,
                                            int channels, const RowRange& rows) {
    // Every channel starts afresh: no cache left from the preview, power sums from 0 at the first row.
    for (int i = 0; i < m_doc.GetCalcChannelCount(); ++i)
        m_doc.FreeCalcChannelCache(i);
    std::vector<double> results(static_cast<std::size_t>(channels * kRowsPerBlock));
    // The channels' operands are read together: each record once for all of them.
    CalcOperandRuns operands;
    operands.Restart(m_doc.GetSession());
    const auto first = static_cast<double>(rows.First);
    for (std::int64_t begin = 0; begin < rows.Count; begin += kRowsPerBlock) {
        if (g_bStopCalcSession)
            return kCalcSessionStopped;
        const std::int64_t count = std::min(kRowsPerBlock, rows.Count - begin);
        operands.BeginBlock();
        for (int i = 0; i < channels; ++i)
            m_doc.CalcChannel(i).RequestOperands(operands, first + static_cast<double>(begin),
                                                 first + static_cast<double>(begin + count - 1));
        operands.ReadRequested();
        // The first row by the direct form, every later one by the sequential form from the row before.
        for (int i = 0; i < channels; ++i) {
            double* out = results.data() + i * kRowsPerBlock;
            m_doc.ComputeCalcChannelRun(i, operands, first, begin, count,
                                        begin == 0 ? 0 : out[kRowsPerBlock - 1], out);
        }
        // Rows read past a cut are not written, nor are the rows of their incomplete run. A block that
        // reaches past the end the .gv has now read past a cut even when no read met it: a read of the last
        // page of a file past its new end finds zeros there without a fault.
        const std::int64_t beforeCut = RowsBeforeCut(rows, begin, count);
        if (beforeCut < begin + count ? m_doc.CheckSessionFilesCut() : m_doc.SessionFilesCut()) {
            const CalcSessionResult taken = TakeRows(block, gv, ext, results, begin, beforeCut, rows);
            return taken == kCalcSessionDone ? kCalcSessionReadError : taken;
        }
        const CalcSessionResult taken = TakeRows(block, gv, ext, results, begin, begin + count, rows);
        if (taken != kCalcSessionDone)
            return taken;
    }
    return block.WriteRows(gv) ? kCalcSessionDone : kCalcSessionFileError;
}

CalcSessionResult CalcSessionRun::TakeRows(RowBlock& block, BufferedOutput& gv, BufferedOutput& ext,
                                           const std::vector<double>& results, std::int64_t begin,
                                           std::int64_t end, const RowRange& rows) {
    // The codes of the rows, channel by channel.
    std::int32_t* codes = block.Codes();
    const auto channels = static_cast<std::int64_t>(m_clipped.size());
    for (std::int64_t i = 0; i < channels; ++i) {
        const double* column = results.data() + i * kRowsPerBlock;
        bool clipped = false;
        for (std::int64_t r = 0; r < end - begin; ++r) {
            codes[r * channels + i] = SaturateToInt32(column[r]);
            clipped |= IsBeyondInt32(column[r]);
        }
        if (clipped)
            m_clipped[static_cast<std::size_t>(i)] = true;
    }
    // Then the rows a run of the .ext at a time, or up to the next step of the progress bar.
    for (std::int64_t done = begin; done < end;) {
        if (g_bStopCalcSession)
            return kCalcSessionStopped;
        const std::int64_t nextStep = (done / kRowsPerProgressStep + 1) * kRowsPerProgressStep;
        const std::int64_t taken = std::min({end, done + block.RowsLeftInRun(), nextStep});
        if (block.AddRows(done - begin, taken - begin) && !block.WriteRun(gv, ext))
            return kCalcSessionFileError;
        done = taken;
        if (done == nextStep)
            Send(UM_PROGRESS_POS,
                 static_cast<WPARAM>(done * static_cast<std::int64_t>(kCalcSessionProgressRange) /
                                     rows.Count));
    }
    return kCalcSessionDone;
}

std::int64_t CalcSessionRun::RowsBeforeCut(const RowRange& rows, std::int64_t begin,
                                           std::int64_t count) const {
    const std::int64_t end = m_source.SamplesLeft() - m_samplesAhead - rows.First;
    return std::clamp(end, begin, begin + count);
}

} // namespace

int WriteCalcSessionThread(std::unique_ptr<CalcSessionJob> job) {
    if (!job || !job->Dialog)
        return 0;
    CalcSessionResult result = kCalcSessionNoJob;
    if (!job->Path.empty() && job->Document) {
        try {
            result = CalcSessionRun(*job, *job->Document).Run();
        } catch (const std::bad_alloc&) {
            result = kCalcSessionNoMemory;
        }
    }
    job->Dialog->SendMessage(UM_CALC_SESSION_DONE, static_cast<WPARAM>(result), 0);
    return 0;
}
