/*
 * Tests FileMapping and its views over a file of three granules plus 100 bytes, with the geometry
 * fixed by a ScopedMappingGeometry so results don't depend on the machine's own. It checks that
 * views and copies read the right bytes, that misaligned, empty or out-of-file ranges are refused
 * without mapping anything, and how copies behave after another process cuts the file short.
 * MappedBytes and PeakMappedBytes are read through free functions rather than a mapping, so tests
 * measure changes against a base taken at their start.
 */
#include "platform/core/FileMapping.h"

#include "tests/support/ShortenFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using platform::FileMapping;
using platform::MappedBytes;
using platform::MappedView;
using platform::MappingGeometry;
using platform::PeakMappedBytes;
using platform::ResetPeakMappedBytes;
using platform::ScopedMappingGeometry;

// Every aligned offset below is a multiple of this granule size.
constexpr std::uint32_t kGranularity = 4096;

// A file of a few granules whose every byte differs from its neighbours, so that a view starting at the
// wrong place reads different bytes.
class FileMappingTest : public ::testing::Test {
protected:
    // 12388 bytes: the last granule holds only 100, so a view reaching the end is not a whole
    // number of granules.
    static constexpr std::uint64_t kFileSize = 3 * kGranularity + 100;

    FileMappingTest() {
        for (std::uint64_t i = 0; i < kFileSize; ++i)
            m_contents.push_back(static_cast<std::uint8_t>(i % 251));
        WriteFile(m_path, m_contents);
    }

    static void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The bytes a correct read of [offset, offset + length) returns; callers keep the range inside
    // the file.
    std::vector<std::uint8_t> Expected(std::uint64_t offset, std::uint64_t length) const {
        return {m_contents.begin() + static_cast<std::ptrdiff_t>(offset),
                m_contents.begin() + static_cast<std::ptrdiff_t>(offset + length)};
    }

    static std::vector<std::uint8_t> Bytes(const MappedView& view) {
        return {view.Data(), view.Data() + view.Length()};
    }

    // Declared first, so the geometry is destroyed last and holds for everything else in the
    // fixture.
    ScopedMappingGeometry m_geometry{MappingGeometry{kGranularity, 4}};
    testsupport::TempDir m_dir;
    std::string m_path = m_dir.File("session.dat");
    std::vector<std::uint8_t> m_contents;
};

// Offset 8192 with length 4196 reaches the end, covering the short final granule, both on demand
// and populated.
TEST_F(FileMappingTest, ViewReadsTheFileFromItsOffsetToTheEnd) {
    const FileMapping mapping = FileMapping::Open(m_path);
    ASSERT_TRUE(mapping);
    EXPECT_EQ(mapping.FileSize(), kFileSize);

    for (const bool populate : {false, true}) {
        SCOPED_TRACE(populate ? "populated" : "on demand");
        const std::uint64_t offset = 2 * kGranularity;
        const MappedView view = mapping.Map(offset, kFileSize - offset, populate);
        ASSERT_TRUE(view);
        EXPECT_EQ(view.Offset(), offset);
        EXPECT_EQ(view.Length(), kFileSize - offset);
        EXPECT_EQ(Bytes(view), Expected(offset, kFileSize - offset));
    }
}

struct RefusedRange {
    const char* name;
    std::uint64_t offset;
    std::uint64_t length;
};

TEST_F(FileMappingTest, RangesOffTheGranularityOrOutsideTheFileGiveEmptyViews) {
    // A granularity of two pages puts half a granule on a page boundary, which mmap itself would accept.
    constexpr std::uint64_t kCoarse = 2 * kGranularity;
    // In order: 100 is not on a page; 4096 is on a page but not a multiple of 8192; zero length;
    // 12389 bytes from 0; a start at 16384, past 12388; and a length that makes 8192 + length wrap
    // to 0 in 64 bits.
    const RefusedRange cases[] = {
        {"offset inside a page", 100, 100},
        {"offset on a page but not on the granularity", kGranularity, 100},
        {"zero length", kCoarse, 0},
        {"one byte past the end", 0, kFileSize + 1},
        {"starting past the end", 2 * kCoarse, 1},
        {"length wrapping around", kCoarse, std::numeric_limits<std::uint64_t>::max() - kCoarse + 1},
    };
    // Set before the mapping is opened and kept for the rest of the test.
    const ScopedMappingGeometry coarse(MappingGeometry{kCoarse, 4});
    const FileMapping mapping = FileMapping::Open(m_path);
    ASSERT_TRUE(mapping);
    const std::uint64_t before = MappedBytes();
    for (const RefusedRange& range : cases) {
        SCOPED_TRACE(range.name);
        EXPECT_FALSE(mapping.Map(range.offset, range.length));
    }
    // Nothing stays mapped after the refusals, and the aligned range from 8192 to the end still
    // maps.
    EXPECT_EQ(MappedBytes(), before);
    EXPECT_TRUE(mapping.Map(kCoarse, kFileSize - kCoarse));
}

