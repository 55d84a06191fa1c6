// Folds of long runs of level entries (a whole long session's extremes) against the plain fold of the same
// entries read one by one, for the analog and the digital block. The runs are hundreds of entries long, with
// the extremes planted at the first entry, at the edges of a block of 128 entries, past the last whole ten of
// a run and in the last entries, so that an entry left out anywhere in the run changes the answer.

#include "session/samples/AnalogChannelData.h"
#include "session/samples/DigitalChannelData.h"

#include "tests/session/ChannelBlockFixture.h"
#include "tests/support/MappedSessionPair.h"
#include "tests/support/RecordingDC.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

static void PrintTo(const CodePair& pair, std::ostream* os) {
    *os << "(" << pair.Max << ", " << pair.Min << ")";
}

static void PrintTo(const BitPair& pair, std::ostream* os) {
    *os << "(" << int{pair.Max} << ", " << int{pair.Min} << ")";
}

namespace {

constexpr int kAnalog = 2;
constexpr int kDigital = 4;
constexpr std::int64_t kSamples = 3'000'000; // 3,000 entries of level 1000, 300 of level 10000
constexpr std::int64_t kHugeCount = std::numeric_limits<std::int64_t>::max();

// The level-1000 entries whose records hold each channel's planted extremes.
constexpr std::int64_t kAnalogMaxEntry[kAnalog] = {0, 2999};
constexpr std::int64_t kAnalogMinEntry[kAnalog] = {2999, 128};
// Entry 2600 is the first of level-10000 entry 260, which a run of 5 + 256 entries there ends on.
constexpr std::int64_t kDigitalLowEntry[kDigital] = {0, 255, 2999, 2600};

bool InEntry(std::int64_t record, std::int64_t entry) {
    return record / 10 == entry;
}

// Analog records move within +/- 10,000 but for the planted extremes; digital records are (1, 1) but for
// a planted (0, 0).
void WriteRecord(std::int64_t record, std::uint8_t* bytes) {
    for (int i = 0; i < kAnalog; ++i) {
        const auto centre = static_cast<std::int32_t>((record * 7919 + i * 104729) % 20001 - 10000);
        CodePair pair{centre + 7, centre - 7};
        if (InEntry(record, kAnalogMaxEntry[i]) && record % 10 == 3)
            pair.Max = 2'000'000'000;
        if (InEntry(record, kAnalogMinEntry[i]) && record % 10 == 8)
            pair.Min = -2'000'000'000;
        std::memcpy(bytes + i * sizeof pair, &pair, sizeof pair);
    }
    for (int j = 0; j < kDigital; ++j) {
        const BitPair pair = InEntry(record, kDigitalLowEntry[j]) ? BitPair{0, 0} : BitPair{1, 1};
        std::memcpy(bytes + kAnalog * sizeof(CodePair) + j * sizeof pair, &pair, sizeof pair);
    }
}

class LongLevelRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new testsupport::TempDir();
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = kAnalog;
        recipe.digitalCount = kDigital;
        recipe.sampleCount = kSamples;
        recipe.sparseSamples = true;
        recipe.extRecord = WriteRecord;
        const std::string path = blocktest::WritePair(*s_dir, recipe);
        s_analog = new blocktest::MappedBlock<CAnalogChannelData>(path, kGv3x);
        s_digital = new blocktest::MappedBlock<CDigitalChannelData>(path, kGv3x);
    }
    static void TearDownTestSuite() {
        delete s_analog;
        delete s_digital;
        delete s_dir;
    }

    // Runs of `items` entries: whole, shifted, reaching out at either end or both, long enough for blocks
    // and a tail, and just long enough for one block of folds.
    static std::vector<std::pair<std::int64_t, std::int64_t>> Runs(std::int64_t items) {
        return {{0, items},          {1, items - 1},  {-3, items + 10},   {items - 257, 256},
                {items - 256, 1000}, {5, 256},        {129, items - 140}, {items / 10, items - items / 5},
                {0, items - 1},      {3, kHugeCount}, {-1, items - 255},  {items - 300, 299}};
    }

    // The block's fold of every run of both levels against the plain fold of its entries.
    template <typename Pair, typename Block>
    static void ExpectPlainFolds(const Block& block, int slots) {
        struct Level {
            const char* name;
            std::int64_t items;
            Pair (Block::*fold)(int, std::int64_t, std::int64_t) const;
            Pair (Block::*entry)(int, std::int64_t) const;
        };
        const Level levels[] = {
            {"level 1000", kSamples / 1000, &Block::GetLevel1000MinMax, &Block::GetLevel1000},
            {"level 10000", kSamples / 10000, &Block::GetLevel10000MinMax, &Block::GetLevel10000},
        };
        for (const Level& level : levels)
            for (int slot = 0; slot <= slots; ++slot) {
                const auto entry = [&](std::int64_t i) { return (block.*level.entry)(slot, i); };
                for (const auto& [start, count] : Runs(level.items)) {
                    const std::int64_t plainCount = count == kHugeCount ? level.items - start + 1 : count;
                    EXPECT_EQ((block.*level.fold)(slot, start, count),
                              blocktest::FoldOfRun<Pair>(start, plainCount, entry))
                        << level.name << ", slot " << slot << ", run " << start << " + " << count;
                }
            }
    }

    static testsupport::TempDir* s_dir;
    static blocktest::MappedBlock<CAnalogChannelData>* s_analog;
    static blocktest::MappedBlock<CDigitalChannelData>* s_digital;
};

