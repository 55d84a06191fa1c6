/*
 * Reads and writes the card file's 512-byte header page by copying it whole into and out of a
 * packed struct whose byte layout the static_asserts pin down. IsCardHeaderPage and
 * DecodeCardHeader each read the same page on their own, so callers check the marks before
 * trusting the numbers. LaidOutPages turns those numbers into the file length the header demands,
 * and EncodeCardHeader builds the page the card format writes.
 */
#include "fwcard/RgdCardHeader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace fwcard {

namespace {

// The fields are copied with memcpy in host byte order, so they match the little-endian card file
// only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "the card file is a little-endian image");

inline constexpr char kSignature[] = "TAVIK-3X";
// Minus one drops the literal's NUL: the page holds the 8 signature characters alone.
inline constexpr std::size_t kSignatureSize = sizeof kSignature - 1;
inline constexpr std::uint8_t kFixedByteA = 1;
inline constexpr std::uint8_t kFixedByteB = 4;

#pragma pack(push, 1)
struct CardHeaderImage {
    char Signature[kSignatureSize];
    std::uint16_t Reserved;
    std::uint8_t FixedByteA;
    std::uint8_t FixedByteB;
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
    // EncodeCardHeader leaves these bytes at 0xFF.
    std::uint8_t FilledTail[432];
};
#pragma pack(pop)

static_assert(sizeof(CardHeaderImage) == kCardPageSize);
static_assert(offsetof(CardHeaderImage, Reserved) == 8 && offsetof(CardHeaderImage, FixedByteA) == 10);
static_assert(offsetof(CardHeaderImage, FixedByteB) == 11 && offsetof(CardHeaderImage, PageCount) == 12);
static_assert(offsetof(CardHeaderImage, BatStart) == 16 && offsetof(CardHeaderImage, ShtStart) == 24);
static_assert(offsetof(CardHeaderImage, ExtStart) == 32 && offsetof(CardHeaderImage, ExtPages) == 36);
static_assert(offsetof(CardHeaderImage, DatStart) == 40 && offsetof(CardHeaderImage, DatPages) == 44);
static_assert(offsetof(CardHeaderImage, ZeroTail) == 48 && offsetof(CardHeaderImage, FilledTail) == 80);

// Copying into a local struct reads the packed layout without relying on the page buffer's
// alignment.
CardHeaderImage ImageOf(const CardPage& page) {
    CardHeaderImage image;
    std::memcpy(&image, page.data(), sizeof image);
    return image;
}

} // namespace

bool IsCardHeaderPage(const CardPage& page) {
    const CardHeaderImage image = ImageOf(page);
    return std::memcmp(image.Signature, kSignature, kSignatureSize) == 0 && image.Reserved == 0 &&
           image.FixedByteA == kFixedByteA && image.FixedByteB == kFixedByteB;
}

RgdCardHeader DecodeCardHeader(const CardPage& page) {
    const CardHeaderImage image = ImageOf(page);
    return RgdCardHeader{image.PageCount, image.BatStart, image.BatPages, image.ShtStart, image.ShtPages,
                         image.ExtStart,  image.ExtPages, image.DatStart, image.DatPages};
}

std::uint64_t LaidOutPages(const RgdCardHeader& header) {
    // In 64 bits: a header read from a damaged card may hold any numbers, and their sums must not wrap round
    // to a small file that seems whole.
    const auto sectionEnd = [](std::uint32_t start, std::uint32_t pages) {
        // An empty section adds nothing, whatever its start; otherwise its last page is start +
        // pages. For example, BAT at 0 with 4 pages and DAT at 4 with 100 pages give a maximum of
        // 104, so 105 pages including the header.
        return pages == 0 ? 0 : std::uint64_t{start} + pages;
    };
    return 1 + std::max({sectionEnd(header.BatStart, header.BatPages),
                         sectionEnd(header.ShtStart, header.ShtPages),
                         sectionEnd(header.ExtStart, header.ExtPages),
                         sectionEnd(header.DatStart, header.DatPages)});
}

CardPage EncodeCardHeader(const RgdCardHeader& header) {
    CardHeaderImage image;
    // Filling first makes FilledTail 0xFF; ZeroTail is cleared after the fields are set.
    std::memset(&image, 0xFF, sizeof image);
    std::memcpy(image.Signature, kSignature, kSignatureSize);
    image.Reserved = 0;
    image.FixedByteA = kFixedByteA;
    image.FixedByteB = kFixedByteB;
    image.PageCount = header.PageCount;
    image.BatStart = header.BatStart;
    image.BatPages = header.BatPages;
    image.ShtStart = header.ShtStart;
    image.ShtPages = header.ShtPages;
    image.ExtStart = header.ExtStart;
    image.ExtPages = header.ExtPages;
    image.DatStart = header.DatStart;
    image.DatPages = header.DatPages;
    std::memset(image.ZeroTail, 0, sizeof image.ZeroTail);
    CardPage page;
    std::memcpy(page.data(), &image, sizeof image);
    return page;
}

} // namespace fwcard
