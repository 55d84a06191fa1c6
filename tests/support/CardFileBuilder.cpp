/*
 * Builds test card files as a list of byte pieces recorded in call order, each at an absolute
 * offset. Write creates or empties the file, sizes it to the header's full length so unwritten
 * pages read as zero, writes the pieces in order, and optionally cuts the file afterwards. A later
 * piece therefore overwrites any earlier one it overlaps. ValidRgdSessionHeader and PackRgdSamples
 * supply session entries and block payloads to feed the builder.
 */
#include "tests/support/CardFileBuilder.h"

#include "card/RgdSamples.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

namespace {

// Owns one descriptor that creates or empties the file for writing and closes it on destruction,
// so a throw from Resize or WriteAt still releases it.
class FileDescriptor {
public:
    explicit FileDescriptor(const std::string& path)
        : m_fd(::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644)) {
        if (m_fd < 0)
            throw std::runtime_error("cannot create " + path);
    }
    ~FileDescriptor() { ::close(m_fd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    // ftruncate both grows the file, filling new bytes with zeros, and shrinks it.
    void Resize(std::uint64_t size) const {
        if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0)
            throw std::runtime_error("cannot size a card fixture");
    }
    void WriteAt(std::uint64_t offset, const std::vector<std::uint8_t>& bytes) const {
        // pwrite leaves the file offset unchanged, so pieces can go anywhere in any order; a short
        // write is treated as a failure, like an error.
        const auto written = ::pwrite(m_fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("cannot write a card fixture");
    }

private:
    int m_fd;
};

} // namespace

RgdSessionHeader ValidRgdSessionHeader() {
    RgdSessionHeader header;
    header.SessionId = 5;
    header.DeviceId = 9;
    header.Year = 11;
    header.Month = 3;
    header.Day = 14;
    header.Hour = 10;
    header.Minute = 20;
    header.Second = 30;
    header.PeriodPs = 1'000'000'000;
    header.AnalogCount = 2;
    header.DigitalCount = 3;
    header.Analog[0] = {7, -1, 1000, 500, -1000, 16};
    header.Analog[1] = {8, 2, 300, 220, 0, -12};
    header.AnalogNames = {"Ток фазы A", "U"};
    header.DigitalNames = {"Пуск", "Стоп", "Авария"};
    return header;
}

std::vector<std::uint8_t> PackRgdSamples(const RgdSessionHeader& header,
                                         const std::vector<RgdSampleValues>& samples) {
    const RgdSampleLayout layout(header);
    // The count is checked against the header's layout before any packing, so an oversized list
    // yields no partial payload.
    if (samples.size() > static_cast<std::size_t>(layout.SamplesPerBlock()))
        throw std::invalid_argument("more samples than a block holds");
    std::vector<std::uint8_t> payload;
    for (const RgdSampleValues& sample : samples) {
        if (sample.Codes.size() != std::size_t{header.AnalogCount})
            throw std::invalid_argument("a sample needs a code per analog channel");
        for (int j = 0; j < header.AnalogCount; ++j) {
            const int bytes = RgdContainerBytes(header.Analog[j].Width);
            // Codes are left-aligned in their container: with a 2-byte container for width -12,
            // padding is 4, so code 0x0ABC becomes 0xABC0 and is pushed low byte first as C0 AB.
            // The sign bits of a negative code above the container are never emitted.
            const int padding = 8 * bytes - std::abs(header.Analog[j].Width);
            const std::uint32_t container = static_cast<std::uint32_t>(sample.Codes[j]) << padding;
            for (int b = 0; b < bytes; ++b)
                payload.push_back(static_cast<std::uint8_t>(container >> (8 * b)));
        }
        // One byte per 8 digital channels, rounded up (3 channels give 1 byte, 9 give 2), low bits
        // first.
        for (int b = 0; b < (header.DigitalCount + 7) / 8; ++b)
            payload.push_back(static_cast<std::uint8_t>(sample.Bits >> (8 * b)));
    }
    return payload;
}

CardFileBuilder::CardFileBuilder(const RgdHeader& header)
    : CardFileBuilder(header, EncodeRgdHeader(header)) {}

CardFileBuilder::CardFileBuilder(const RgdHeader& header, const RgdPage& headerPage) : m_header(header) {
    // The header page is the first piece, so any later piece at offset 0, such as a patch,
    // overwrites it.
    m_pieces.push_back({0, {headerPage.begin(), headerPage.end()}});
}

CardFileBuilder CardFileBuilder::Formatted(std::uint64_t fileBytes, std::uint32_t sessionCapacity) {
    return CardFileBuilder(LayOutRgdHeader(fileBytes, 0, sessionCapacity, 0, RgdPageCount::WholeFile));
}

std::uint64_t CardFileBuilder::FileBytes() const {
    // The file ends after the header page, the DatStart pages before the ring and the ring's
    // DatPages pages: 8000 + 1 + 12574911 pages end the test's card at exactly 6 GiB.
    return RgdPageOffset(std::uint64_t{m_header.DatStart} + 1 + m_header.DatPages);
}

CardFileBuilder& CardFileBuilder::SessionHeader(std::uint32_t entry, const RgdSessionHeader& header) {
    m_pieces.push_back({RgdSessionHeaderOffset(m_header, entry), EncodeRgdSessionHeader(header)});
    return *this;
}

CardFileBuilder& CardFileBuilder::Block(std::uint64_t ringIndex, const RgdBlockStamp& stamp,
                                        const std::vector<std::uint8_t>& payload) {
    if (payload.size() > kRgdBlockPayloadSize)
        throw std::invalid_argument("a block payload holds at most 506 bytes");
    // A block is one whole page: the stamp at its start, the payload right after, and zeros up to
    // the page end.
    std::vector<std::uint8_t> block(kRgdPageSize, 0);
    EncodeRgdBlockStamp(stamp, block.data());
    std::copy(payload.begin(), payload.end(), block.begin() + kRgdBlockStampSize);
    m_pieces.push_back({RgdPageOffset(RgdRingPage(m_header, ringIndex)), std::move(block)});
    return *this;
}

CardFileBuilder& CardFileBuilder::Erased(std::uint64_t firstRingIndex, std::uint64_t count) {
    // The erased range is a single piece, so a later Block overwrites only its own page within it.
    m_pieces.push_back({RgdPageOffset(RgdRingPage(m_header, firstRingIndex)),
                        std::vector<std::uint8_t>(count * kRgdPageSize, 0xFF)});
    return *this;
}

CardFileBuilder& CardFileBuilder::Patch(std::uint64_t offset, const std::vector<std::uint8_t>& bytes) {
    // Patches take their place in call order like every other piece, so they override only pieces
    // recorded before them.
    m_pieces.push_back({offset, bytes});
    return *this;
}

CardFileBuilder& CardFileBuilder::TruncateTo(std::uint64_t fileBytes) {
    m_truncatedSize = fileBytes;
    return *this;
}

void CardFileBuilder::Write(const std::string& path) const {
    const FileDescriptor file(path);
    // The file is sized first so it has its full length even when no piece reaches its end.
    file.Resize(FileBytes());
    for (const Piece& piece : m_pieces)
        file.WriteAt(piece.Offset, piece.Bytes);
    // Applied last, so the cut also removes bytes that pieces wrote beyond it.
    if (m_truncatedSize)
        file.Resize(*m_truncatedSize);
}

} // namespace testsupport
