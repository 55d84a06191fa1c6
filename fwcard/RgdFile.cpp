#include "fwcard/RgdFile.h"

#include "fwcard/Exceptions.h"
#include "platform/core/Cp1251.h"
#include "platform/core/FileFailureReason.h"
#include "platform/core/FileLock.h"
#include "platform/core/WriteFaults.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace fwcard {

namespace {

constexpr char kRecordTag[] = "KEL-QA 2.1";
static_assert(sizeof kRecordTag - 1 == sizeof RgdFirmwareHeader::Tag);

// The header checksum covers the sizes, checksums and addresses: bytes 40 to 75.
constexpr std::size_t kCheckedHeaderBegin = offsetof(RgdFirmwareHeader, FlashSize);
constexpr std::size_t kCheckedHeaderEnd = offsetof(RgdFirmwareHeader, HeaderChecksum);

constexpr int kFirstStampYear = 2000;
constexpr int kLastStampYear = kFirstStampYear + 255;

// Keys are drawn from 1 to 253: never 0, which reads as "not scrambled", and never 0xFF, a rotation seed
// that stays the same byte and would leave runs of equal bytes visible.
constexpr int kLowestKey = 1;
constexpr int kHighestKey = 253;

std::string InvalidFormatMessage(const std::string& fileName) {
    return "Указанный файл ММС (" + fileName + ")\n\rимеет неверный формат. Необходимо отформатировать ММС";
}

std::string BrokenChainMessage(const std::string& fileName, std::uint64_t page) {
    return "Цепочка записей секции EXTENDED в файле ММС (" + fileName + ")\n\rнарушена на странице " +
           std::to_string(page) + ". Необходимо отформатировать ММС";
}

bool IsRealDateTime(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    return date.ok() && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

std::chrono::year_month_day DateOf(const std::tm& time) {
    return {std::chrono::year{time.tm_year + 1900},
            std::chrono::month{static_cast<unsigned>(time.tm_mon + 1)},
            std::chrono::day{static_cast<unsigned>(time.tm_mday)}};
}

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string ListedDate(const std::tm& time) {
    return TwoDigits(time.tm_mday) + "/" + TwoDigits(time.tm_mon + 1) + "/" + TwoDigits(time.tm_year % 100) +
           " " + TwoDigits(time.tm_hour) + ":" + TwoDigits(time.tm_min) + ":" + TwoDigits(time.tm_sec);
}

// A date and time for an error message, whatever the numbers: dd.mm.yyyy hh:mm:ss.
std::string WrittenOutDateTime(int year, int month, int day, int hour, int minute, int second) {
    char text[96];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", day, month, year, hour, minute, second);
    return text;
}

ScrambleKeys DrawScrambleKeys() {
    std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> key(kLowestKey, kHighestKey);
    const auto keyA = static_cast<std::uint8_t>(key(generator));
    const auto keyB = static_cast<std::uint8_t>(key(generator));
    return {keyA, keyB};
}

// The name as the header holds it: 1251 text padded with blanks to 16 characters, cut to 16, then a NUL.
void StoreRecordName(char (&field)[kRecordNameChars + 1], const std::string& utf8) {
    std::string name = platform::Utf8ToCp1251(utf8);
    name.resize(kRecordNameChars, ' ');
    std::memcpy(field, name.data(), kRecordNameChars);
    field[kRecordNameChars] = '\0';
}

RgdFirmwareHeader HeaderOf(const RgdPage& page) {
    RgdFirmwareHeader header;
    std::memcpy(&header, page.data(), sizeof header);
    return header;
}

RgdPage PageOf(const RgdFirmwareHeader& header) {
    RgdPage page;
    std::memcpy(page.data(), &header, sizeof header);
    return page;
}

RgdRecordInfo InfoOf(const RgdFirmwareHeader& header, std::uint64_t page) {
    RgdRecordInfo info;
    info.Page = page;
    info.Type = header.Type;
    info.TypeName = RecordTypeName(header.Type);
    info.Id = header.Id;
    info.HClass = header.HClass;
    info.HRel = header.HRel;
    info.SVer = header.SVer;
    info.SRel = header.SRel;
    info.Name = platform::ReadCp1251Field(header.Name, sizeof header.Name, kRecordNameChars);
    DateStamp stamp;
    std::copy(std::begin(header.Date), std::end(header.Date), stamp.begin());
    info.Date = UnpackDateStamp(stamp);
    return info;
}

} // namespace

std::uint32_t RecordChecksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t checksum = 1;
    for (const std::uint8_t byte : bytes)
        checksum = Rotl32(checksum + byte);
    return checksum;
}

