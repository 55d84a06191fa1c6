/*
 * Runs the card file writer on a worker thread. It lays out the header from the job's sizes and
 * drives WriteFreshCardFile with DialogLog, which turns each writer step into progress and status
 * messages. The writer's outcome is mapped to a FormatResult, which always ends the thread as one
 * UM_FORMAT_DONE.
 */
#include "card/CreateDataFile.h"

#include "card/format/FreshCardFileWriter.h"
#include "platform/core/MessageTarget.h"

// Starts at 0; any non-zero value makes StopRequested answer true.
std::atomic<int> g_bStopFormat{0};

namespace {

constexpr WPARAM kCreateFileRange = 100;

// Tells the dialog each step of the card file writer as a log line, preceded by the bar's position.
class DialogLog final : public FreshCardFileSteps {
public:
    explicit DialogLog(CMessageTarget* dialog) : m_dialog(dialog) {}

    void Creating() override {
        Send(UM_PROGRESS_RANGE, kCreateFileRange);
        Log(0, "Create File...");
    }
    void Created() override { Log(kCreateFileRange, "Ok"); }
    void WritingHeaderPage() override {
        Send(UM_PROGRESS_RANGE, kRgdPageSize);
        Log(0, "Create Header...");
    }
    void HeaderPageWritten() override { Log(kRgdPageSize, "Ok"); }
    void WritingZeroPages(std::uint64_t pages) override {
        Send(UM_PROGRESS_RANGE, pages);
        Log(0, "Create Section...");
    }
    void ZeroPagesWritten(std::uint64_t written) override { Send(UM_PROGRESS_POS, written); }
    // Polled by the writer between steps, so a stop takes effect at the next step, not mid-write.
    bool StopRequested() override { return g_bStopFormat != 0; }

    void Log(WPARAM position, const char* line) {
        // The position is sent before the text, so the bar already stands where the logged line
        // describes.
        Send(UM_PROGRESS_POS, position);
        // The lines are string literals with static storage, so the pointer passed in lParam stays
        // valid for the receiver.
        Send(UM_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(line));
    }
    void Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        m_dialog->SendMessage(message, wParam, lParam);
    }

private:
    CMessageTarget* m_dialog;
};

// The header counts its own page in PageCount; the data ring is what the dialog measured for it.
RgdHeader HeaderOf(const CreateDataFileJob& job) {
    RgdHeader header =
        LayOutRgdHeader(job.FileBytes, job.BatBytes,
                        static_cast<std::uint32_t>(job.ShtBytes / (kRgdSessionHeaderPages * kRgdPageSize)),
                        job.ExtBytes, RgdPageCount::WholeFile);
    // DatPages is overwritten with the dialog's measured ring, replacing whatever LayOutRgdHeader
    // derived, so the header describes the ring the dialog showed.
    header.DatPages = static_cast<std::uint32_t>(job.DatBytes / kRgdPageSize);
    return header;
}

FormatResult WriteDataFile(const CreateDataFileJob& job) {
    DialogLog log(job.Dialog);
    const FreshCardFileEnd end = WriteFreshCardFile(
        FreshCardFile{job.Path, HeaderOf(job), job.FileBytes, StoppedCardFile::KeptAsWritten}, log);
    switch (end.Outcome) {
    case FreshCardFileOutcome::Completed:
        log.Log(end.ZeroPagesWritten, "Ok");
        // After the final Ok, the bar is returned to 0.
        log.Send(UM_PROGRESS_POS, 0);
        return kFormatDone;
    case FreshCardFileOutcome::Stopped:
        log.Log(end.ZeroPagesWritten, "Abort...");
        return kFormatStopped;
    // A stop whose file was not deleted is reported as an error, like a file that was not created
    // or not written.
    case FreshCardFileOutcome::StoppedNotDeleted:
    case FreshCardFileOutcome::NotCreated:
    case FreshCardFileOutcome::NotWritten:
        break;
    }
    log.Log(end.ZeroPagesWritten, "Error...");
    return kFormatError;
}

} // namespace

int CreateDataFileThread(std::unique_ptr<CreateDataFileJob> job) {
    const FormatResult result = WriteDataFile(*job);
    // The result travels in lParam; the job, and with it the Dialog pointer, is freed only when
    // this function returns.
    job->Dialog->SendMessage(UM_FORMAT_DONE, 0, result);
    return 0;
}
