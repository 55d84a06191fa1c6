/*
 * Checks the block that reads per-channel digital bits out of a mapped .gv recording and their
 * min/max summaries out of the companion .ext file. Each test writes a session pair from a recipe
 * (channel counts, sample count, a bit generator, optional settings) and opens it through
 * blocktest::MappedBlock. It then compares every reader with values recomputed from the same
 * generator: HashedBit for raw bits read through a deliberately narrow sliding view, LevelBit for
 * the level 100, 1000 and 10000 summaries and their folds. Further cases cover indices and slots
 * out of range, blocks built from missing inputs, Close, and loading and storing the settings
 * table of each file version.
 */
#include "session/samples/DigitalChannelData.h"
#include "platform/core/FileMapping.h"
#include "session/file/SessionHeader.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include "tests/session/ChannelBlockFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Shows a pair as "(max, min)" in failure messages.
static void PrintTo(const BitPair& pair, std::ostream* os) {
    *os << "(" << int{pair.Max} << ", " << int{pair.Min} << ")";
}

namespace {

using blocktest::FileBytes;
using blocktest::Folded;
using blocktest::WritePair;
using DigitalPair = blocktest::MappedBlock<CDigitalChannelData>;

// Fixes the result type to BitPair so that call sites pass only the run and a callable that maps
// an item index to its pair.
template <typename Item>
BitPair FoldOfRun(std::int64_t start, std::int64_t count, Item item) {
    return blocktest::FoldOfRun<BitPair>(start, count, item);
}

using testsupport::TempDir;

// Extreme starts and counts, used to probe index arithmetic that could overflow; the tests expect
// zeros or the run to the end, never a crash.
constexpr std::int64_t kHugeCount = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLowestIndex = std::numeric_limits<std::int64_t>::min();
// A position that no sample can match; the values test expects it to read as sample -1, that is,
// as 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Views of 4,096-byte granules, two to a window: a window is 8,192 bytes, so short files cross many.
constexpr platform::MappingGeometry kNarrowGeometry{4096, 2};
// The window size of kNarrowGeometry (4096 × 2); the peak-mapping test uses it as its bound.
constexpr std::uint64_t kNarrowWindow = 8192;

// The .gv header of each version, which places sample 0.
std::int64_t GvHeaderBytes(int version) {
    // Bytes before sample 0 for each version; any version not listed falls to the default. The
    // size assertion in the window test fails if one of these disagrees with the written file.
    switch (version) {
    case kGv1x:
        return 31965;
    case kGv2x:
        return 34929;
    default:
        return 34933;
    }
}

// Bits that change irregularly from sample to sample and differ between channels, so that a bit read from the
// wrong byte or position cannot come out right throughout.
bool HashedBit(int channel, std::int64_t sample) {
    // Multiplies sample + 1 in wrapping 32-bit arithmetic, so sample 0 does not always give 0.
    // Shifting by channel + 7 picks a different bit for each channel, with shifts from 7 to 18 for
    // the twelve channels used here.
    return ((0x9E3779B1u * static_cast<std::uint32_t>(sample + 1)) >> (channel + 7)) & 1u;
}

// Channel 0 is always high, so a (0, 0) pair folded in shows as a minimum of 0; channel 1 is high at two
// single samples only, so a fold shows whether its run reached them. Channels 2 to 4 change only in the first
// or last hundred of each thousand samples or the last thousand of each ten thousand, so that a level built
// from fewer records or entries than it should misses the change.
bool LevelBit(int channel, std::int64_t sample) {
    // Channels 5 and up alternate in runs of channel + 1 samples: channel 5 is 0 for samples 0 to
    // 5 and 1 for samples 6 to 11.
    switch (channel) {
    case 0:
        return true;
    case 1:
        return sample == 1500 || sample == 15000;
    case 2:
        return sample % 1000 >= 900;
    case 3:
        return sample % 10000 >= 9000;
    case 4:
        return sample % 1000 >= 100;
    default:
        return (sample / (channel + 1)) % 2 == 1;
    }
}

// A single sample's pair has equal maximum and minimum.
BitPair PairOf(bool bit) {
    const auto value = static_cast<std::uint8_t>(bit ? 1 : 0);
    return {value, value};
}

// The bits of samples first .. first + count - 1 (all inside the recording) folded.
BitPair BitRange(int channel, std::int64_t first, std::int64_t count) {
    // Seeds from the first sample rather than from BitPair{}, because folding in a (0, 0) pair
    // would pull the minimum to 0. A count of 1 returns the seed alone.
    BitPair pair = PairOf(LevelBit(channel, first));
    for (std::int64_t k = first + 1; k < first + count; ++k)
        pair = Folded(pair, PairOf(LevelBit(channel, k)));
    return pair;
}

// Ties a fold reader to the number of samples each of its items covers, so a test gets the item
// count of a level as samples / span.
struct DigitalFoldLevel {
    const char* name;
    std::int64_t span; // samples per item
    BitPair (CDigitalChannelData::*fold)(int, std::int64_t, std::int64_t) const;
};

// The four fold readers with their spans; every fold test loops over this table.
constexpr DigitalFoldLevel kDigitalFoldLevels[] = {
    {"bits", 1, &CDigitalChannelData::GetBitMinMax},
    {"level 100", 100, &CDigitalChannelData::GetLevel100MinMax},
    {"level 1000", 1000, &CDigitalChannelData::GetLevel1000MinMax},
    {"level 10000", 10000, &CDigitalChannelData::GetLevel10000MinMax},
};

// Every reader of a block that holds nothing answers 0, "" or (0, 0).
void ExpectEmpty(const CDigitalChannelData& block) {
    // Slots 0 and 1 hold samples in the fixtures, and 63 is the last slot of the table, since slot
    // 64 is treated as beyond it.
    for (const int slot : {0, 1, 63}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(block.GetBit(slot, 0), 0);
        EXPECT_EQ(block.GetBit(slot, 1501), 0);
        EXPECT_EQ(block.GetBitAt(slot, 10.5), 0);
        EXPECT_EQ(block.GetValue(slot, 10.5), 0);
        EXPECT_EQ(block.GetPercent(slot, 10.5), 0);
        EXPECT_EQ(block.GetLevel100(slot, 0), BitPair{});
        EXPECT_EQ(block.GetLevel1000(slot, 0), BitPair{});
        EXPECT_EQ(block.GetLevel10000(slot, 0), BitPair{});
        // Folds items 0 to 2 at each level.
        for (const DigitalFoldLevel& level : kDigitalFoldLevels)
            EXPECT_EQ((block.*level.fold)(slot, 0, 3), BitPair{}) << level.name;
        EXPECT_EQ(block.GetLineWidth(slot), 0);
        EXPECT_EQ(block.GetLineType(slot), 0);
        EXPECT_EQ(block.GetColor(slot), 0u);
        EXPECT_EQ(block.GetKY(slot), 0);
        EXPECT_EQ(block.GetKSeek(slot), 0);
        EXPECT_EQ(block.GetVisible(slot), 0);
        EXPECT_EQ(block.GetGain(slot), 0);
        EXPECT_EQ(block.GetName(slot), "");
    }
}

// ---------------------------------------------------------------------------------------------------------
// Reading bits through the sliding view

// Two analog channels before twelve digital ones: each record holds 8 code bytes, then 2 bytes of bits.
class DigitalWindowTest : public ::testing::Test {
protected:
    static constexpr int kAnalog = 2;
    static constexpr int kDigital = 12;
    // 4 code bytes for each of the 2 analog channels plus 2 bytes holding the 12 digital bits: 8 +
    // 2 = 10.
    static constexpr std::int64_t kRecordBytes = 10;

