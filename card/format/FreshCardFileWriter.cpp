#include "card/format/FreshCardFileWriter.h"

#include "platform/core/ExclusiveFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

class FreshCardFileWriting {
public:
    FreshCardFileWriting(const FreshCardFile& file, FreshCardFileSteps& steps)
        : m_file(file), m_steps(steps) {}

    FreshCardFileEnd Run();

private:
    FreshCardFileEnd Stop();
    // The header page goes first, so a file that failed later would pass for a card file with pages missing
    // behind it: it is removed. The card has just been formatted for it, so nothing of the user's goes.
    FreshCardFileEnd FailWriting();

    const FreshCardFile& m_file;
    FreshCardFileSteps& m_steps;
    platform::WritableFile m_output;
    std::uint64_t m_written = 0;
};

FreshCardFileEnd FreshCardFileWriting::Run() {
    m_steps.Creating();
    m_output = platform::OpenForWriting(m_file.Path, platform::WriteMode::Truncate);
    if (!m_output)
        return {FreshCardFileOutcome::NotCreated, 0, m_output.Error()};
    m_steps.Created();

    m_steps.WritingHeaderPage();
    const RgdPage headerPage = EncodeRgdHeader(m_file.Header);
    if (!m_output.Write(headerPage.data(), headerPage.size()))
        return FailWriting();
    m_steps.HeaderPageWritten();

    // Written in steps, so that a step costs one system call and the caller hears of the file once a step.
    const std::uint64_t pages =
        m_file.FileBytes > kRgdPageSize ? (m_file.FileBytes - kRgdPageSize) / kRgdPageSize : 0;
    m_steps.WritingZeroPages(pages);
    const std::vector<std::uint8_t> zeroPages(kFreshCardFilePagesPerStep * kRgdPageSize);
    while (m_written < pages) {
        if (m_steps.StopRequested())
            return Stop();
        const std::uint64_t step = std::min(kFreshCardFilePagesPerStep, pages - m_written);
        if (!m_output.Write(zeroPages.data(), step * kRgdPageSize))
            return FailWriting();
        m_written += step;
        m_steps.ZeroPagesWritten(m_written);
    }
    // The caller tells the user the card is ready: only once the card has taken every page, and a card that
    // failed to take them says so here alone.
    if (!m_output.Sync() || !m_output.Close())
        return FailWriting();
    return {FreshCardFileOutcome::Completed, m_written};
}

FreshCardFileEnd FreshCardFileWriting::Stop() {
    m_output.Close();
    if (m_file.AfterStop == StoppedCardFile::KeptAsWritten)
        return {FreshCardFileOutcome::Stopped, m_written};
    std::error_code error;
    if (!std::filesystem::remove(m_file.Path, error))
        return {FreshCardFileOutcome::StoppedNotDeleted, m_written};
    return {FreshCardFileOutcome::Stopped, m_written};
}

FreshCardFileEnd FreshCardFileWriting::FailWriting() {
    // Removed while still locked, so that nobody takes it up half written.
    std::error_code ignored;
    std::filesystem::remove(m_file.Path, ignored);
    m_output.Close();
    return {FreshCardFileOutcome::NotWritten, m_written};
}

} // namespace

FreshCardFileEnd WriteFreshCardFile(const FreshCardFile& file, FreshCardFileSteps& steps) {
    return FreshCardFileWriting(file, steps).Run();
}
