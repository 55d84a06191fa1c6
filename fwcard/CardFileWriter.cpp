#include "fwcard/CardFileWriter.h"

#include "fwcard/Exceptions.h"
#include "platform/core/ExclusiveFile.h"
#include "platform/core/FileFailureReason.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fwcard {

namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;
constexpr std::uint64_t kPagesPerMegabyte = kMegabyte / kCardPageSize;
// The recorder computes byte offsets as 32-bit products, so the whole file must lie below 4 GiB.
constexpr std::uint64_t kFileBytesLimit = std::uint64_t{1} << 32;
static_assert((CardFileWriter::kLargestFileMegabytes + 1) * kMegabyte == kFileBytesLimit);
constexpr std::uint64_t kPagesPerSession = 4;
constexpr std::uint32_t kMostSessions = 1000;

// The pages of the file, header page included.
std::uint64_t FilePages(const CardFileRequest& request) {
    const std::uint64_t freeMegabytes = request.FreeBytes / kMegabyte;
    return request.FileMegabytes < freeMegabytes ? request.FileMegabytes * kMegabyte / kCardPageSize
                                                 : request.FreeBytes / kCardPageSize;
}

// The header page goes first, so a file that failed later would pass for a card file with pages missing
// behind it: it is removed. The card has just been formatted for it, so nothing of the user's goes.
[[noreturn]] void FailWriting(platform::WritableFile& file, const std::string& path) {
    // Removed while still locked, so that nobody takes it up half written.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    file.Close();
    throw EFileStreamError("Ошибка записи в файл " + path);
}

} // namespace

std::optional<std::uint32_t> SessionCapacityOfItem(int index) {
    static constexpr std::array<std::uint32_t, kSessionCountItems.size()> kCapacities = {50, 100, 500, 1000,
                                                                                         kMostSessions};
    if (index < 0 || static_cast<std::size_t>(index) >= kCapacities.size())
        return std::nullopt;
    return kCapacities[static_cast<std::size_t>(index)];
}

CardFileWriter::CardFileWriter(const CardFileRequest& request) {
    const std::uint64_t filePages = FilePages(request);
    if (filePages == 0)
        throw ErgdException("На диске нет места для файла ММС");
    if (filePages * kCardPageSize >= kFileBytesLimit)
        throw ErgdException("Файл ММС размером " + std::to_string(filePages * kCardPageSize) +
                            " байт слишком велик.\r\nРазмер файла должен быть меньше 4096 МБ");
    m_dataPages = filePages - 1;

    // An extended section larger than the whole file is refused before its pages are counted, so that no
    // size the user can ask for wraps round into one that seems to fit.
    const std::uint64_t sessionPages = kPagesPerSession * request.SessionCapacity;
    const bool fits = request.ExtMegabytes <= m_dataPages / kPagesPerMegabyte &&
                      sessionPages + request.ExtMegabytes * kPagesPerMegabyte < m_dataPages;
    if (!fits)
        throw ErgdException("Таблице сессий (" + std::to_string(sessionPages) +
                            " страниц) и секции EXTENDED (" + std::to_string(request.ExtMegabytes) +
                            " МБ) не хватает места в файле из " + std::to_string(m_dataPages) +
                            " страниц.\r\nУменьшите число сессий или размер секции EXTENDED");
    const std::uint64_t extPages = request.ExtMegabytes * kPagesPerMegabyte;

    // Every number is below the 2^23 pages of a 4 GiB file from here on.
    m_header.PageCount = static_cast<std::uint32_t>(m_dataPages);
    m_header.BatStart = 0;
    m_header.BatPages = 0;
    m_header.ShtStart = 0;
    m_header.ShtPages = static_cast<std::uint32_t>(sessionPages);
    m_header.ExtStart = m_header.ShtStart + m_header.ShtPages;
    m_header.ExtPages = static_cast<std::uint32_t>(extPages);
    m_header.DatStart = m_header.ExtStart + m_header.ExtPages;
    m_header.DatPages = static_cast<std::uint32_t>(m_dataPages - m_header.DatStart);
}

CardFileOutcome CardFileWriter::Write(const std::string& path, const std::atomic<bool>& stopRequested,
                                      const ProgressCallback& progress) const {
    platform::WritableFile file = platform::OpenForWriting(path, platform::WriteMode::Truncate);
    if (!file)
        throw EFileStreamError(
            platform::WithFileFailureReason("Не удалось создать файл " + path, file.Error()));
    const CardPage headerPage = EncodeCardHeader(m_header);
    if (!file.Write(headerPage.data(), headerPage.size()))
        FailWriting(file, path);
    if (progress)
        progress(0);

    const std::vector<std::uint8_t> zeroPages(kPagesPerStep * kCardPageSize);
    for (std::uint64_t written = 0; written < m_dataPages;) {
        if (stopRequested.load()) {
            file.Close();
            std::error_code error;
            if (!std::filesystem::remove(path, error))
                throw EFileStreamError("Не удалось удалить прерванный файл " + path);
            return CardFileOutcome::Stopped;
        }
        const std::uint64_t pages = std::min(kPagesPerStep, m_dataPages - written);
        if (!file.Write(zeroPages.data(), pages * kCardPageSize))
            FailWriting(file, path);
        written += pages;
        if (progress)
            progress(written);
    }
    // The form tells the user the card is ready: only once the card has taken every page, and a card that
    // failed to take them says so here alone.
    if (!file.Sync() || !file.Close())
        FailWriting(file, path);
    return CardFileOutcome::Completed;
}

} // namespace fwcard
