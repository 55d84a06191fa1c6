#include "fwcard/DsPicMemRegion.h"

#include "fwcard/Exceptions.h"
#include "platform/core/FileFailureReason.h"
#include "platform/core/TextFormat.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <istream>
#include <streambuf>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace fwcard {

namespace {

constexpr std::size_t kCellBytes = 4;
constexpr std::uint8_t kEmptyCell[kCellBytes] = {0xFF, 0xFF, 0xFF, 0x00};

[[noreturn]] void ThrowNotInWindow(const char* name, std::int64_t windowBase, std::int64_t windowEnd,
                                   std::int64_t imageFirst, std::int64_t imageLast) {
    throw ENotInWindow(
        FormatText("Секция %s образа загрузки не совпадает с заданной областью памяти процессора"
                   "\n\rОбласть памяти: 0x%.6x-0x%.6x   Секция образа: 0x%.6x-0x%.6x",
                   name, static_cast<unsigned>(windowBase), static_cast<unsigned>(windowEnd),
                   static_cast<unsigned>(imageFirst), static_cast<unsigned>(imageLast)));
}

// The HEX file read through its descriptor, so that the reason of an open or a read that fails is the
// system's own: a read that fails is thrown, which leaves the stream bad, as the HEX reader expects.
class HexFileBuffer : public std::streambuf {
public:
    explicit HexFileBuffer(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), m_error(m_fd < 0 ? errno : 0) {}
    ~HexFileBuffer() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HexFileBuffer(const HexFileBuffer&) = delete;
    HexFileBuffer& operator=(const HexFileBuffer&) = delete;

    // The errno of the open or the read that failed; 0 while none has.
    int Error() const { return m_error; }

protected:
    int_type underflow() override {
        ssize_t got = 0;
        do
            got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        while (got < 0 && errno == EINTR);
        if (got < 0) {
            m_error = errno;
            throw std::system_error(m_error, std::generic_category());
        }
        if (got == 0)
            return traits_type::eof();
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + got);
        return traits_type::to_int_type(m_buffer[0]);
    }

private:
    int m_fd;
    int m_error;
    std::array<char, 65536> m_buffer{};
};

} // namespace

EConvertError HexWithoutDataError(const std::string& path) {
    return EConvertError(FormatText("Файл HEX «%s» не содержит данных", path.c_str()));
}

TdsPicMemRegion::TdsPicMemRegion(const DeviceRange& range, bool program)
    : m_program(program), m_base(range.Base), m_end(range.End), m_programSpaceEnd(range.End),
      m_cells(range.End < range.Base
                  ? 0
                  : static_cast<std::size_t>((std::int64_t{range.End} - range.Base) / 2 + 1) * kCellBytes) {
    Clear();
}

void TdsPicMemRegion::LoadFromHex(const std::string& path) {
    HexFileBuffer buffer(path);
    std::istream file(&buffer);
    // A file that opens and fails its first read (a folder, say) did not open either.
    if (buffer.Error() != 0 || (file.peek() == std::istream::traits_type::eof() && file.bad()))
        throw EFileStreamError(platform::WithFileFailureReason(
            FormatText("Не удаётся открыть файл «%s»", path.c_str()), buffer.Error()));

    Clear();
    m_lowest = INT_MAX;
    m_highest = -1;
    m_dataPastEnd.reset();
    std::int64_t upperAddress = 0;
    bool anyData = false;
    bool ended = false;
    HexRecord record;
    int line = 1;
    int lastRecordLine = 1;
    while (!ended && ReadHexRecord(file, record, line)) {
        lastRecordLine = line;
        if (record.Type == kHexEndOfFileRecord) {
            ended = true;
        } else if (record.Type == kHexExtendedLinearAddressRecord) {
            upperAddress = record.Data[0] << 8 | record.Data[1];
        } else if (record.Type == kHexDataRecord) {
            anyData = anyData || record.Count > 0;
            LoadDataRecord(record, upperAddress << 16 | record.Address);
        }
    }
    if (m_highest < 0)
        m_lowest = m_highest = m_base;
    if (!anyData)
        throw HexWithoutDataError(path);
    // The tool chain always closes an image with the end-of-file record; without it the file was cut short,
    // and the words after the cut would be missing from the firmware without a word said.
    if (!ended)
        throw HexLineError(lastRecordLine,
                           "файл обрывается после этой записи, записи конца файла (тип 01) в нём нет");
}