std::vector<std::uint8_t> ScrambleBytes(std::span<const std::uint8_t> source, ScrambleKeys keys) {
    std::vector<std::uint8_t> scrambled(source.size());
    std::uint8_t rotation = keys.B;
    for (std::size_t i = 0; i < source.size(); ++i) {
        rotation = Rotl8(rotation);
        scrambled[i] = static_cast<std::uint8_t>((source[i] ^ keys.A) + rotation);
    }
    return scrambled;
}

DateStamp PackDateStamp(const std::tm& time) {
    const int year = time.tm_year + 1900;
    if (year < kFirstStampYear || year > kLastStampYear ||
        !IsRealDateTime(year, static_cast<unsigned>(time.tm_mon + 1), static_cast<unsigned>(time.tm_mday),
                        time.tm_hour, time.tm_min, time.tm_sec))
        throw EConvertError(
            "Дата и время " +
            WrittenOutDateTime(year, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec) +
            " не могут быть записаны в заголовок прошивки");
    const std::chrono::weekday weekday{std::chrono::sys_days{DateOf(time)}};
    DateStamp stamp;
    stamp[0] = static_cast<std::uint8_t>(time.tm_sec);
    stamp[1] = static_cast<std::uint8_t>(time.tm_min);
    stamp[2] = static_cast<std::uint8_t>(time.tm_hour);
    stamp[3] = static_cast<std::uint8_t>(weekday.c_encoding() + 1); // 1 = Sunday
    stamp[4] = static_cast<std::uint8_t>(time.tm_mday);
    stamp[5] = static_cast<std::uint8_t>(time.tm_mon + 1);
    stamp[6] = static_cast<std::uint8_t>(year - kFirstStampYear);
    return stamp;
}

std::tm UnpackDateStamp(const DateStamp& stamp) {
    const int year = kFirstStampYear + stamp[6];
    if (!IsRealDateTime(year, stamp[5], stamp[4], stamp[2], stamp[1], stamp[0]))
        throw EConvertError("Неверная дата записи прошивки: " +
                            WrittenOutDateTime(year, stamp[5], stamp[4], stamp[2], stamp[1], stamp[0]));
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = stamp[5] - 1;
    time.tm_mday = stamp[4];
    time.tm_hour = stamp[2];
    time.tm_min = stamp[1];
    time.tm_sec = stamp[0];
    const std::chrono::year_month_day date = DateOf(time);
    const std::chrono::sys_days day{date};
    time.tm_wday = static_cast<int>(std::chrono::weekday{day}.c_encoding());
    time.tm_yday = static_cast<int>((day - std::chrono::sys_days{date.year() / 1 / 1}).count());
    time.tm_isdst = -1;
    return time;
}

std::string_view RecordTypeName(std::uint16_t type) {
    static constexpr std::string_view kNames[] = {"Not correct", "Firmware dsPIC30Fxxxx", "Firmware for AVR"};
    constexpr std::uint16_t kProfileType = 20;
    if (type < std::size(kNames))
        return kNames[type];
    if (type < kProfileType)
        return "NA";
    if (type == kProfileType)
        return "sDIX Profile";
    return {};
}

TRgdFile::Descriptor::~Descriptor() {
    // Every record written was synced before it was reported, and a failed sync was reported itself; closing
    // loses nothing.
    ::close(m_fd);
}

TRgdFile::TRgdFile(std::string fileName) : m_fileName(std::move(fileName)), m_file(OpenLocked(m_fileName)) {
    RgdPage page;
    if (!ReadPage(0, page) || !HasRgdHeaderMarks(page))
        throw EInvalidFormat(InvalidFormatMessage(m_fileName));
    m_header = DecodeRgdHeaderFields(page);
    // A file cut short (a format that did not end, a copy that broke off) still has a good header page; the
    // records written behind it would run past its end, where the recorder finds no firmware and the next
    // listing finds a broken chain.
    if (FileBytes() < RgdLaidOutPages(m_header) * kRgdPageSize)
        throw EInvalidFormat(InvalidFormatMessage(m_fileName));
    Reindex();
}

