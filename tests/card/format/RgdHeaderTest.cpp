#include "card/format/RgdHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

std::uint32_t U32At(const RgdPage& page, std::size_t offset) {
    return page[offset] | page[offset + 1] << 8 | page[offset + 2] << 16 |
           std::uint32_t{page[offset + 3]} << 24;
}

// A 1 GiB card with a 2-page BAT, 400 sessions and a 3-page EXT.
RgdHeader SampleLayout() {
    return LayOutRgdHeader(1ull << 30, 1024, 400, 1536, RgdPageCount::WholeFile);
}

// The card writer's example card: 64 MB, 100 sessions, 6 MB of EXT, its pages counted after the header page.
RgdHeader CardWritersExampleLayout() {
    return LayOutRgdHeader(64ull << 20, 0, 100, 6ull << 20, RgdPageCount::AfterHeaderPage);
}

// Either program's card, each counting its pages its own way, is encoded the same way.
TEST(RgdHeaderTest, EncodesEveryFieldAtItsOffset) {
    struct Case {
        const char* what;
        RgdHeader header;
        // PageCount to DatPages, at offsets 12 to 44.
        std::array<std::uint32_t, 9> fields;
    };
    const Case cases[] = {
        {"the viewer's card with a BAT",
         SampleLayout(),
         {2097152, 0, 2, 2, 1600, 1602, 3, 1605, 2095546}}, // 2097152 - 1 - 2 - 1600 - 3 ring pages
        {"the card writer's example card",
         CardWritersExampleLayout(),
         {131'071, 0, 0, 0, 400, 400, 12'288, 12'688, 118'383}},
    };
    for (const Case& c : cases) {
        const RgdPage page = EncodeRgdHeader(c.header);
        EXPECT_EQ(0, std::memcmp(page.data(), "TAVIK-3X", 8)) << c.what;
        EXPECT_EQ(0, page[8]) << c.what;
        EXPECT_EQ(0, page[9]) << c.what;
        EXPECT_EQ(1, page[10]) << c.what;
        EXPECT_EQ(4, page[11]) << c.what;
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(c.fields[i], U32At(page, 12 + 4 * i)) << c.what << ", field " << i;
        for (std::size_t i = 48; i < 80; ++i)
            ASSERT_EQ(0x00, page[i]) << c.what << ", byte " << i;
        for (std::size_t i = 80; i < 512; ++i)
            ASSERT_EQ(0xFF, page[i]) << c.what << ", byte " << i;
        EXPECT_TRUE(HasRgdHeaderMarks(page)) << c.what;
        EXPECT_EQ(c.fields[8], DecodeRgdHeaderFields(page).DatPages) << c.what;
        EXPECT_EQ(c.fields[6], DecodeRgdHeaderFields(page).ExtPages) << c.what;
    }
}

TEST(RgdHeaderTest, DecodesWhatItEncodesAndIgnoresTheFixedBytes) {
    RgdPage page = EncodeRgdHeader(SampleLayout());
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

// The viewer reads a header with a session table and a data ring whatever its fixed bytes; the card writer
// appends records only behind a header with all of its marks, whatever its sections.
TEST(RgdHeaderTest, TheViewerAsksTheSectionsAndTheCardWriterTheMarks) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
        bool read;
        bool marked;
    };
    const Case cases[] = {
        {"as encoded", 0, {}, true, true},
        {"signature first byte", 0, {'t'}, false, false},
        {"signature last byte", 7, {'Y'}, false, false},
        {"low byte at 8", 8, {1}, true, false},
        {"high byte at 8", 9, {1}, true, false},
        {"byte 10", 10, {2}, true, false},
        {"byte 11", 11, {3}, true, false},
        {"no session header table", 28, {0, 0, 0, 0}, false, true},
        {"no data ring", 44, {0, 0, 0, 0}, false, true},
    };
    for (const Case& c : cases) {
        RgdPage page = EncodeRgdHeader(SampleLayout());
        std::copy(c.bytes.begin(), c.bytes.end(), page.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_EQ(c.read, DecodeRgdHeader(page.data()).has_value()) << c.what;
        EXPECT_EQ(c.marked, HasRgdHeaderMarks(page)) << c.what;
        EXPECT_EQ(SampleLayout().ExtStart, DecodeRgdHeaderFields(page).ExtStart) << c.what;
    }
}

TEST(RgdHeaderTest, PageArithmeticCountsSectionsFromThePageAfterTheHeader) {
    const RgdHeader header = SampleLayout();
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
    EXPECT_EQ(4'608'000'512ull, RgdSessionHeaderOffset(header, 0));
    EXPECT_EQ(4'608'002'560ull, RgdSessionHeaderOffset(header, 1));
    EXPECT_EQ(2'048'000'000'512ull, RgdPageOffset(RgdRingPage(header, 0)));
}

// Numbers of a damaged header page lay out more pages than any file holds, however their sums would wrap in
// 32 bits.
TEST(RgdLaidOutPagesTest, ReachesTheLastPageOfTheFurthestSection) {
    struct Case {
        const char* what;
        RgdHeader header;
        std::uint64_t pages;
    };
    const Case cases[] = {
        {"sections back to back", {0, 0, 2, 2, 8, 10, 64, 74, 100}, 175},
        {"no section has pages", {0, 0, 0, 5, 0, 9, 0, 12, 0}, 1},
        {"a section without pages reaches nowhere", {0, 0, 0, 0, 8, 0xFFFFFFFFu, 0, 8, 100}, 109},
        {"a ring past 4 GiB", {0, 0, 0, 0, 8, 8, 0, 0xFFFFFFF0u, 0x20}, 0x100000011u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pages, RgdLaidOutPages(c.header)) << c.what;
}

} // namespace