void TdsPicMemRegion::LoadDataRecord(const HexRecord& record, std::int64_t byteAddress) {
    // The reader admits data records at word starts only, so the record's first word is exactly half its
    // image byte address.
    const std::int64_t firstWord = byteAddress / 2;
    const std::int64_t endWord = firstWord + record.Count / 4 * 2;
    // Every group of 4 bytes is tested against the region, not only the record's first. Were the first group
    // to decide for the whole record, a record running past the region's end would count words as loaded
    // that no cell holds, so the image copied out would be shorter than the sizes the firmware record gives
    // for it; and a record that begins before the region would lose the words it holds inside.
    for (std::int64_t word = firstWord; word < endWord; word += 2) {
        const auto address = static_cast<int>(word);
        if (word >= m_base && word <= m_end) {
            const std::uint8_t* group = &record.Data[static_cast<std::size_t>(word - firstWord) * 2];
            SetLowWord(address, static_cast<std::uint16_t>(group[0] | group[1] << 8));
            SetHighWord(address, static_cast<std::uint16_t>(group[2] | group[3] << 8));
            m_lowest = std::min(m_lowest, address);
            m_highest = std::max(m_highest, address + 1);
        } else if (m_program && word > m_end && word <= m_programSpaceEnd) {
            m_dataPastEnd = m_dataPastEnd ? AddressSpan{std::min(m_dataPastEnd->First, address),
                                                        std::max(m_dataPastEnd->Last, address + 1)}
                                          : AddressSpan{address, address + 1};
        }
    }
}

void TdsPicMemRegion::Clear() {
    for (std::size_t offset = 0; offset < m_cells.size(); offset += kCellBytes)
        std::copy(std::begin(kEmptyCell), std::end(kEmptyCell),
                  m_cells.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::uint8_t* TdsPicMemRegion::CellAt(int address) {
    return const_cast<std::uint8_t*>(std::as_const(*this).CellAt(address));
}

const std::uint8_t* TdsPicMemRegion::CellAt(int address) const {
    if (address < m_base)
        return nullptr;
    const auto offset = static_cast<std::size_t>((std::int64_t{address} - m_base) / 2) * kCellBytes;
    return offset < m_cells.size() ? m_cells.data() + offset : nullptr;
}

std::uint8_t TdsPicMemRegion::ByteAt(int address) const {
    const std::uint8_t* cell = CellAt(address);
    return cell ? cell[(std::int64_t{address} - m_base) % 2] : 0;
}

std::uint16_t TdsPicMemRegion::WordAt(int address) const {
    const std::uint8_t* cell = CellAt(address);
    return cell ? static_cast<std::uint16_t>(cell[0] | cell[1] << 8) : 0;
}

void TdsPicMemRegion::SetLowWord(int address, std::uint16_t value) {
    if (std::uint8_t* cell = CellAt(address)) {
        cell[0] = static_cast<std::uint8_t>(value);
        cell[1] = static_cast<std::uint8_t>(value >> 8);
    }
}

void TdsPicMemRegion::SetHighWord(int address, std::uint16_t value) {
    if (std::uint8_t* cell = CellAt(address)) {
        cell[2] = static_cast<std::uint8_t>(value);
        cell[3] = static_cast<std::uint8_t>(value >> 8);
    }
}

void TdsPicMemRegion::SetAppBase(std::uint32_t address) {
    m_appBase = address;
}

void TdsPicMemRegion::SetAppEnd(std::uint32_t address) {
    m_appEnd = address;
}

void TdsPicMemRegion::SetProgramSpaceEnd(int address) {
    m_programSpaceEnd = address;
}

int TdsPicMemRegion::UsedUnits() const {
    return m_lowest < m_highest ? m_highest - m_lowest + 1 : 0;
}

int TdsPicMemRegion::ImageBytes() const {
    return m_program ? UsedUnits() / 2 * 3 : UsedUnits();
}

void TdsPicMemRegion::CheckWindow(const std::string& name) const {
    // Refused whatever the window, which the device list may set past the region's end: the words past it
    // have no cell, so the firmware record would go without them.
    if (m_dataPastEnd)
        ThrowNotInWindow(name.c_str(), m_base, m_end, m_dataPastEnd->First, m_dataPastEnd->Last);
    if (UsedUnits() == 0)
        return;
    // The window's ends are word addresses, so the image's end is compared by the address of its last word.
    const std::int64_t lastWord = m_highest & ~1;
    const auto inWindow = [this](std::int64_t address) {
        return m_appBase <= address && address <= m_appEnd;
    };
    if (!inWindow(m_lowest) || !inWindow(lastWord))
        ThrowNotInWindow(name.c_str(), m_appBase, m_appEnd, m_lowest, m_highest);
}

std::size_t TdsPicMemRegion::CopyImage(std::span<std::uint8_t> buffer, int first, int last) const {
    if (last < first)
        return 0;
    if (m_program) {
        const std::uint8_t* cell = CellAt(first);
        if (!cell)
            return 0;
        const std::size_t cellsLeft = static_cast<std::size_t>(m_cells.data() + m_cells.size() - cell);
        const std::size_t instructions = static_cast<std::size_t>(std::int64_t{last} - first) / 2 + 1;
        const std::size_t size = std::min({buffer.size(), instructions * kCellBytes, cellsLeft});
        std::copy_n(cell, size, buffer.begin());
        return size;
    }
    const std::size_t size =
        std::min(buffer.size(), static_cast<std::size_t>(std::int64_t{last} - first) + 1);
    for (std::size_t i = 0; i < size; ++i)
        buffer[i] = ByteAt(static_cast<int>(first + static_cast<std::int64_t>(i)));
    return size;
}

std::uint32_t TdsPicMemRegion::EntryAddress() const {
    if (!m_program || m_base != 0)
        return 0;
    return std::uint32_t{ByteAt(2)} << 16 | WordAt(0);
}

} // namespace fwcard
