/*
 * Checks the card's header page, which places the session table and the data ring. Tests encode a
 * sample layout and compare every byte, decode it back, and reject broken pages. They also check
 * the page arithmetic that turns section starts into byte offsets, including offsets past 4 GiB.
 * The last two tests write a sparse card with CardFileBuilder and read its raw bytes back with
 * ReadAt, so the builder's placement of entries and blocks is checked against the same arithmetic.
 * Section starts count from the page after the header: start 0 is absolute page 1.
 */
#include "card/RgdHeader.h"
#include "card/RgdSessionHeader.h"
#include "tests/support/CardFileBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Reads a little-endian 32-bit value. The top byte is widened to 32 bits before its shift, because
// a byte promoted to int and shifted by 24 could land in the int's sign bit.
std::uint32_t U32At(const RgdPage& page, std::size_t offset) {
    return page[offset] | page[offset + 1] << 8 | page[offset + 2] << 16 |
           std::uint32_t{page[offset + 3]} << 24;
}

// Reads up to size bytes at offset with pread and shrinks the vector to what was read. A file that
// ends early gives a short vector, and a failed open makes pread return -1, which gives an empty
// one.
std::vector<std::uint8_t> ReadAt(const std::string& path, std::uint64_t offset, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    const int fd = ::open(path.c_str(), O_RDONLY);
    const auto got = ::pread(fd, bytes.data(), size, static_cast<off_t>(offset));
    ::close(fd);
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return bytes;
}

// A 1 GiB card with a 2-page BAT, 400 sessions and a 3-page EXT.
RgdHeader SampleLayout() {
    // 1 GiB is 2,097,152 pages of 512 bytes. 400 entries of 2,048 bytes take 1,600 pages, and
    // 1,024 and 1,536 bytes take 2 and 3 pages.
    return LayOutRgdHeader(1ull << 30, 1024, 400, 1536);
}

// After the 8-byte signature, fields are little-endian: the page count at 12, then start and count
// pairs at 16, 24, 32 and 40. Each start is the previous start plus its count: 0 + 2 = 2, 2 +
// 1,600 = 1,602, 1,602 + 3 = 1,605.
TEST(RgdHeaderTest, EncodesEveryFieldAtItsOffset) {
    const RgdPage page = EncodeRgdHeader(SampleLayout());
    EXPECT_EQ(0, std::memcmp(page.data(), "TAVIK-3X", 8));
    EXPECT_EQ(0, page[8]);
    EXPECT_EQ(0, page[9]);
    EXPECT_EQ(1, page[10]);
    EXPECT_EQ(4, page[11]);
    EXPECT_EQ(2097152u, U32At(page, 12));
    EXPECT_EQ(0u, U32At(page, 16));
    EXPECT_EQ(2u, U32At(page, 20));
    EXPECT_EQ(2u, U32At(page, 24));
    EXPECT_EQ(1600u, U32At(page, 28));
    EXPECT_EQ(1602u, U32At(page, 32));
    EXPECT_EQ(3u, U32At(page, 36));
    EXPECT_EQ(1605u, U32At(page, 40));
    EXPECT_EQ(2095546u, U32At(page, 44)); // 2097152 - 1 - 2 - 1600 - 3
    // Past the last field the page has a zero stretch up to byte 79, then 0xFF to its end.
    for (std::size_t i = 48; i < 80; ++i)
        ASSERT_EQ(0x00, page[i]) << i;
    for (std::size_t i = 80; i < 512; ++i)
        ASSERT_EQ(0xFF, page[i]) << i;
}

TEST(RgdHeaderTest, DecodesWhatItEncodesAndIgnoresTheFixedBytes) {
    RgdPage page = EncodeRgdHeader(SampleLayout());
    // Bytes 10, 11 and the low byte of the page count are changed, yet the sections decode as
    // encoded.
    page[10] = 0x77;
    page[11] = 0x00;
    page[12] = 0x00; // the page count is never relied on
    const auto header = DecodeRgdHeader(page.data());
    ASSERT_TRUE(header);
    EXPECT_EQ(2u, header->ShtStart);
    EXPECT_EQ(1600u, header->ShtPages);
    EXPECT_EQ(1605u, header->DatStart);
    EXPECT_EQ(2095546u, header->DatPages);
}

TEST(RgdHeaderTest, RefusesAPageThatIsNotADataFileHeader) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"signature first byte", 0, {'t'}},
        {"signature last byte", 7, {'Y'}},
        {"no session header table", 28, {0, 0, 0, 0}},
        {"no data ring", 44, {0, 0, 0, 0}},
    };
    // Each case starts from a fresh valid page, so exactly one field is wrong. A zero page count
    // for the table or for the ring gets the page refused just as a changed signature byte does.
    for (const Case& c : cases) {
        RgdPage page = EncodeRgdHeader(SampleLayout());
        std::copy(c.bytes.begin(), c.bytes.end(), page.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_FALSE(DecodeRgdHeader(page.data())) << c.what;
    }
}

