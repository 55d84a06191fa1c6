#include "session/export/TextExportThread.h"

#include "platform/core/MessageTarget.h"
#include "platform/core/ShellServices.h"
#include "platform/core/StagedFile.h"
#include "platform/core/TextFormat.h"
#include "session/document/TavikDoc.h"
#include "session/export/TextExportLine.h"
#include "session/output/BufferedOutput.h"
#include "session/samples/SampleIndex.h"
#include "session/samples/SessionData.h"
#include "session/settings/ProgramGlobals.h"

#include <array>
#include <filesystem>
#include <vector>

std::atomic<int> g_bStopTextExport{0};

namespace {

constexpr std::int64_t kLinesPerProgressStep = 1000;
// Bytes reckoned per analog channel and sample of the whole session when the free space is judged, with a
// margin of half as much again on top.
constexpr double kBytesPerChannelSample = 8;
constexpr double kSpaceMargin = 1.5;

class TextExportRun {
public:
    explicit TextExportRun(const TextExportJob& job) : m_job(job), m_session(*job.Session) {}

    TextExportResult Run();

private:
    // True to go on: the disk seems to have room, or the user goes on anyway.
    bool HasRoomOrGoesOn();
    bool MayOverwrite();
    // Opens file once the first line is read.
    TextExportResult WriteLines(BufferedOutput& file, double first, double last);
    // Closes the table a run with that result wrote and puts it in place as the result allows; what the run
    // ends with.
    TextExportResult KeepTable(BufferedOutput& file, TextExportResult result);
    // The bar back at 0 and the status line emptied, as every run that set them ends.
    void ClearProgress() {
        Send(UM_PROGRESS_POS, 0);
        Send(UM_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(""));
    }
    void Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        m_job.Dialog->SendMessage(message, wParam, lParam);
    }

    const TextExportJob& m_job;
    const CSessionData& m_session;
};

TextExportResult TextExportRun::Run() {
    const bool fragment = m_job.Fragment != 0;
    const double first = fragment ? m_session.GetViewStart() : 0;
    const double last =
        fragment ? m_session.GetViewEnd() : static_cast<double>(m_session.GetSampleCount() - 1);
    // Decided before the user is asked anything and before the file is touched: a range without a line
    // leaves an existing file as it was and makes no new one.
    if (!(last > first))
        return kTextExportNoLines;
    if (!HasRoomOrGoesOn() || !MayOverwrite())
        return kTextExportStopped;
    Send(UM_PROGRESS_RANGE, kTextExportProgressRange);
    const std::string status = FormatText("Write %s", m_job.Path.c_str());
    Send(UM_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(status.c_str()));
    BufferedOutput file;
    TextExportResult result = WriteLines(file, first, last);
    if (file)
        result = KeepTable(file, result);
    ClearProgress();
    return result;
}

// A write that failed leaves the folder as it was. A stop keeps the lines written, as a finished run does,
// and a cut that the reads met keeps those read before it. A cut that no read met, found only now by the
// files' sizes, may lie under any of the lines: nothing is kept, and the run ends with the read error. A
// finished or stopped run whose table cannot be closed or put in place has lost its lines: it ends with the
// file error.
TextExportResult TextExportRun::KeepTable(BufferedOutput& file, TextExportResult result) {
    if (result == kTextExportFileError)
        return result;
    const bool closed = file.Close();
    if (result != kTextExportReadError && m_job.Document && m_job.Document->CheckSessionFilesCut())
        return kTextExportReadError;
    const bool placed = closed && file.File().Place();
    return placed || result == kTextExportReadError ? result : kTextExportFileError;
}

bool TextExportRun::HasRoomOrGoesOn() {
    const std::optional<std::uint64_t> freeBytes =
        m_job.FreeSpace ? m_job.FreeSpace(OutputFolderOf(m_job.Path)) : std::nullopt;
    // Reckoned on the whole session even for a fragment.
    const double needed = kBytesPerChannelSample * m_session.GetAnalogChannelCount() *
                          static_cast<double>(m_session.GetSampleCount()) * kSpaceMargin;
    if (!freeBytes || needed <= static_cast<double>(*freeBytes))
        return true;
    return platform::Shell().MessageBox("Недостаточно места на диске. Прервать преобразование?",
                                        kProgramTitle, MB_YESNO | MB_ICONQUESTION) != IDYES;
}

bool TextExportRun::MayOverwrite() {
    std::error_code error;
    if (!std::filesystem::exists(m_job.Path, error))
        return true;
    return platform::Shell().MessageBox(
               FormatText("Файл %s уже существует. Перезаписать его?", m_job.Path.c_str()), kProgramTitle,
               MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Every sample from first to last, both included; line i is the sample trunc(first + i), stamped with that
// sample's own time.
TextExportResult TextExportRun::WriteLines(BufferedOutput& file, double first, double last) {
    std::vector<int> channels;
    for (int number = 0; number < m_session.GetAnalogChannelCount(); ++number)
        if (m_session.GetChannelVisible(number))
            channels.push_back(number);
    TextExportLine line(m_session.GetStartTime(), m_session.GetSamplePeriod());
    // The line of sample x at out, its line feed included; its length.
    const auto putLine = [&](char* out, double x) {
        char* end = out + line.PutTime(SampleIndexOf(x), out);
        for (const int number : channels)
            end += TextExportLine::PutValue(m_session.GetChannelValue(number, x), end);
        *end++ = '\n';
        return static_cast<std::size_t>(end - out);
    };
    // A line read past a cut is not written.
    const auto readPastCut = [this] { return m_job.Document && m_job.Document->SessionFilesCut(); };
    const double span = last - first;
    for (std::int64_t i = 0; first + static_cast<double>(i) <= last; ++i) {
        // The bar first: a stop pressed while it shows i lines written leaves exactly those.
        if (i % kLinesPerProgressStep == 0)
            Send(UM_PROGRESS_POS, static_cast<WPARAM>(static_cast<double>(i) *
                                                      static_cast<double>(kTextExportProgressRange) / span));
        if (g_bStopTextExport.exchange(0) != 0)
            return kTextExportStopped;
        const double x = first + static_cast<double>(i);
        // The file is started only once the first line has been read whole: a run that ends before it (a stop
        // pressed while the user was asked about the file, a range that starts past a cut) makes no file.
        // Starting refuses the open session's own files, which the views read while the export runs, and
        // leaves them as they were.
        if (!file) {
            std::array<char, TextExportLine::kMaxLineBytes> firstLine{};
            const std::size_t length = putLine(firstLine.data(), x);
            if (readPastCut())
                return kTextExportReadError;
            file = BufferedOutput(platform::StagedFile::Open(m_job.Path));
            if (!file || !file.Write(firstLine.data(), length))
                return kTextExportFileError;
            continue;
        }
        auto* start = reinterpret_cast<char*>(file.Room(TextExportLine::kMaxLineBytes));
        if (!start)
            return kTextExportFileError;
        const std::size_t length = putLine(start, x);
        if (readPastCut())
            return kTextExportReadError;
        file.Commit(length);
    }
    return kTextExportDone;
}

} // namespace

int ExportTextThread(std::unique_ptr<TextExportJob> job) {
    if (!job || !job->Dialog)
        return 0;
    TextExportResult result = kTextExportNothing;
    if (job->Session && !job->Path.empty())
        result = TextExportRun(*job).Run();
    job->Dialog->SendMessage(UM_EXPORT_DONE, static_cast<WPARAM>(result), 0);
    return 0;
}