    // Analog codes come from the recipe's defaults; only the bits are generated.
    std::string WriteNarrowPair(int version, std::int64_t sampleCount) {
        testsupport::SessionPairRecipe recipe;
        recipe.version = version;
        recipe.analogCount = kAnalog;
        recipe.digitalCount = kDigital;
        recipe.sampleCount = sampleCount;
        recipe.bit = HashedBit;
        return WritePair(m_dir, recipe);
    }

    // In force before any block is built, as a block takes the geometry when it is built.
    platform::ScopedMappingGeometry m_geometry{kNarrowGeometry};
    // Declared after m_geometry, so the narrow geometry is already in force when a test writes and
    // opens its pair.
    TempDir m_dir;
};

class DigitalWindowVersionTest : public DigitalWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(DigitalWindowVersionTest, ReadsEveryStoredBitAndZeroOutsideTheRecording) {
    const int version = GetParam();
    const std::int64_t header = GvHeaderBytes(version);
    const std::int64_t n = 3000;
    const std::string path = WriteNarrowPair(version, n);
    const std::vector<std::uint8_t> gv = FileBytes(path);
    // Pins the layout the stored lambda relies on: header, then n records of kRecordBytes, with
    // nothing trailing.
    ASSERT_EQ(gv.size(), static_cast<std::size_t>(header + n * kRecordBytes));
    // Bit slot % 8 of digital byte slot / 8, after the analog codes of the record.
    const auto stored = [&](int slot, std::int64_t k) {
        // For slot 9 of sample 2 this reads byte header + 20 + 8 + 1 and takes bit 1 of it.
        return (gv[static_cast<std::size_t>(header + k * kRecordBytes + 4 * kAnalog + slot / 8)] >>
                (slot % 8)) &
               1;
    };