// Entry i lies at (1 + ShtStart) · 512 + i · 2,048. Ring index r is absolute page 1 + DatStart +
// r, so index 0 is page 1,606. The page after the last wraps back to the ring's first page.
TEST(RgdHeaderTest, PageArithmeticCountsSectionsFromThePageAfterTheHeader) {
    const RgdHeader header = SampleLayout();
    // 1,600 table pages of 512 bytes hold 1,600 · 512 / 2,048 = 400 entries.
    EXPECT_EQ(400u, RgdSessionCapacity(header));
    EXPECT_EQ(1536u, RgdSessionHeaderOffset(header, 0)); // absolute page 3
    EXPECT_EQ(1536u + 399 * 2048, RgdSessionHeaderOffset(header, 399));
    EXPECT_EQ(1606u, RgdRingPage(header, 0));
    EXPECT_EQ(2097151u, RgdRingPage(header, 2095545)); // the last page of the file
    EXPECT_EQ(1607u, RgdNextRingPage(header, 1606));
    EXPECT_EQ(1606u, RgdNextRingPage(header, 2097151));
}

TEST(RgdHeaderTest, OffsetsBeyondFourGibibytesDoNotWrap) {
    RgdHeader header = SampleLayout();
    header.ShtStart = 9'000'000;
    header.DatStart = 4'000'000'000u;
    // (1 + 9,000,000) · 512 = 4,608,000,512 and (1 + 4,000,000,000) · 512 = 2,048,000,000,512.
    // Both exceed 2^32, so the arithmetic must run in 64 bits.
    EXPECT_EQ(4'608'000'512ull, RgdSessionHeaderOffset(header, 0));
    EXPECT_EQ(4'608'002'560ull, RgdSessionHeaderOffset(header, 1));
    EXPECT_EQ(2'048'000'000'512ull, RgdPageOffset(RgdRingPage(header, 0)));
}

// 6 GiB is 12,582,912 pages and 2,000 entries take 8,000 of them. The builder puts the ring
// straight after the table, so DatStart equals the table's 8,000 pages.
TEST(RgdHeaderTest, BuilderPlacesEntriesAndBlocksOfALargeSparseCard) {
    const testsupport::TempDir dir;
    const std::string path = dir.File("data.rgd");
    const std::uint64_t sixGiB = 6ull << 30;
    auto builder = testsupport::CardFileBuilder::Formatted(sixGiB, 2000);
    // The last ring index, which RgdRingPage maps to the file's last page.
    const std::uint64_t lastRing = builder.Header().DatPages - 1;
    builder.SessionHeader(1999, testsupport::ValidRgdSessionHeader())
        .Block(lastRing, {0x1234, 0x89ABCDEF}, {0x5A})
        .Write(path);

    const auto page = ReadAt(path, 0, 512);
    ASSERT_EQ(512u, page.size());
    const auto header = DecodeRgdHeader(page.data());
    ASSERT_TRUE(header);
    EXPECT_EQ(8000u, header->ShtPages);
    EXPECT_EQ(8000u, header->DatStart);
    EXPECT_EQ(12574911u, header->DatPages); // 6 GiB / 512 - 1 - 8000

    // Entry 1999 is the table's last. Bytes 0 and 2 are the low bytes of the valid header's
    // session and device ids.
    const auto entry = ReadAt(path, 512 + 1999 * 2048, 2048);
    ASSERT_EQ(2048u, entry.size());
    EXPECT_EQ(5, entry[0]);
    EXPECT_EQ(9, entry[2]);

    // Asking for 513 bytes from the last page and getting 512 shows that the sparse file ends
    // exactly at 6 GiB.
    const auto block = ReadAt(path, sixGiB - 512, 513);
    ASSERT_EQ(512u, block.size());
    // The stamp comes first, a 16-bit session id then a 32-bit block number, both little-endian,
    // and the payload starts at byte 6.
    EXPECT_EQ((std::vector<std::uint8_t>{0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0x5A, 0x00}),
              std::vector<std::uint8_t>(block.begin(), block.begin() + 8));
}

TEST(RgdHeaderTest, BuilderPatchesAnyByteAndTruncates) {
    const testsupport::TempDir dir;
    const std::string path = dir.File("data.rgd");
    // Byte 3 falls inside the signature, and cutting to 700 bytes ends the file inside the table,
    // so the page no longer decodes.
    testsupport::CardFileBuilder::Formatted(1 << 20, 400).Patch(3, {'X'}).TruncateTo(700).Write(path);
    const auto bytes = ReadAt(path, 0, 1024);
    ASSERT_EQ(700u, bytes.size());
    EXPECT_EQ('X', bytes[3]);
    EXPECT_FALSE(DecodeRgdHeader(bytes.data()));
}

} // namespace
