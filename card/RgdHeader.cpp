/*
 * Converts the card file's first page to and from RgdHeader and places its regions. The BAT, the
 * session header table, the EXT region and the data ring follow the header page back to back, in
 * pages. Their starts count from the page after the header, so absolute page = start + 1.
 * LayOutRgdHeader derives the layout from byte sizes. The other helpers turn a table entry or a
 * ring index into a position, and step through the ring with wrap-around.
 */
#include "card/RgdHeader.h"

#include <cstring>

namespace {

#pragma pack(push, 1)
struct RgdHeaderImage {
    char Signature[kRgdSignatureSize];
    std::uint16_t Reserved;
    std::uint8_t FixedA;
    std::uint8_t FixedB;
    std::uint32_t PageCount;
    std::uint32_t BatStart;
    std::uint32_t BatPages;
    std::uint32_t ShtStart;
    std::uint32_t ShtPages;
    std::uint32_t ExtStart;
    std::uint32_t ExtPages;
    std::uint32_t DatStart;
    std::uint32_t DatPages;
    std::uint8_t ZeroTail[32];
    std::uint8_t FilledTail[432];
};
#pragma pack(pop)

static_assert(sizeof(RgdHeaderImage) == kRgdPageSize);
static_assert(offsetof(RgdHeaderImage, FixedA) == 10 && offsetof(RgdHeaderImage, PageCount) == 12);
static_assert(offsetof(RgdHeaderImage, BatStart) == 16 && offsetof(RgdHeaderImage, ShtStart) == 24);
static_assert(offsetof(RgdHeaderImage, ExtStart) == 32 && offsetof(RgdHeaderImage, DatStart) == 40);
static_assert(offsetof(RgdHeaderImage, DatPages) == 44 && offsetof(RgdHeaderImage, ZeroTail) == 48);
static_assert(offsetof(RgdHeaderImage, FilledTail) == 80);

constexpr std::uint8_t kFixedA = 1;
constexpr std::uint8_t kFixedB = 4;

// Whole pages only: 1,000 bytes give 1 page, and the remainder is dropped.
std::uint32_t Pages(std::uint64_t bytes) {
    return static_cast<std::uint32_t>(bytes / kRgdPageSize);
}

} // namespace

std::optional<RgdHeader> DecodeRgdHeader(const std::uint8_t* page) {
    RgdHeaderImage image;
    std::memcpy(&image, page, sizeof image);
    // Only the signature and two non-zero region sizes are checked; FixedA, FixedB and the tails
    // are not read back.
    if (std::memcmp(image.Signature, kRgdSignature, kRgdSignatureSize) != 0 || image.ShtPages == 0 ||
        image.DatPages == 0)
        return std::nullopt;
    return RgdHeader{image.PageCount, image.BatStart, image.BatPages, image.ShtStart, image.ShtPages,
                     image.ExtStart,  image.ExtPages, image.DatStart, image.DatPages};
}

RgdPage EncodeRgdHeader(const RgdHeader& header) {
    // Value-initialised so that Reserved and ZeroTail are written as zeros.
    RgdHeaderImage image{};
    std::memcpy(image.Signature, kRgdSignature, kRgdSignatureSize);
    image.FixedA = kFixedA;
    image.FixedB = kFixedB;
    image.PageCount = header.PageCount;
    image.BatStart = header.BatStart;
    image.BatPages = header.BatPages;
    image.ShtStart = header.ShtStart;
    image.ShtPages = header.ShtPages;
    image.ExtStart = header.ExtStart;
    image.ExtPages = header.ExtPages;
    image.DatStart = header.DatStart;
    image.DatPages = header.DatPages;
    std::memset(image.FilledTail, 0xFF, sizeof image.FilledTail);
    RgdPage page;
    std::memcpy(page.data(), &image, sizeof image);
    return page;
}

RgdHeader LayOutRgdHeader(std::uint64_t fileBytes, std::uint64_t batBytes, std::uint32_t sessionCapacity,
                          std::uint64_t extBytes) {
    RgdHeader header;
    header.PageCount = Pages(fileBytes);
    header.BatStart = 0;
    header.BatPages = Pages(batBytes);
    header.ShtStart = header.BatStart + header.BatPages;
    header.ShtPages = static_cast<std::uint32_t>(kRgdSessionHeaderPages * sessionCapacity);
    header.ExtStart = header.ShtStart + header.ShtPages;
    header.ExtPages = Pages(extBytes);
    header.DatStart = header.ExtStart + header.ExtPages;
    // The header page itself counts as used, and DatPages takes what is left, or 0 when the
    // regions overfill the file. For example, 10,240 bytes, a 1,024-byte BAT, an 8-page table and
    // a 512-byte EXT give used = 6,144. That leaves DatPages = 8 and DatStart = 11, so the ring
    // holds absolute pages 12..19.
    const std::uint64_t used = kRgdPageSize + batBytes + RgdPageOffset(header.ShtPages) + extBytes;
    header.DatPages = fileBytes > used ? Pages(fileBytes - used) : 0;
    return header;
}

std::uint32_t RgdSessionCapacity(const RgdHeader& header) {
    // Rounds down, so a partial entry at the end of the table is not counted.
    return static_cast<std::uint32_t>(header.ShtPages / kRgdSessionHeaderPages);
}

std::uint64_t RgdSessionHeaderOffset(const RgdHeader& header, std::uint32_t entry) {
    return RgdPageOffset(std::uint64_t{header.ShtStart} + 1 + kRgdSessionHeaderPages * entry);
}

std::uint64_t RgdRingPage(const RgdHeader& header, std::uint64_t ringIndex) {
    return std::uint64_t{header.DatStart} + 1 + ringIndex;
}

// absolutePage must lie in the ring. With DatStart 11 and DatPages 8, page 19 is followed by 20 -
// 8 = 12, the first page of the ring.
std::uint64_t RgdNextRingPage(const RgdHeader& header, std::uint64_t absolutePage) {
    std::uint64_t next = absolutePage + 1;
    if (next >= std::uint64_t{header.DatStart} + 1 + header.DatPages)
        next -= header.DatPages;
    return next;
}
