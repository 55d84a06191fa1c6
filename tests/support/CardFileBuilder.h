#pragma once

// Writes card data files (data.rgd) for tests: a header page, session header table entries, data ring
// blocks, raw patches of any byte and truncation. Pages nobody wrote stay zero and take no disk space, so a
// card of many gigabytes costs only the pages a test fills.

#include "card/RgdBlockStamp.h"
#include "card/RgdSessionHeader.h"
#include "card/format/RgdHeader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A session header that passes every check: ids 5 and 9, 2011-03-14 10:20:30, 1 ms, two analog channels of
// width 16 and -12, three digital channels, all names set.
RgdSessionHeader ValidRgdSessionHeader();

// One sample as the recorder takes it: the code of each analog channel, and the digital channels as bits
// (channel k is bit k).
struct RgdSampleValues {
    std::vector<std::int32_t> Codes;
    std::uint64_t Bits = 0;
};

// A block payload holding the samples packed as the header lays them out: each code left-aligned in the
// fewest whole bytes of its width (the padding bits zero), then the digital bytes. Throws
// std::invalid_argument for more samples than a block holds or a sample without a code per channel.
std::vector<std::uint8_t> PackRgdSamples(const RgdSessionHeader& header,
                                         const std::vector<RgdSampleValues>& samples);

class CardFileBuilder {
public:
    // The file is the header page and the sections the header names; the header page is written as given.
    explicit CardFileBuilder(const RgdHeader& header);
    // The same with the header page as another writer lays it out (the card writer's format counts its pages
    // otherwise); header is what the viewer reads of that page.
    CardFileBuilder(const RgdHeader& header, const RgdPage& headerPage);
    // The viewer's layout of a card of fileBytes bytes with no BAT and no EXT.
    static CardFileBuilder Formatted(std::uint64_t fileBytes, std::uint32_t sessionCapacity);

    const RgdHeader& Header() const { return m_header; }
    std::uint64_t FileBytes() const;

    CardFileBuilder& SessionHeader(std::uint32_t entry, const RgdSessionHeader& header);
    // Ring page q (0-based) with its stamp and payload (at most 506 bytes; the rest of the block stays zero).
    CardFileBuilder& Block(std::uint64_t ringIndex, const RgdBlockStamp& stamp,
                           const std::vector<std::uint8_t>& payload = {});
    // Ring pages first .. first + count - 1 as an erased flash leaves them, every byte 0xFF; blocks given
    // after them are written over them.
    CardFileBuilder& Erased(std::uint64_t firstRingIndex, std::uint64_t count);
    // Bytes at an absolute offset, written after everything else in the order given.
    CardFileBuilder& Patch(std::uint64_t offset, const std::vector<std::uint8_t>& bytes);
    // Cuts the file at fileBytes after everything is written.
    CardFileBuilder& TruncateTo(std::uint64_t fileBytes);

    // Writes the file; throws std::runtime_error when it cannot.
    void Write(const std::string& path) const;

private:
    struct Piece {
        std::uint64_t Offset;
        std::vector<std::uint8_t> Bytes;
    };

    RgdHeader m_header;
    std::vector<Piece> m_pieces;
    std::optional<std::uint64_t> m_truncatedSize;
};

} // namespace testsupport
