/*
 * Writes cards through the builder and reads raw bytes back, checking that the header, a session
 * entry and the last ring block land at their offsets in a sparse 6 GiB file, and that patches and
 * truncation change the written file.
 */
#include "tests/support/CardFileBuilder.h"

#include "card/format/RgdHeader.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::vector<std::uint8_t> ReadAt(const std::string& path, std::uint64_t offset, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    const int fd = ::open(path.c_str(), O_RDONLY);
    const auto got = ::pread(fd, bytes.data(), size, static_cast<off_t>(offset));
    ::close(fd);
    // A failed open makes pread fail too; a negative result gives an empty vector, and a short
    // read a shorter one.
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return bytes;
}

TEST(CardFileBuilderTest, PlacesEntriesAndBlocksOfALargeSparseCard) {
    const testsupport::TempDir dir;
    const std::string path = dir.File("data.rgd");
    const std::uint64_t sixGiB = 6ull << 30;
    auto builder = testsupport::CardFileBuilder::Formatted(sixGiB, 2000);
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

    // Entry 1999 follows the 512-byte header page at 2048 bytes per entry; bytes 0 and 2 carry the
    // ids 5 and 9.
    const auto entry = ReadAt(path, 512 + 1999 * 2048, 2048);
    ASSERT_EQ(2048u, entry.size());
    EXPECT_EQ(5, entry[0]);
    EXPECT_EQ(9, entry[2]);

    // Asking for 513 bytes and getting 512 shows the file ends exactly at 6 GiB, with the last
    // ring page last.
    const auto block = ReadAt(path, sixGiB - 512, 513);
    ASSERT_EQ(512u, block.size());
    EXPECT_EQ((std::vector<std::uint8_t>{0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0x5A, 0x00}),
              std::vector<std::uint8_t>(block.begin(), block.begin() + 8));
}

TEST(CardFileBuilderTest, PatchesAnyByteAndTruncates) {
    const testsupport::TempDir dir;
    const std::string path = dir.File("data.rgd");
    // The patch overwrites a header byte, and the cut to 700 bytes runs after it, so the header
    // page no longer decodes.
    testsupport::CardFileBuilder::Formatted(1 << 20, 400).Patch(3, {'X'}).TruncateTo(700).Write(path);
    const auto bytes = ReadAt(path, 0, 1024);
    ASSERT_EQ(700u, bytes.size());
    EXPECT_EQ('X', bytes[3]);
    EXPECT_FALSE(DecodeRgdHeader(bytes.data()));
}

} // namespace
