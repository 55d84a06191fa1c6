/*
 * Sizes and writes the card's data file. The constructor turns the request into a page count,
 * refuses a file that is empty, reaches the byte limit or leaves the data ring no page, and lays
 * out the header once. Write passes that header and the file size to the card format's fresh file
 * writer, with FormProgress relaying pages written and the stop flag. It then maps the writer's
 * outcome to Completed, Stopped or an exception. SessionCapacityOfItem maps the form's session box
 * index to a session count.
 */
#include "fwcard/CardFileWriter.h"

#include "card/format/FreshCardFileWriter.h"
#include "fwcard/Exceptions.h"
#include "platform/core/FileFailureReason.h"

namespace fwcard {

namespace {

constexpr std::uint64_t kPagesPerMegabyte = kCardMegabyte / kRgdPageSize;
constexpr std::uint32_t kMostSessions = 1000;

// The pages of the file, header page included.
std::uint64_t FilePages(const CardFileRequest& request) {
    // Whole free megabytes decide the case. Example: a request of 10 MB with 50.5 MB free takes 10
    // MB of pages. A request of 100 MB, or of exactly 50 MB, takes every free byte rounded down to
    // whole pages.
    const std::uint64_t freeMegabytes = request.FreeBytes / kCardMegabyte;
    return request.FileMegabytes < freeMegabytes ? request.FileMegabytes * kCardMegabyte / kRgdPageSize
                                                 : request.FreeBytes / kRgdPageSize;
}

// Hands the form the pages written and the user's stop request.
class FormProgress final : public FreshCardFileSteps {
public:
    FormProgress(const std::atomic<bool>& stopRequested, const CardFileWriter::ProgressCallback& progress)
        : m_stopRequested(stopRequested), m_progress(progress) {}

    // The header page is reported as zero pages written after it.
    void HeaderPageWritten() override { ZeroPagesWritten(0); }
    void ZeroPagesWritten(std::uint64_t written) override {
        if (m_progress)
            m_progress(written);
    }
    bool StopRequested() override { return m_stopRequested.load(); }

private:
    // Both are references, so a FormProgress must not outlive the flag and the callback; Write
    // keeps it on its own stack only.
    const std::atomic<bool>& m_stopRequested;
    const CardFileWriter::ProgressCallback& m_progress;
};

} // namespace

std::optional<std::uint32_t> SessionCapacityOfItem(int index) {
    // In the order of kSessionCountItems and sized by that list.
    static constexpr std::array<std::uint32_t, kSessionCountItems.size()> kCapacities = {50, 100, 500, 1000,
                                                                                         kMostSessions};
    // A negative index, as well as one past the list, gives nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= kCapacities.size())
        return std::nullopt;
    return kCapacities[static_cast<std::size_t>(index)];
}

CardFileWriter::CardFileWriter(const CardFileRequest& request) {
    const std::uint64_t filePages = FilePages(request);
    // No pages when less than a page is free, or when 0 MB is requested with at least a megabyte
    // free.
    if (filePages == 0)
        throw ErgdException("На диске нет места для файла ММС");
    if (filePages * kRgdPageSize >= kCardFileBytesLimit)
        throw ErgdException("Файл ММС размером " + std::to_string(filePages * kRgdPageSize) +
                            " байт слишком велик.\r\nРазмер файла должен быть меньше 4096 МБ");
    // The header page is not counted in the data pages.
    m_dataPages = filePages - 1;

    // An extended section larger than the whole file is refused before its pages are counted, so that no
    // size the user can ask for wraps round into one that seems to fit.
    const std::uint64_t sessionPages = kRgdSessionHeaderPages * request.SessionCapacity;
    // Checking the megabytes against the page quotient first keeps the product below it from
    // wrapping. The strict less-than leaves at least one page for the data ring.
    const bool fits = request.ExtMegabytes <= m_dataPages / kPagesPerMegabyte &&
                      sessionPages + request.ExtMegabytes * kPagesPerMegabyte < m_dataPages;
    if (!fits)
        throw ErgdException("Таблице сессий (" + std::to_string(sessionPages) +
                            " страниц) и секции EXTENDED (" + std::to_string(request.ExtMegabytes) +
                            " МБ) не хватает места в файле из " + std::to_string(m_dataPages) +
                            " страниц.\r\nУменьшите число сессий или размер секции EXTENDED");
    // Every number is below the 2^23 pages of a 4 GiB file from here on.
    m_header = LayOutRgdHeader(FileBytes(), 0, request.SessionCapacity, request.ExtMegabytes * kCardMegabyte,
                               RgdPageCount::AfterHeaderPage);
}

CardFileOutcome CardFileWriter::Write(const std::string& path, const std::atomic<bool>& stopRequested,
                                      const ProgressCallback& progress) const {
    FormProgress steps(stopRequested, progress);
    const FreshCardFileEnd end =
        WriteFreshCardFile(FreshCardFile{path, m_header, FileBytes(), StoppedCardFile::Deleted}, steps);
    // Only Completed falls through to the result; Stopped returns, and the other outcomes throw
    // with the path in the message.
    switch (end.Outcome) {
    case FreshCardFileOutcome::Completed:
        break;
    case FreshCardFileOutcome::Stopped:
        return CardFileOutcome::Stopped;
    case FreshCardFileOutcome::StoppedNotDeleted:
        throw EFileStreamError("Не удалось удалить прерванный файл " + path);
    case FreshCardFileOutcome::NotCreated:
        // The message gains the reason the writer recorded for the failed create.
        throw EFileStreamError(platform::WithFileFailureReason("Не удалось создать файл " + path, end.Error));
    case FreshCardFileOutcome::NotWritten:
        throw EFileStreamError("Ошибка записи в файл " + path);
    }
    return CardFileOutcome::Completed;
}

} // namespace fwcard