TRgdFile::~TRgdFile() = default;

int TRgdFile::OpenLocked(const std::string& fileName) {
    const auto refuse = [&fileName](int error) {
        return EFileStreamError(platform::WithFileFailureReason(
            "Не удалось открыть файл " + fileName + " для чтения и записи", error));
    };
    const int fd = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throw refuse(errno);
    // An exclusive flock keeps out every other writer (they all take one before writing) but not readers,
    // which do not lock.
    const platform::LockAttempt lock = platform::LockExclusive(fd);
    if (lock.Outcome == platform::LockOutcome::Taken)
        return fd;
    ::close(fd);
    throw refuse(lock.Outcome == platform::LockOutcome::Busy ? EWOULDBLOCK : lock.Error);
}

std::uint64_t TRgdFile::FileBytes() const {
    // Every read and write names its own offset, so the descriptor's position is free to measure with.
    const off_t end = ::lseek(m_file.Get(), 0, SEEK_END);
    if (end < 0)
        throw EFileStreamError("Ошибка чтения файла " + m_fileName);
    return static_cast<std::uint64_t>(end);
}

bool TRgdFile::ReadPage(std::uint64_t absolutePage, RgdPage& into) const {
    std::size_t got = 0;
    while (got < into.size()) {
        const auto offset = static_cast<off_t>(absolutePage * kRgdPageSize + got);
        const ssize_t read = ::pread(m_file.Get(), into.data() + got, into.size() - got, offset);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            throw EFileStreamError("Ошибка чтения файла " + m_fileName);
        if (read == 0)
            return false;
        got += static_cast<std::size_t>(read);
    }
    return true;
}

std::optional<std::uint64_t> TRgdFile::WalkChain(std::vector<RgdRecordInfo>* index) const {
    // Computed in 64 bits: a page count read from the card may be anything, and 32-bit sums of it could wrap
    // back onto an earlier record and walk in a circle.
    const std::uint64_t extEnd = std::uint64_t{m_header.ExtStart} + m_header.ExtPages + 1;
    std::uint64_t page = std::uint64_t{m_header.ExtStart} + 1;
    while (page < extEnd) {
        RgdPage bytes;
        if (!ReadPage(page, bytes))
            throw EInvalidFormat(BrokenChainMessage(m_fileName, page));
        const RgdFirmwareHeader header = HeaderOf(bytes);
        if (header.Magic != kFirmwareRecordMagic)
            return page;
        // A record takes at least its header page and never reaches past the last page of EXT.
        if (header.Pages == 0 || header.Pages > extEnd - page)
            throw EInvalidFormat(BrokenChainMessage(m_fileName, page));
        if (index)
            index->push_back(InfoOf(header, page));
        page += std::uint64_t{header.Pages} + 1;
    }
    return std::nullopt;
}

void TRgdFile::Reindex() {
    // Emptied first, so that a broken chain leaves no entries behind from before.
    m_index.clear();
    std::vector<RgdRecordInfo> index;
    WalkChain(&index);
    m_index = std::move(index);
}

RgdRecordInfo TRgdFile::GetEntry(std::size_t index) const {
    return m_index.at(index);
}

std::uint16_t TRgdFile::MaxId(std::uint16_t type) const {
    std::uint16_t highest = 0;
    for (const RgdRecordInfo& info : m_index)
        if (info.Type == type)
            highest = std::max(highest, info.Id);
    return highest;
}

std::optional<std::uint32_t> TRgdFile::FindFree() const {
    const std::optional<std::uint64_t> end = WalkChain(nullptr);
    if (!end)
        return std::nullopt;
    return static_cast<std::uint32_t>(*end - m_header.ExtStart - 1);
}

std::uint64_t TRgdFile::GetFreeBytes() const {
    const std::optional<std::uint32_t> free = FindFree();
    return free ? (std::uint64_t{m_header.ExtPages} - *free) * kRgdPageSize : 0;
}

