/*
 * Maps the header page onto a packed struct that mirrors its bytes, and reads, checks and builds
 * headers by copying between the page and the struct. The static asserts pin every offset, so any
 * change to the struct that moves a field fails to compile. The layout helper turns section sizes
 * into start pages. The ring and session-table helpers turn indices into absolute pages by adding
 * one for the header page.
 */
#include "card/format/RgdHeader.h"

#include <algorithm>
#include <cstring>

namespace {

#pragma pack(push, 1)
// Packed so that it takes exactly one page, with each field at the offset the asserts below check.
struct RgdHeaderImage {
    char Signature[kRgdSignatureSize];
    std::uint16_t Reserved;
    std::uint8_t FixedA;
    std::uint8_t FixedB;
    RgdHeader Numbers;
    std::uint8_t ZeroTail[32];
    std::uint8_t FilledTail[432];
};
#pragma pack(pop)

// These asserts tie the struct to the byte layout of the page.
static_assert(sizeof(RgdHeaderImage) == kRgdPageSize);
static_assert(offsetof(RgdHeaderImage, Reserved) == 8 && offsetof(RgdHeaderImage, FixedA) == 10);
static_assert(offsetof(RgdHeaderImage, FixedB) == 11 && offsetof(RgdHeaderImage, Numbers) == 12);
static_assert(offsetof(RgdHeader, BatStart) == 4 && offsetof(RgdHeader, ShtStart) == 12);
static_assert(offsetof(RgdHeader, ExtStart) == 20 && offsetof(RgdHeader, ExtPages) == 24);
static_assert(offsetof(RgdHeader, DatStart) == 28 && offsetof(RgdHeader, DatPages) == 32);
static_assert(offsetof(RgdHeaderImage, ZeroTail) == 48 && offsetof(RgdHeaderImage, FilledTail) == 80);

constexpr std::uint8_t kFixedA = 1;
constexpr std::uint8_t kFixedB = 4;

std::uint32_t Pages(std::uint64_t bytes) {
    return static_cast<std::uint32_t>(bytes / kRgdPageSize);
}

// The caller's buffer must hold at least kRgdPageSize bytes.
RgdHeaderImage ImageOf(const std::uint8_t* page) {
    RgdHeaderImage image;
    std::memcpy(&image, page, sizeof image);
    return image;
}

bool HasSignature(const RgdHeaderImage& image) {
    return std::memcmp(image.Signature, kRgdSignature, kRgdSignatureSize) == 0;
}

} // namespace

std::optional<RgdHeader> DecodeRgdHeader(const std::uint8_t* page) {
    const RgdHeaderImage image = ImageOf(page);
    // Only the signature and the two nonzero section sizes are checked; every other number is
    // taken as it stands.
    if (!HasSignature(image) || image.Numbers.ShtPages == 0 || image.Numbers.DatPages == 0)
        return std::nullopt;
    return image.Numbers;
}

bool HasRgdHeaderMarks(const RgdPage& page) {
    const RgdHeaderImage image = ImageOf(page.data());
    return HasSignature(image) && image.Reserved == 0 && image.FixedA == kFixedA && image.FixedB == kFixedB;
}

RgdHeader DecodeRgdHeaderFields(const RgdPage& page) {
    return ImageOf(page.data()).Numbers;
}

RgdPage EncodeRgdHeader(const RgdHeader& header) {
    // Value-initialised, so Reserved and ZeroTail stay zero; only FilledTail is set to 0xFF.
    RgdHeaderImage image{};
    std::memcpy(image.Signature, kRgdSignature, kRgdSignatureSize);
    image.FixedA = kFixedA;
    image.FixedB = kFixedB;
    image.Numbers = header;
    std::memset(image.FilledTail, 0xFF, sizeof image.FilledTail);
    RgdPage page;
    std::memcpy(page.data(), &image, sizeof image);
    return page;
}

RgdHeader LayOutRgdHeader(std::uint64_t fileBytes, std::uint64_t batBytes, std::uint32_t sessionCapacity,
                          std::uint64_t extBytes, RgdPageCount pageCount) {
    RgdHeader header;
    // A 1 MiB file has 2048 pages, so PageCount is 2048 for WholeFile and 2047 for
    // AfterHeaderPage.
    header.PageCount = Pages(fileBytes) - (pageCount == RgdPageCount::AfterHeaderPage ? 1 : 0);
    header.BatStart = 0;
    header.BatPages = Pages(batBytes);
    header.ShtStart = header.BatStart + header.BatPages;
    header.ShtPages = static_cast<std::uint32_t>(kRgdSessionHeaderPages * sessionCapacity);
    header.ExtStart = header.ShtStart + header.ShtPages;
    header.ExtPages = Pages(extBytes);
    header.DatStart = header.ExtStart + header.ExtPages;
    // The header page, BAT, session table and EXT come first, and the ring takes the whole pages
    // left. For 1 MiB with BAT 512, capacity 1 and EXT 1024, used is 4096 and DatPages is (1048576
    // - 4096) / 512 = 2040.
    const std::uint64_t used = kRgdPageSize + batBytes + RgdPageOffset(header.ShtPages) + extBytes;
    header.DatPages = fileBytes > used ? Pages(fileBytes - used) : 0;
    return header;
}

std::uint64_t RgdLaidOutPages(const RgdHeader& header) {
    // In 64 bits: a header read from a damaged card may hold any numbers, and their sums must not wrap round
    // to a small file that seems whole.
    const auto sectionEnd = [](std::uint32_t start, std::uint32_t pages) {
        // An empty section adds no end, even when its start is large.
        return pages == 0 ? 0 : std::uint64_t{start} + pages;
    };
    // The +1 is the header page. For the layout above (DatStart 7, DatPages 2040) this gives 1 +
    // 2047 = 2048, the whole file.
    return 1 + std::max({sectionEnd(header.BatStart, header.BatPages),
                         sectionEnd(header.ShtStart, header.ShtPages),
                         sectionEnd(header.ExtStart, header.ExtPages),
                         sectionEnd(header.DatStart, header.DatPages)});
}

std::uint32_t RgdSessionCapacity(const RgdHeader& header) {
    // Pages left over below a whole entry of four are dropped.
    return static_cast<std::uint32_t>(header.ShtPages / kRgdSessionHeaderPages);
}

std::uint64_t RgdSessionHeaderOffset(const RgdHeader& header, std::uint32_t entry) {
    // With ShtStart 1, entry 0 lies on absolute page 2, at byte offset 1024.
    return RgdPageOffset(std::uint64_t{header.ShtStart} + 1 + kRgdSessionHeaderPages * entry);
}

std::uint64_t RgdRingPage(const RgdHeader& header, std::uint64_t ringIndex) {
    return std::uint64_t{header.DatStart} + 1 + ringIndex;
}

std::uint64_t RgdNextRingPage(const RgdHeader& header, std::uint64_t absolutePage) {
    std::uint64_t next = absolutePage + 1;
    // The ring covers absolute pages DatStart + 1 through DatStart + DatPages. With DatStart 7 and
    // DatPages 2040, the page after 2047 is 2048 - 2040 = 8. The input must already lie in the
    // ring.
    if (next >= std::uint64_t{header.DatStart} + 1 + header.DatPages)
        next -= header.DatPages;
    return next;
}