testsupport::TempDir* LongLevelRunTest::s_dir = nullptr;
blocktest::MappedBlock<CAnalogChannelData>* LongLevelRunTest::s_analog = nullptr;
blocktest::MappedBlock<CDigitalChannelData>* LongLevelRunTest::s_digital = nullptr;

TEST_F(LongLevelRunTest, AnalogFoldsOfLongRunsAreThePlainFoldsOfTheirEntries) {
    const CAnalogChannelData& block = s_analog->Block();
    ASSERT_EQ(block.GetLevel1000(0, 0).Max, 2'000'000'000);
    ASSERT_EQ(block.GetLevel1000(1, 128).Min, -2'000'000'000);
    // The slot past the channels checks the block's answer for a slot without samples.
    ExpectPlainFolds<CodePair>(block, kAnalog);
}

TEST_F(LongLevelRunTest, DigitalFoldsOfLongRunsAreThePlainFoldsOfTheirEntries) {
    const CDigitalChannelData& block = s_digital->Block();
    ASSERT_EQ(block.GetLevel1000(1, 255), (BitPair{0, 0}));
    ASSERT_EQ(block.GetLevel1000(1, 256), (BitPair{1, 1}));
    ExpectPlainFolds<BitPair>(block, kDigital);
}

// A session builds the levels of both its blocks in one pass over the .ext, and a long .ext in parts on
// several threads at once (9.6 MB of records here: two parts wherever two processors run the test); a block
// building its own reads the .ext whole on one thread. Drawn one level entry per pixel column, every entry of
// both levels of every channel must come out the same, those at the parts' edges included.
TEST(SharedLevelBuildTest, LevelsBuiltInPartsAreThoseOfOneWholeRead) {
    constexpr std::int64_t kLongSamples = 40'000'000;
    testsupport::TempDir dir;
    testsupport::SessionPairRecipe recipe;
    recipe.analogCount = kAnalog;
    recipe.digitalCount = kDigital;
    recipe.sampleCount = kLongSamples;
    recipe.sparseSamples = true;
    recipe.extRecord = WriteRecord;
    const std::string path = blocktest::WritePair(dir, recipe);
    testsupport::MappedSessionPair pair(path);
    blocktest::MappedBlock<CAnalogChannelData> analog(path, kGv3x);
    blocktest::MappedBlock<CDigitalChannelData> digital(path, kGv3x);
    // At these widths the whole session is drawn from level 10000 and from level 1000, one entry a column.
    for (const int width : {static_cast<int>(kLongSamples / 10000), static_cast<int>(kLongSamples / 1000)}) {
        SCOPED_TRACE(width);
        testsupport::RecordingDC shared;
        pair.Session().DrawAllChannels(&shared, 0, 0, width, 1000, TRUE, FALSE, FALSE, FALSE, TRUE);
        testsupport::RecordingDC own;
        const double last = kLongSamples - 1;
        analog.Block().DrawAllChannels(&own, 0, 0, width, 1000, 0, last, TRUE, FALSE, FALSE, FALSE, TRUE);
        digital.Block().DrawAllChannels(&own, 0, 0, width, 1000, 0, last, TRUE, FALSE, FALSE, TRUE);
        const std::vector<CPoint> sharedTargets = shared.LineTargets();
        ASSERT_GE(sharedTargets.size(), static_cast<std::size_t>(width) * (kAnalog + kDigital));
        EXPECT_TRUE(sharedTargets == own.LineTargets());
    }
}

} // namespace