    // Built in the test body, after the fixture has set the narrow geometry.
    DigitalPair pair(path, version);
    CDigitalChannelData& block = pair.Block();
    for (std::int64_t k = 0; k < n; ++k)
        for (int slot = 0; slot < kDigital; ++slot)
            ASSERT_EQ(block.GetBit(slot, k), stored(slot, k)) << "slot " << slot << ", sample " << k;
    // A backward pass makes the view slide down across window boundaries, not only up.
    for (std::int64_t k = n - 1; k >= 0; --k)
        ASSERT_EQ(block.GetBit(9, k), stored(9, k)) << "sample " << k;
    // Includes the extremes so that a record offset computed from the index would overflow if it
    // were not range-checked first.
    for (int slot = 0; slot < kDigital; ++slot)
        for (const std::int64_t outside : {std::int64_t{-1}, n, n + 1, kLowestIndex, kHugeCount})
            EXPECT_EQ(block.GetBit(slot, outside), 0) << "slot " << slot << ", sample " << outside;
    // Slot 12 and slot 15 share the second bit byte's neighbourhood and 63 is the table's last;
    // none has samples, so each must read 0.
    for (const int slot : {kDigital, 15, 63})
        EXPECT_EQ(block.GetBit(slot, 5), 0) << "slot " << slot;
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, DigitalWindowVersionTest, ::testing::Values(kGv1x, kGv2x, kGv3x));

TEST_F(DigitalWindowTest, ReadingAWholeFileMapsOneWindowOfItBesidesTheExt) {
    const std::int64_t n = 5000;
    const std::string path = WriteNarrowPair(kGv3x, n);
    // Taken before the pair is mapped, so the measured peak includes the .ext that the block maps
    // whole.
    const std::uint64_t before = platform::MappedBytes();
    DigitalPair pair(path, kGv3x);
    // The .gv is larger than eight windows, so mapping it whole would exceed the bound below.
    ASSERT_GT(pair.Gv().FileSize(), 8 * kNarrowWindow);
    // Resetting after opening measures only the reads, yet keeps the baseline from before the .ext
    // was mapped.
    platform::ResetPeakMappedBytes();

    for (std::int64_t k = 0; k < n; ++k)
        for (int slot = 0; slot < kDigital; ++slot)
            ASSERT_EQ(pair.Block().GetBit(slot, k), HashedBit(slot, k) ? 1 : 0);
    (void)pair.Block().GetBitMinMax(3, 0, n);

    // One window of the .gv plus the whole .ext is the most any reading may map.
    EXPECT_LE(platform::PeakMappedBytes() - before, kNarrowWindow + pair.Ext().FileSize());
}

// Readers far apart keep moving the one view of the block under each other.
TEST_F(DigitalWindowTest, ReadersOnSeveralThreadsAllReadTheStoredBits) {
    // Each of four threads reads in its own quarter (starting at samples 0, 5000, 10000 and 15000)
    // so that successive reads force the shared view far away.
    const std::int64_t n = 20000;
    DigitalPair pair(WriteNarrowPair(kGv3x, n), kGv3x);
    const CDigitalChannelData& block = pair.Block();
    // Counted across threads and checked once, after all readers have finished.
    std::atomic<int> wrong{0};
    {
        // jthread joins on destruction, so leaving the enclosing braces waits for every reader
        // before the count is read.
        std::vector<std::jthread> readers;
        for (int t = 0; t < 4; ++t)
            readers.emplace_back([&, t] {
                for (int round = 0; round < 300; ++round) {
                    // Shifts the start within the quarter by 37 samples per round, wrapping after
                    // 1000 samples.
                    const std::int64_t at = t * n / 4 + (round * 37) % 1000;
                    for (std::int64_t k = at; k < at + 16; ++k) {
                        const int slot = static_cast<int>(k % kDigital);
                        if (block.GetBit(slot, k) != (HashedBit(slot, k) ? 1 : 0))
                            ++wrong;
                    }
                }
            });
    }
    EXPECT_EQ(wrong.load(), 0);
}

// ---------------------------------------------------------------------------------------------------------
// Levels, folds, values and slots of a long session

class DigitalLevelsTest : public ::testing::Test {
protected:
    static constexpr int kDigital = 12;
    // Gives 250 records of 100, 25 entries of 1000 and 2 entries of 10000; the last 5000 samples
    // fall in no entry of 10000.
    static constexpr std::int64_t kSamples = 25000;