TEST_F(FileMappingTest, ScopedGeometryIsRestoredWhenItEnds) {
    const MappingGeometry outer = platform::CurrentMappingGeometry();
    {
        const ScopedMappingGeometry inner(MappingGeometry{2 * kGranularity, 7});
        EXPECT_EQ(platform::CurrentMappingGeometry().granularity, 2 * kGranularity);
        // Granularity times window granules: 8192 × 7 = 57344, which is 14 × 4096.
        EXPECT_EQ(platform::CurrentMappingGeometry().WindowSize(), 14u * kGranularity);
    }
    EXPECT_EQ(platform::CurrentMappingGeometry().granularity, outer.granularity);
    EXPECT_EQ(platform::CurrentMappingGeometry().windowGranules, outer.windowGranules);
}

// An empty file, a missing one and a folder all give a false mapping, and a default mapping
// refuses any view.
TEST_F(FileMappingTest, EmptyOrMissingFilesGiveNoMapping) {
    const std::string empty = m_dir.File("empty.dat");
    WriteFile(empty, {});

    EXPECT_FALSE(FileMapping::Open(empty));
    EXPECT_FALSE(FileMapping::Open(m_dir.File("missing.dat")));
    EXPECT_FALSE(FileMapping::Open(m_dir.Path()));
    EXPECT_FALSE(FileMapping{}.Map(0, 1));
}

// The mapping stays usable after its descriptor is closed, and a view stays readable after the
// mapping is reset.
TEST_F(FileMappingTest, MappingOutlivesTheDescriptorItWasMadeFrom) {
    const int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    FileMapping mapping = FileMapping::FromDescriptor(fd);
    close(fd);
    ASSERT_TRUE(mapping);

    MappedView view = mapping.Map(kGranularity, kGranularity);
    mapping = FileMapping{};
    ASSERT_TRUE(view);
    EXPECT_EQ(Bytes(view), Expected(kGranularity, kGranularity));
}

// Copies read what a view of the same bytes reads: the file's bytes, and zeros with the cut raised where
// another program has cut the file short since the mapping was made. Ranges outside the file as it was are
// refused, as a view of them would be.
TEST_F(FileMappingTest, CopiesReadWhatAViewReadsAlsoPastACut) {
    const FileMapping mapping = FileMapping::Open(m_path);
    ASSERT_TRUE(mapping);
    const auto copied = [&](std::uint64_t offset, std::uint64_t length) {
        // Filled with 0xEE, so any byte ReadAsView fails to write shows in the comparison.
        std::vector<std::uint8_t> bytes(length, 0xEE);
        EXPECT_TRUE(mapping.ReadAsView(offset, bytes.data(), length)) << offset << " + " << length;
        return bytes;
    };
    EXPECT_EQ(copied(0, kFileSize), Expected(0, kFileSize));
    EXPECT_EQ(copied(kGranularity - 3, 7), Expected(kGranularity - 3, 7));
    EXPECT_EQ(copied(kFileSize - 1, 1), Expected(kFileSize - 1, 1));
    // Zero bytes at exactly the end is accepted here, though Map refuses a zero length.
    EXPECT_TRUE(copied(kFileSize, 0).empty());
    std::vector<std::uint8_t> untouched(8, 0xEE);
    // Four bytes before the end with length 5 runs one past it; the others start past the end or
    // wrap around, and none writes into the buffer.
    for (const auto& [offset, length] : {std::pair<std::uint64_t, std::uint64_t>{kFileSize - 4, 5},
                                         {kFileSize + 1, 0},
                                         {1, std::numeric_limits<std::uint64_t>::max()}})
        EXPECT_FALSE(mapping.ReadAsView(offset, untouched.data(), length)) << offset << " + " << length;
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(8, 0xEE));
    EXPECT_FALSE(FileMapping{}.ReadAsView(0, untouched.data(), 1));
    EXPECT_FALSE(mapping.CutUnderneath());

    constexpr std::uint64_t kCut = 2 * kGranularity + 10;
    // Cuts the file to 8202 bytes.
    testsupport::ShortenFileInAnotherProcess(m_path, kCut);
    std::vector<std::uint8_t> expected = Expected(kCut - 6, 6);
    expected.resize(20, 0);
    // Twenty bytes from 8196 give the six still in the file, then fourteen zeros, and the call
    // still succeeds.
    EXPECT_EQ(copied(kCut - 6, 20), expected);
    EXPECT_EQ(copied(kCut + 4, 9), std::vector<std::uint8_t>(9, 0));
    // Only after those reads past the cut does CutUnderneath report it.
    EXPECT_TRUE(mapping.CutUnderneath());
}

