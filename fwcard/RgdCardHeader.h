#pragma once

// The card writer's view of the card file's header page (page 0 of data.rgd): the signature, the two fixed
// bytes and where the four sections lie. A section that starts at s occupies the absolute pages s + 1
// onward, and absolute page p begins at byte p * 512.

#include <array>
#include <cstddef>
#include <cstdint>

namespace fwcard {

inline constexpr std::size_t kCardPageSize = 512;

using CardPage = std::array<std::uint8_t, kCardPageSize>;

struct RgdCardHeader {
    // The card writer counts the pages after the header page here; the viewer's own format counts the header
    // page too, and no reader relies on the field.
    std::uint32_t PageCount = 0;
    std::uint32_t BatStart = 0;
    std::uint32_t BatPages = 0;
    std::uint32_t ShtStart = 0;
    std::uint32_t ShtPages = 0;
    std::uint32_t ExtStart = 0;
    std::uint32_t ExtPages = 0;
    std::uint32_t DatStart = 0;
    std::uint32_t DatPages = 0;
};

// True when the page carries the signature "TAVIK-3X", the uint16 0 at offset 8 and the fixed bytes 1 and 4:
// the only header pages the card writer appends firmware records behind.
bool IsCardHeaderPage(const CardPage& page);

// The section numbers of a header page, whether or not the page passes IsCardHeaderPage.
RgdCardHeader DecodeCardHeader(const CardPage& page);

// The pages the header lays out, its own page included: up to the last page of the section that reaches
// furthest (the data ring, where the sections lie back to back). A whole card file holds at least these.
std::uint64_t LaidOutPages(const RgdCardHeader& header);

// The page as the card format writes it: 0xFF throughout, then the signature, the fixed bytes, the numbers
// and 32 zero bytes (offsets 48 to 79).
CardPage EncodeCardHeader(const RgdCardHeader& header);

} // namespace fwcard
