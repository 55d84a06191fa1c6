#include "card/CreateDataFile.h"

#include "card/RgdHeader.h"
#include "platform/core/ExclusiveFile.h"
#include "platform/core/MessageTarget.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

std::atomic<int> g_bStopFormat{0};

namespace {

constexpr WPARAM kCreateFileRange = 100;

class DataFileWriting {
public:
    explicit DataFileWriting(const CreateDataFileJob& job) : m_job(job) {}

    FormatResult Run();

private:
    FormatResult CreateFile();
    FormatResult WriteHeader();
    FormatResult WriteZeroPages();
    RgdHeader Header() const;

    FormatResult Fail(WPARAM position) {
        Log(position, "Error...");
        return kFormatError;
    }
    // The header page goes first, so a file that failed later would pass for a card file with pages missing
    // behind it: it is removed. The card has just been formatted for it, so nothing of the user's goes.
    FormatResult FailWriting(WPARAM position) {
        // Removed while still locked, so that nobody takes it up half written.
        std::error_code ignored;
        std::filesystem::remove(m_job.Path, ignored);
        m_file.Close();
        return Fail(position);
    }
    void Log(WPARAM position, const char* line) {
        Send(UM_PROGRESS_POS, position);
        Send(UM_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(line));
    }
    void Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        m_job.Dialog->SendMessage(message, wParam, lParam);
    }

    const CreateDataFileJob& m_job;
    platform::WritableFile m_file;
};

FormatResult DataFileWriting::Run() {
    for (FormatResult (DataFileWriting::*step)() :
         {&DataFileWriting::CreateFile, &DataFileWriting::WriteHeader, &DataFileWriting::WriteZeroPages}) {
        if (const FormatResult result = (this->*step)(); result != kFormatDone)
            return result;
    }
    return kFormatDone;
}

FormatResult DataFileWriting::CreateFile() {
    Send(UM_PROGRESS_RANGE, kCreateFileRange);
    Log(0, "Create File...");
    m_file = platform::OpenForWriting(m_job.Path, platform::WriteMode::Truncate);
    if (!m_file)
        return Fail(0);
    Log(kCreateFileRange, "Ok");
    return kFormatDone;
}

// The header counts its own page in PageCount; the data ring is what the dialog measured for it.
RgdHeader DataFileWriting::Header() const {
    RgdHeader header = LayOutRgdHeader(
        m_job.FileBytes, m_job.BatBytes,
        static_cast<std::uint32_t>(m_job.ShtBytes / (kRgdSessionHeaderPages * kRgdPageSize)), m_job.ExtBytes);
    header.DatPages = static_cast<std::uint32_t>(m_job.DatBytes / kRgdPageSize);
    return header;
}

FormatResult DataFileWriting::WriteHeader() {
    Send(UM_PROGRESS_RANGE, kRgdPageSize);
    Log(0, "Create Header...");
    const RgdPage page = EncodeRgdHeader(Header());
    if (!m_file.Write(page.data(), page.size()))
        return FailWriting(0);
    Log(kRgdPageSize, "Ok");
    return kFormatDone;
}

// Writes the pages in steps, so that a step costs one system call, and moves the bar once a step.
FormatResult DataFileWriting::WriteZeroPages() {
    const std::uint64_t pages =
        m_job.FileBytes > kRgdPageSize ? (m_job.FileBytes - kRgdPageSize) / kRgdPageSize : 0;
    Send(UM_PROGRESS_RANGE, pages);
    Log(0, "Create Section...");
    const std::vector<std::uint8_t> zeros(kFormatPagesPerStep * kRgdPageSize, 0);
    std::uint64_t written = 0;
    while (written < pages) {
        if (g_bStopFormat) {
            Log(written, "Abort...");
            return kFormatStopped;
        }
        const std::uint64_t step = std::min(kFormatPagesPerStep, pages - written);
        if (!m_file.Write(zeros.data(), step * kRgdPageSize))
            return FailWriting(written);
        written += step;
        Send(UM_PROGRESS_POS, written);
    }
    // The dialog tells the user the card is ready: only once the card has taken every page, and a card that
    // failed to take them says so here alone.
    if (!m_file.Sync() || !m_file.Close())
        return FailWriting(written);
    Log(pages, "Ok");
    Send(UM_PROGRESS_POS, 0);
    return kFormatDone;
}

} // namespace

int CreateDataFileThread(std::unique_ptr<CreateDataFileJob> job) {
    const FormatResult result = DataFileWriting(*job).Run();
    job->Dialog->SendMessage(UM_FORMAT_DONE, 0, result);
    return 0;
}