// Copies of what is left read the file's bytes and count them: all of a range inside the file, and after a
// cut only those before it, with the cut left for the reader to raise; nothing for a range outside the file
// as it was.
TEST_F(FileMappingTest, CopiesOfWhatIsLeftCountTheBytesBeforeACut) {
    const FileMapping mapping = FileMapping::Open(m_path);
    ASSERT_TRUE(mapping);
    constexpr std::uint64_t kCut = 2 * kGranularity + 10;
    struct Case {
        std::uint64_t offset;
        std::uint64_t length;
        std::uint64_t beforeCut; // bytes copied before the file is cut
        std::uint64_t afterCut;  // and after
    };
    // For example {kCut - 6, 20}: all 20 bytes before the cut, only the 6 before 8202 after it;
    // {kFileSize - 4, 5} runs past the end as it was, so 0 even before the cut.
    const Case cases[] = {
        {0, kFileSize, kFileSize, kCut}, {kGranularity - 3, 7, 7, 7},
        {kCut - 6, 20, 20, 6},           {kCut + 4, 9, 9, 0},
        {kFileSize - 1, 1, 1, 0},        {kFileSize - 4, 5, 0, 0},
        {kFileSize + 1, 0, 0, 0},        {1, std::numeric_limits<std::uint64_t>::max(), 0, 0},
    };
    for (const bool cut : {false, true}) {
        if (cut)
            testsupport::ShortenFileInAnotherProcess(m_path, kCut);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (cut ? "after" : "before") << " the cut: " << c.offset << " + " << c.length);
            const std::uint64_t copied = cut ? c.afterCut : c.beforeCut;
            // Capped at kFileSize, so the wrapping case doesn't allocate its full length; nothing
            // is copied for it.
            std::vector<std::uint8_t> bytes(std::min<std::uint64_t>(c.length, kFileSize), 0xEE);
            EXPECT_EQ(mapping.ReadPresent(c.offset, bytes.data(), c.length), copied);
            if (copied > 0)
                EXPECT_EQ(std::vector(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(copied)),
                          Expected(c.offset, copied));
        }
    }
    EXPECT_EQ(FileMapping{}.ReadPresent(0, m_contents.data(), 1), 0u);
    // Unlike ReadAsView in the previous test, a short count from ReadPresent leaves CutUnderneath
    // false.
    EXPECT_FALSE(mapping.CutUnderneath());
}

TEST_F(FileMappingTest, MappedBytesFollowTheLiveViewsThroughMoves) {
    const FileMapping mapping = FileMapping::Open(m_path);
    ASSERT_TRUE(mapping);
    const std::uint64_t base = MappedBytes();

    MappedView first = mapping.Map(0, kGranularity);
    MappedView second = mapping.Map(kGranularity, 2 * kGranularity);
    ASSERT_TRUE(first && second);
    // 4096 + 8192 bytes from the two live views.
    EXPECT_EQ(MappedBytes(), base + 3 * kGranularity);

    MappedView moved(std::move(second));
    EXPECT_FALSE(second);
    // A move hands the view over without counting it twice.
    EXPECT_EQ(MappedBytes(), base + 3 * kGranularity);

    // Assigning over a live view unmaps what it held.
    first = std::move(moved);
    EXPECT_FALSE(moved);
    EXPECT_EQ(first.Offset(), kGranularity);
    EXPECT_EQ(Bytes(first), Expected(kGranularity, 2 * kGranularity));
    // Only first's old 4096 bytes are dropped, leaving 8192.
    EXPECT_EQ(MappedBytes(), base + 2 * kGranularity);

    first.Reset();
    EXPECT_FALSE(first);
    EXPECT_EQ(MappedBytes(), base);

    {
        const MappedView scoped = mapping.Map(0, kFileSize);
        // The whole file counts as its 12388 bytes, not rounded up to granules.
        EXPECT_EQ(MappedBytes(), base + kFileSize);
    }
    EXPECT_EQ(MappedBytes(), base);
}

TEST_F(FileMappingTest, PeakKeepsTheMostMappedAtOnceUntilReset) {
    const FileMapping mapping = FileMapping::Open(m_path);
    ASSERT_TRUE(mapping);
    const std::uint64_t base = MappedBytes();
    ResetPeakMappedBytes();
    EXPECT_EQ(PeakMappedBytes(), base);

    MappedView kept = mapping.Map(0, kGranularity);
    // The temporary 8192-byte view is live alongside kept, raising the peak to 12288 before Reset
    // drops it.
    mapping.Map(kGranularity, 2 * kGranularity).Reset();
    EXPECT_EQ(PeakMappedBytes(), base + 3 * kGranularity);
    EXPECT_EQ(MappedBytes(), base + kGranularity);

    ResetPeakMappedBytes();
    // Reset lowers the peak to what is mapped now, not to zero.
    EXPECT_EQ(PeakMappedBytes(), base + kGranularity);
}

} // namespace