    // Relies on member order: m_dir, m_path and m_pair are declared in the order they must be
    // built, so reordering them would read an unset path.
    DigitalLevelsTest() : m_path(WriteLevelPair(m_dir)), m_pair(m_path, kGv3x) {}

    static std::string WriteLevelPair(const TempDir& dir) {
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = 2;
        recipe.digitalCount = kDigital;
        recipe.sampleCount = kSamples;
        recipe.bit = LevelBit;
        // A partial record after the last sample holds bytes that no reader may take for sample N.
        recipe.trailingBytes = 9; // records are 10 bytes
        return WritePair(dir, recipe);
    }

    // Item i of a level whose items each cover span samples; (0, 0) outside the level or for a slot without
    // samples.
    static BitPair LevelItem(int slot, std::int64_t span, std::int64_t i) {
        // Items exist only for whole spans: with span 10000 only items 0 and 1, while samples
        // 20000 to 24999 belong to none.
        if (slot < 0 || slot >= kDigital || i < 0 || i >= kSamples / span)
            return {};
        // Item i covers samples i * span to (i + 1) * span - 1.
        return BitRange(slot, i * span, span);
    }

    CDigitalChannelData& Block() { return m_pair.Block(); }

    TempDir m_dir;
    std::string m_path;
    DigitalPair m_pair;
};

// Runs include negative and zero counts, negative starts and runs crossing either end. Slot
// kDigital has no samples, so all of its items are (0, 0).
TEST_F(DigitalLevelsTest, FoldsStartFromTheFirstItemAndCountItemsOutsideAsZeroPairs) {
    for (const DigitalFoldLevel& level : kDigitalFoldLevels) {
        const std::int64_t items = kSamples / level.span;
        const std::pair<std::int64_t, std::int64_t> runs[] = {
            {0, 0},  {1, -3},         {items - 1, 0}, {0, items},     {1, items - 2},  {-2, 5},
            {-6, 3}, {items - 3, 10}, {items, 0},     {items + 4, 2}, {-1, items + 2}, {items / 3, items / 2},
        };
        for (const int slot : {0, 1, 2, 11, kDigital}) {
            const auto item = [&](std::int64_t i) { return LevelItem(slot, level.span, i); };
            for (const auto& [start, count] : runs)
                EXPECT_EQ((Block().*level.fold)(slot, start, count), FoldOfRun(start, count, item))
                    << level.name << ", slot " << slot << ", run " << start << " + " << count;
        }
    }
}

// With a huge count the expected run stops at index items, one past the last, so exactly one (0,
// 0) item is folded in. At level 10000 from start 0 that is items 0, 1 and 2.
TEST_F(DigitalLevelsTest, RunsWithHugeCountsAnswerLikeTheRunToTheEndPlusOneOutsideItem) {
    for (const DigitalFoldLevel& level : kDigitalFoldLevels) {
        const std::int64_t items = kSamples / level.span;
        for (const int slot : {0, 1}) {
            const auto item = [&](std::int64_t i) { return LevelItem(slot, level.span, i); };
            for (const std::int64_t start : {std::int64_t{0}, items / 2, items - 1, std::int64_t{-4}})
                EXPECT_EQ((Block().*level.fold)(slot, start, kHugeCount),
                          FoldOfRun(start, items - start + 1, item))
                    << level.name << ", slot " << slot << ", start " << start;
            // A run from the lowest index cannot reach any item within an int64 count, and a run
            // from the highest starts past the end; both give (0, 0).
            EXPECT_EQ((Block().*level.fold)(slot, kLowestIndex, kHugeCount), BitPair{}) << level.name;
            EXPECT_EQ((Block().*level.fold)(slot, kHugeCount, kHugeCount), BitPair{}) << level.name;
        }
    }
}

TEST_F(DigitalLevelsTest, ValuesAreTheBitAndPercentsAHundredTimesIt) {
    // The expected samples show positions truncated toward zero: 1500.7 reads sample 1500 and -0.5
    // reads sample 0, while -1.0 reads -1. NaN and 1e300 fall outside and read 0.
    const std::pair<double, std::int64_t> positions[] = {
        {1500.7, 1500},       {1499.9, 1499}, {-0.5, 0},   {-1.0, -1}, {kSamples - 0.5, kSamples - 1},
        {kSamples, kSamples}, {kNaN, -1},     {1e300, -1},
    };
    for (const int slot : {0, 1, 2}) {
        for (const auto& [x, sample] : positions) {
            // Samples outside 0 .. kSamples - 1 read as 0.
            const int bit = sample >= 0 && sample < kSamples && LevelBit(slot, sample) ? 1 : 0;
            EXPECT_EQ(Block().GetBitAt(slot, x), bit) << "slot " << slot << ", x = " << x;
            EXPECT_EQ(Block().GetValue(slot, x), bit) << "slot " << slot << ", x = " << x;
            EXPECT_EQ(Block().GetPercent(slot, x), 100.0 * bit) << "slot " << slot << ", x = " << x;
        }
    }
}

TEST_F(DigitalLevelsTest, SlotsBeyondTheTableAreIgnored) {
    // Read before the loop, so the final checks show that no out-of-range write landed in the
    // first or last slot.
    const std::string nameOfFirst = Block().GetName(0);
    const std::string nameOfLast = Block().GetName(63);
    // Negative slots and slots of 64 or more, including the int extremes, which could overflow an
    // index computed from them.
    for (const int slot : {64, -1, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(slot);
        Block().SetLineWidth(slot, 3);
        Block().SetLineType(slot, 2);
        Block().SetColor(slot, RGB(1, 2, 3));
        Block().SetKY(slot, 2);
        Block().SetKSeek(slot, 0.5);
        Block().SetVisible(slot, 1);
        Block().SetGain(slot, 3);
        Block().SetName(slot, "X");
        EXPECT_EQ(Block().GetLineWidth(slot), 0);
        EXPECT_EQ(Block().GetLineType(slot), 0);
        EXPECT_EQ(Block().GetColor(slot), 0u);
        EXPECT_EQ(Block().GetKY(slot), 0);
        EXPECT_EQ(Block().GetKSeek(slot), 0);
        EXPECT_EQ(Block().GetVisible(slot), 0);
        EXPECT_EQ(Block().GetGain(slot), 0);
        EXPECT_EQ(Block().GetName(slot), "");
        EXPECT_EQ(Block().GetBit(slot, 1), 0);
        EXPECT_EQ(Block().GetValue(slot, 1), 0);
        EXPECT_EQ(Block().GetPercent(slot, 1), 0);
        EXPECT_EQ(Block().GetLevel100(slot, 0), BitPair{});
        EXPECT_EQ(Block().GetLevel1000(slot, 0), BitPair{});
        EXPECT_EQ(Block().GetLevel10000(slot, 0), BitPair{});
        for (const DigitalFoldLevel& level : kDigitalFoldLevels)
            EXPECT_EQ((Block().*level.fold)(slot, 0, 2), BitPair{}) << level.name;
    }
    EXPECT_EQ(Block().GetName(0), nameOfFirst);
    EXPECT_EQ(Block().GetName(63), nameOfLast);
}

TEST_F(DigitalLevelsTest, SlotsWithoutSamplesHoldSettingsButNoSamples) {
    // Slot 12 lies past the digital channels written and 63 is the last slot; both belong to the
    // table, so settings stick while samples stay empty.
    for (const int slot : {kDigital, 63}) {
        SCOPED_TRACE(slot);
        Block().SetLineWidth(slot, 3);
        Block().SetColor(slot, RGB(9, 8, 7));
        Block().SetGain(slot, 2);
        Block().SetName(slot, "Spare");
        EXPECT_EQ(Block().GetLineWidth(slot), 3);
        EXPECT_EQ(Block().GetColor(slot), RGB(9, 8, 7));
        EXPECT_EQ(Block().GetGain(slot), 2);
        EXPECT_EQ(Block().GetName(slot), "Spare");
        EXPECT_EQ(Block().GetBit(slot, 1), 0);
        EXPECT_EQ(Block().GetBitAt(slot, 100), 0);
        EXPECT_EQ(Block().GetLevel100(slot, 0), BitPair{});
        EXPECT_EQ(Block().GetLevel1000(slot, 0), BitPair{});
        EXPECT_EQ(Block().GetLevel10000(slot, 0), BitPair{});
    }
}

TEST_F(DigitalLevelsTest, CloseEmptiesTheBlock) {
    // These preconditions show that the block held bits, names and levels, so the empty readings
    // that follow come from Close.
    ASSERT_EQ(Block().GetBit(1, 1500), 1);
    ASSERT_EQ(Block().GetName(0), "D0");
    ASSERT_NE(Block().GetLevel10000(0, 0), BitPair{});
    Block().Close();
    ExpectEmpty(Block());
}

// Blocks that cannot be built over a pair hold nothing, not even the channel table.
TEST(DigitalBlockTest, StaysEmptyWithoutAHeaderOfAVersionAMappingOrASize) {
    TempDir dir;
    testsupport::SessionPairRecipe recipe;
    recipe.analogCount = 2;
    recipe.digitalCount = 12;
    recipe.sampleCount = 20000;
    recipe.bit = LevelBit;
    const std::string path = WritePair(dir, recipe);
    const platform::FileMapping gv = platform::FileMapping::Open(path);
    const platform::FileMapping ext = platform::FileMapping::Open(ExtPathOf(path));
    const CSessionHeader header(kGv3x, &gv, gv.FileSize());
    const CSessionHeader versionZero(0, &gv, gv.FileSize());
    const CSessionHeader versionFour(4, &gv, gv.FileSize());
    // The baseline with every input valid: channel 0 is always high, so sample 1 reads 1. Each
    // case below changes just one input from it.
    ASSERT_EQ(CDigitalChannelData(&header, &gv, gv.FileSize(), &ext, ext.FileSize()).GetBit(0, 1), 1);

    struct Case {
        const char* what;
        const CSessionHeader* header;
        const platform::FileMapping* gv;
        std::uint64_t gvSize;
        const platform::FileMapping* ext;
        std::uint64_t extSize;
    };
    // Versions 0 and 4 give a header whose version the block is expected to refuse; sizes of 0
    // stand for files that hold nothing.
    const Case cases[] = {
        {"no header", nullptr, &gv, gv.FileSize(), &ext, ext.FileSize()},
        {"version 0", &versionZero, &gv, gv.FileSize(), &ext, ext.FileSize()},
        {"version 4", &versionFour, &gv, gv.FileSize(), &ext, ext.FileSize()},
        {"no .gv mapping", &header, nullptr, gv.FileSize(), &ext, ext.FileSize()},
        {"no .ext mapping", &header, &gv, gv.FileSize(), nullptr, ext.FileSize()},
        {"a .gv of no size", &header, &gv, 0, &ext, ext.FileSize()},
        {"an .ext of no size", &header, &gv, gv.FileSize(), &ext, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CDigitalChannelData block(c.header, c.gv, c.gvSize, c.ext, c.extSize);
        ExpectEmpty(block);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The .ext levels of complete, short and cut summaries

struct ExtCase {
    const char* name;
    std::int64_t sampleCount;
    // When set, the .ext holds only this many records, so summaries beyond them are missing.
    std::optional<std::int64_t> extRecordCount; // records written; default: one per 100 samples
    // The records the test expects to read back; every other record reads (0, 0).
    std::int64_t existingRecords;               // records that lie wholly inside the .ext
};

void PrintTo(const ExtCase& c, std::ostream* os) {
    *os << c.name;
}

class DigitalExtLevelsTest : public ::testing::TestWithParam<ExtCase> {};

// The digital pairs of a record follow the analog ones, so the analog count places them.
TEST_P(DigitalExtLevelsTest, LevelsHoldTheRecordsOfTheExtAndZeroPairsForMissingOnes) {
    const ExtCase& c = GetParam();
    // Three analog channels come first, so the digital pairs of a record start only after the
    // three analog pairs.
    constexpr int kDigital = 10;
    TempDir dir;
    testsupport::SessionPairRecipe recipe;
    recipe.analogCount = 3;
    recipe.digitalCount = kDigital;
    recipe.sampleCount = c.sampleCount;
    recipe.bit = LevelBit;
    recipe.extRecordCount = c.extRecordCount;
    DigitalPair pair(WritePair(dir, recipe), kGv3x);
    const CDigitalChannelData& block = pair.Block();

    // Counted from the samples, not from the records written, so the loops probe summaries that a
    // short .ext lacks.
    const std::int64_t records = c.sampleCount / 100;
    const std::int64_t entries1000 = c.sampleCount / 1000;
    const std::int64_t entries10000 = c.sampleCount / 10000;
    for (int slot = 0; slot <= kDigital; ++slot) {
        SCOPED_TRACE(slot);
        // Slot kDigital has no channel, so it expects (0, 0) throughout.
        const auto record = [&](std::int64_t r) {
            return slot < kDigital && r >= 0 && r < c.existingRecords ? BitRange(slot, 100 * r, 100)
                                                                      : BitPair{};
        };
        // An entry exists only for whole thousands of samples and folds its 10 records, with
        // missing records counting as (0, 0). With 153 records, entry 15 folds records 150 to 159,
        // of which 153 to 159 are missing.
        const auto entry1000 = [&](std::int64_t i) {
            return i >= 0 && i < entries1000 ? FoldOfRun(10 * i, 10, record) : BitPair{};
        };
        const auto entry10000 = [&](std::int64_t i) {
            return i >= 0 && i < entries10000 ? FoldOfRun(10 * i, 10, entry1000) : BitPair{};
        };
        // Runs from one below to one past the end to check both edges.
        for (std::int64_t r = -1; r <= records + 1; ++r)
            ASSERT_EQ(block.GetLevel100(slot, r), record(r)) << "record " << r;
        for (std::int64_t i = -1; i <= entries1000 + 1; ++i)
            ASSERT_EQ(block.GetLevel1000(slot, i), entry1000(i)) << "entry " << i;
        for (std::int64_t i = -1; i <= entries10000 + 1; ++i)
            ASSERT_EQ(block.GetLevel10000(slot, i), entry10000(i)) << "entry " << i;
    }
}

// Whole has all 250 records; 999 samples give 9 records and no entry of 1000; a count of 0 leaves
// only the header; 153 records stop inside the first entry of 10000.
INSTANTIATE_TEST_SUITE_P(Summaries, DigitalExtLevelsTest,
                         ::testing::Values(ExtCase{"Whole", 25000, std::nullopt, 250},
                                           ExtCase{"UnderAThousandSamples", 999, std::nullopt, 9},
                                           ExtCase{"TruncatedAfterItsHeader", 20000, 0, 0},
                                           ExtCase{"ShortInsideAnEntryOf10000", 20000, 153, 153}),
                         [](const ::testing::TestParamInfo<ExtCase>& info) {
                             // Uses the case name as the test suffix.
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------------------
// Channel tables

// A table whose every field differs from slot to slot and from its neighbours.
void DistinctDigitalSettings(AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
    // Starts from the defaults so the analog table and the remaining fields hold valid values.
    testsupport::DefaultSettings(analog, digital);
    for (int j = 0; j < kDigitalSlots; ++j) {
        digital.LineWidth[j] = 2 + j % 4;
        digital.LineType[j] = 1 + j % 5;
        digital.Color[j] = static_cast<std::int32_t>(RGB(static_cast<BYTE>(3 * j), 7, static_cast<BYTE>(j)));
        digital.KY[j] = 1.5 + j;
        // Multiples of 0.125 are exact in binary, and Gain below is computed the same way in the
        // reference, so exact equality holds.
        digital.KSeek[j] = 0.125 * j;
        digital.Visible[j] = j % 2;
        digital.Gain[j] = 0.1 * (j + 1);
        WriteTextField(digital.Name[j], "Вход " + std::to_string(j));
    }
}

// Every byte, Reserved included, takes one value: 0 gives a clean reference, and 0xAB marks bytes
// that a store must leave alone.
std::unique_ptr<DigitalSettingsBlock> TableFilledWith(std::uint8_t byte) {
    auto table = std::make_unique<DigitalSettingsBlock>();
    std::memset(table.get(), byte, sizeof *table);
    return table;
}

class DigitalSettingsTest : public ::testing::TestWithParam<int> {
protected:
    DigitalSettingsTest() {
        testsupport::SessionPairRecipe recipe;
        recipe.version = GetParam();
        recipe.analogCount = 1;
        recipe.digitalCount = 9;
        recipe.sampleCount = 200;
        recipe.settings = DistinctDigitalSettings;
        // Blocks take the file version as the test parameter, so each version loads its own table
        // layout.
        m_pair = std::make_unique<DigitalPair>(WritePair(m_dir, recipe), GetParam());
        m_reference = TableFilledWith(0);
        const auto analog = std::make_unique<AnalogSettingsBlock>();
        // The reference is filled by the same function the file was written with; the analog table
        // is thrown away.
        DistinctDigitalSettings(*analog, *m_reference);
    }

    TempDir m_dir;
    std::unique_ptr<DigitalPair> m_pair;
    std::unique_ptr<DigitalSettingsBlock> m_reference;
};

TEST_P(DigitalSettingsTest, LoadsEveryFieldOfTheTableOfItsVersion) {
    const bool firstVersion = GetParam() == kGv1x;
    const CDigitalChannelData& block = m_pair->Block();
    const DigitalSettingsBlock& table = *m_reference;
    for (int j = 0; j < kDigitalSlots; ++j) {
        SCOPED_TRACE(j);
        // GV_1X tables have no pen: every curve is drawn thin and solid.
        EXPECT_EQ(block.GetLineWidth(j), firstVersion ? 1 : table.LineWidth[j]);
        EXPECT_EQ(block.GetLineType(j), firstVersion ? 0 : table.LineType[j]);
        EXPECT_EQ(block.GetColor(j), static_cast<COLORREF>(table.Color[j]));
        EXPECT_EQ(block.GetKY(j), table.KY[j]);
        EXPECT_EQ(block.GetKSeek(j), table.KSeek[j]);
        EXPECT_EQ(block.GetVisible(j), table.Visible[j]);
        EXPECT_EQ(block.GetGain(j), table.Gain[j]);
        EXPECT_EQ(block.GetName(j), "Вход " + std::to_string(j));
    }
}

TEST_P(DigitalSettingsTest, StoresTheTableFieldsAndLeavesTheRestOfTheImage) {
    const CDigitalChannelData& block = m_pair->Block();
    // A GV_1X table has its own layout, so it is compared whole with the reference converted to
    // that layout.
    if (GetParam() == kGv1x) {
        DigitalSettingsBlockV1 image;
        std::memset(&image, 0xAB, sizeof image);
        ASSERT_TRUE(block.GetSettingsV1(&image));
        const DigitalSettingsBlockV1 want = testsupport::ToSettingsV1(*m_reference);
        EXPECT_EQ(std::memcmp(&image, &want, sizeof image), 0);
        return;
    }
    const auto image = TableFilledWith(0xAB);
    ASSERT_TRUE(GetParam() == kGv2x ? block.GetSettingsV2(image.get()) : block.GetSettings(image.get()));
    // Fields are compared only up to Reserved, which the file does not carry back.
    EXPECT_EQ(std::memcmp(image.get(), m_reference.get(), offsetof(DigitalSettingsBlock, Reserved)), 0);
    // Every Reserved byte keeps its 0xAB, so the store writes the table fields only.
    EXPECT_EQ(std::count(std::begin(image->Reserved), std::end(image->Reserved), 0xAB),
              static_cast<std::ptrdiff_t>(sizeof image->Reserved));
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, DigitalSettingsTest, ::testing::Values(kGv1x, kGv2x, kGv3x));

TEST(DigitalTextTest, NamesLoadUpToTheirNulAndAtMost48Characters) {
    const auto table = TableFilledWith(0);
    // The NUL ends the name, so the trailing "CD" must not be read.
    std::memcpy(table->Name[0], "AB\0CD", 5);
    std::memset(table->Name[1], 'x', sizeof(TextField)); // no NUL at all
    std::memset(table->Name[2], '\xC0', 50);             // "А" in the files
    // A block with no files still accepts a table.
    CDigitalChannelData block(nullptr, nullptr, 0, nullptr, 0);
    ASSERT_TRUE(block.SetSettings(table.get()));
    EXPECT_EQ(block.GetName(0), "AB");
    // Without a NUL, loading stops at 48 characters, not at the field's end.
    EXPECT_EQ(block.GetName(1), std::string(48, 'x'));
    std::string cyrillic;
    for (int i = 0; i < 48; ++i)
        cyrillic += "А";
    EXPECT_EQ(block.GetName(2), cyrillic);
}

TEST(DigitalTextTest, LongNamesStayWholeUntilATableStoreCutsThemTo48Characters) {
    CDigitalChannelData block(nullptr, nullptr, 0, nullptr, 0);
    // A name longer than the field is held whole in memory.
    block.SetName(63, std::string(60, 'n'));
    block.SetName(0, "AB");
    EXPECT_EQ(block.GetName(63), std::string(60, 'n'));

    const auto image = TableFilledWith(0xAB);
    ASSERT_TRUE(block.GetSettings(image.get()));
    const auto field = [](const TextField& f) { return std::string(f, sizeof(TextField)); };
    // The field is 51 bytes: 48 characters of the name followed by 3 NULs.
    EXPECT_EQ(field(image->Name[63]), std::string(48, 'n') + std::string(3, '\0'));
    EXPECT_EQ(field(image->Name[0]), "AB" + std::string(49, '\0'));
    EXPECT_EQ(std::count(std::begin(image->Reserved), std::end(image->Reserved), 0xAB),
              static_cast<std::ptrdiff_t>(sizeof image->Reserved));
    // Storing the table does not shorten the name held by the block.
    EXPECT_EQ(block.GetName(63), std::string(60, 'n'));
}

} // namespace