void TRgdFile::WriteFirmware(const FirmwareUpdate& update) {
    const std::uint64_t needed = kRgdPageSize + RoundUp(update.Flash.size(), kRgdPageSize) +
                                 RoundUp(update.Eeprom.size(), kRgdPageSize) +
                                 RoundUp(update.Config.size(), kRgdPageSize);
    const std::uint64_t freeBytes = GetFreeBytes();
    if (freeBytes < needed)
        throw EOutOfSpace("Недостаточно места для записи\r\nТребуется " + std::to_string(needed) +
                          ". Свободно " + std::to_string(freeBytes));

    const ScrambleKeys keys = update.Scramble ? DrawScrambleKeys() : ScrambleKeys{};
    RgdFirmwareHeader header{};
    header.Magic = kFirmwareRecordMagic;
    header.Pages = static_cast<std::uint32_t>(needed / kRgdPageSize);
    header.Type = kDsPicFirmwareType;
    header.Id = static_cast<std::uint16_t>(MaxId(kDsPicFirmwareType) + 1);
    StoreRecordName(header.Name, update.Name);
    const DateStamp stamp = PackDateStamp(update.Date);
    std::copy(stamp.begin(), stamp.end(), header.Date);
    header.HClass = update.Identity.HClass;
    header.HRel = update.Identity.HRel;
    header.SVer = update.Identity.SVer;
    header.SRel = update.Identity.SRel;
    header.FlashSize = static_cast<std::uint32_t>(update.Flash.size());
    header.FlashChecksum = RecordChecksum(update.Flash);
    header.FlashStart = update.FlashStart;
    header.Entry = update.Entry;
    header.EepromSize = static_cast<std::uint32_t>(update.Eeprom.size());
    header.EepromChecksum = RecordChecksum(update.Eeprom);
    header.EepromStart = update.EepromStart;
    header.ConfigSize = static_cast<std::uint32_t>(update.Config.size());
    header.ConfigChecksum = RecordChecksum(update.Config);
    const RgdPage checkedPage = PageOf(header);
    header.HeaderChecksum = RecordChecksum(
        std::span(checkedPage).subspan(kCheckedHeaderBegin, kCheckedHeaderEnd - kCheckedHeaderBegin));
    header.KeyA = keys.A;
    header.KeyB = keys.B;
    std::memcpy(header.Tag, kRecordTag, sizeof header.Tag);

    // The free bytes were found, so the chain ends inside EXT.
    const std::uint64_t page = std::uint64_t{m_header.ExtStart} + *FindFree() + 1;
    // The images go first and the header last, so that a write that fails part way leaves no record in the
    // chain that points at missing images.
    std::uint64_t offset = (page + 1) * kRgdPageSize;
    offset = WritePadded(ScrambleBytes(update.Flash, keys), offset);
    offset = WritePadded(ScrambleBytes(update.Eeprom, keys), offset);
    WritePadded(ScrambleBytes(update.Config, keys), offset);
    WriteAt(PageOf(header), page * kRgdPageSize);
    SyncWritten();
    Reindex();
}

void TRgdFile::SyncWritten() {
    // The record is on the card only once the card has taken it: a card that fails to take it says so here
    // and nowhere else.
    if (::fsync(m_file.Get()) != 0 || platform::SyncFailsNow())
        throw EFileStreamError("Ошибка записи в файл " + m_fileName);
}

void TRgdFile::WriteAt(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        const ssize_t written =
            ::pwrite(m_file.Get(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw EFileStreamError("Ошибка записи в файл " + m_fileName);
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
}

std::uint64_t TRgdFile::WritePadded(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    static constexpr RgdPage kZeroPage{};
    WriteAt(bytes, offset);
    const std::size_t padding = RoundUp(bytes.size(), kRgdPageSize) - bytes.size();
    WriteAt(std::span(kZeroPage).first(padding), offset + bytes.size());
    return offset + bytes.size() + padding;
}

std::vector<ListingRow> TRgdFile::ListingRows() {
    Reindex();
    std::vector<ListingRow> rows;
    rows.reserve(m_index.size() + 1);
    rows.push_back({"N", "Тип", "Имя", "ID", "Дата", "HCLASS", "HREL", "SVER", "SREL"});
    for (std::size_t i = 0; i < m_index.size(); ++i) {
        const RgdRecordInfo& info = m_index[i];
        rows.push_back({std::to_string(i + 1), std::to_string(info.Type) + " - " + info.TypeName, info.Name,
                        std::to_string(info.Id), ListedDate(info.Date), std::to_string(info.HClass),
                        std::to_string(info.HRel), std::to_string(info.SVer), std::to_string(info.SRel)});
    }
    return rows;
}

} // namespace fwcard
