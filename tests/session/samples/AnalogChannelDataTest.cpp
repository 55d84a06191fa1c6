/*
 * Tests CAnalogChannelData, which reads the 32-bit codes of analog slots from the records of a .gv
 * and min/max pairs of those codes from the .ext of the same pair. A narrow mapping geometry keeps
 * its one view of the .gv to 8,192 bytes, so short files make readers slide and cross window
 * boundaries; codes are compared with bytes read straight from the file. Level tests compare
 * levels of 100, 1,000 and 10,000 samples and their folds with folds built here from the
 * generating functions, and table tests load and store every channel field of each file version.
 */
#include "session/samples/AnalogChannelData.h"
#include "platform/core/FileMapping.h"
#include "session/file/SessionHeader.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include "tests/session/ChannelBlockFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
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
static void PrintTo(const CodePair& pair, std::ostream* os) {
    *os << "(" << pair.Max << ", " << pair.Min << ")";
}

namespace {

using blocktest::FileBytes;
using blocktest::Folded;
using blocktest::WritePair;
using AnalogPair = blocktest::MappedBlock<CAnalogChannelData>;

// Fixes CodePair as the result type of the fixture's fold, so cases pass only start, count and the
// item function.
template <typename Item>
CodePair FoldOfRun(std::int64_t start, std::int64_t count, Item item) {
    return blocktest::FoldOfRun<CodePair>(start, count, item);
}

using testsupport::TempDir;

// Extremes of the index type, to drive start + count and sample offsets to where unchecked
// arithmetic would overflow.
constexpr std::int64_t kHugeCount = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLowestIndex = std::numeric_limits<std::int64_t>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Views of 4,096-byte granules, two to a window: a window is 8,192 bytes, so short files cross many.
constexpr platform::MappingGeometry kNarrowGeometry{4096, 2};
// The same granule and window sizes as kNarrowGeometry, for offset arithmetic in the tests; they
// must change with it.
constexpr std::uint64_t kNarrowGranule = 4096;
constexpr std::uint64_t kNarrowWindow = 8192;

// The .gv header of each version, which places sample 0.
std::int64_t GvHeaderBytes(int version) {
    // Any version other than kGv1x and kGv2x takes the GV_3X size.
    switch (version) {
    case kGv1x:
        return 31965;
    case kGv2x:
        return 34929;
    default:
        return 34933;
    }
}

// Codes whose four bytes change from sample to sample and from channel to channel, so that bytes read from
// the wrong place cannot give the right code by chance.
std::int32_t HashedCode(int channel, std::int64_t sample) {
    // For channels 0 to 2, 3 × sample + channel + 1 differs for every channel and sample, and
    // multiplying by an odd number is one-to-one modulo 2^32, so no two codes of a recording
    // coincide.
    return static_cast<std::int32_t>(0x9E3779B1u * static_cast<std::uint32_t>(3 * sample + channel + 1));
}

// A saw of 50 steps above a base of its own per channel, with single spikes and dips placed so that each
// resolution GetMinMaxPercent may choose sees different extremes.
std::int32_t SpikyCode(int channel, std::int64_t sample) {
    // The saw runs from 1000 + 100 × channel to 49 above that; the spikes at 100, 1200 and 15000
    // lie above and the dips at 250, 2500 and 12000 below every saw value, so a fold shows each
    // one exactly when its sample is inside the range read.
    switch (sample) {
    case 100:
        return 5000 + channel;
    case 250:
        return -2000 - channel;
    case 1200:
        return 7000 + channel;
    case 2500:
        return -4000 - channel;
    case 12000:
        return -6000 - channel;
    case 15000:
        return 9000 + channel;
    default:
        return 1000 + 100 * channel + static_cast<std::int32_t>(sample % 50);
    }
}

// Codes above zero everywhere, so that a (0, 0) pair folded in shows as a minimum of 0. The extremes of each
// thousand samples lie in its first and last hundred, and those of each ten thousand in its first and last
// thousand, so that a level built from fewer records or entries than it should misses them.
std::int32_t PositiveCode(int channel, std::int64_t sample) {
    // base lies from 1000 + 100 × channel to 499 above it. Sample 9950 of each ten thousand lies
    // above and sample 7 below every other code, and samples 950 and 5 of each thousand above and
    // below every base: sample 1950 of channel 0 gives base + 1001, sample 1005 gives 400.
    const std::int32_t base =
        1000 + 100 * channel + static_cast<std::int32_t>((sample * 37 + channel * 11) % 500);
    if (sample % 10000 == 9950)
        return base + 5000;
    if (sample % 10000 == 7)
        return 200 + channel;
    if (sample % 1000 == 950)
        return base + 1000 + static_cast<std::int32_t>(sample / 1000);
    if (sample % 1000 == 5)
        return 400 + channel;
    return base;
}

// The codes of samples first .. first + count - 1 (all inside the recording) folded by code.
template <typename Code>
CodePair CodeRange(Code code, int channel, std::int64_t first, std::int64_t count) {
    // Starts from the first code rather than a (0, 0) pair, so no zero is folded in; count must be
    // at least 1.
    CodePair pair{code(channel, first), code(channel, first)};
    for (std::int64_t k = first + 1; k < first + count; ++k)
        pair = Folded(pair, CodePair{code(channel, k), code(channel, k)});
    return pair;
}

// Every reader of a block that holds nothing answers 0, "" or (0, 0).
void ExpectEmpty(const CAnalogChannelData& block) {
    // Slots 0, 2 and 31 cover the first, a middle and the last slot of the table.
    for (const int slot : {0, 2, 31}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(block.GetCode(slot, 0), 0);
        EXPECT_EQ(block.GetCode(slot, 150), 0);
        EXPECT_EQ(block.GetCodeAt(slot, 10.5), 0);
        // Filled with -1 first, so entries the reader leaves unwritten show.
        std::vector<std::int32_t> run(300, -1);
        block.ReadCodes(slot, 0, 300, run.data());
        EXPECT_EQ(std::count(run.begin(), run.end(), 0), 300);
        EXPECT_EQ(block.GetLevel100(slot, 0), CodePair{});
        EXPECT_EQ(block.GetLevel1000(slot, 0), CodePair{});
        EXPECT_EQ(block.GetLevel10000(slot, 0), CodePair{});
        EXPECT_EQ(block.GetCodeMinMax(slot, 0, 300), CodePair{});
        EXPECT_EQ(block.GetLevel100MinMax(slot, 0, 3), CodePair{});
        EXPECT_EQ(block.GetLevel1000MinMax(slot, 0, 3), CodePair{});
        EXPECT_EQ(block.GetLevel10000MinMax(slot, 0, 3), CodePair{});
        double min = -1;
        double max = -1;
        // Even an empty block answers true here, with both percents 0; only an out-of-range slot
        // or a null output answers false, as MinMaxPercentSurvivesAnyRangeAndRefusesBadRequests
        // checks.
        EXPECT_TRUE(block.GetMinMaxPercent(slot, 0, 100, &min, &max));
        EXPECT_EQ(min, 0);
        EXPECT_EQ(max, 0);
        EXPECT_EQ(block.GetLineWidth(slot), 0);
        EXPECT_EQ(block.GetLineType(slot), 0);
        EXPECT_EQ(block.GetColor(slot), 0u);
        EXPECT_EQ(block.GetKY(slot), 0);
        EXPECT_EQ(block.GetKSeek(slot), 0);
        EXPECT_EQ(block.GetVisible(slot), 0);
        EXPECT_EQ(block.GetNominal(slot), 0);
        EXPECT_EQ(block.GetGain(slot), 0);
        EXPECT_EQ(block.GetOffset(slot), 0);
        EXPECT_EQ(block.GetName(slot), "");
        EXPECT_EQ(block.GetUnit(slot), "");
    }
}

// ---------------------------------------------------------------------------------------------------------
// Reading codes through the sliding view

// Three analog channels and no digital ones: 12-byte records, the last ending exactly at the end of the file.
class AnalogWindowTest : public ::testing::Test {
protected:
    static constexpr int kAnalog = 3;
    // Three 4-byte codes and no digital bytes make a 12-byte record.
    static constexpr std::int64_t kRecordBytes = 12;

    // The first count from 1,000 whose file ends 1 to 3 bytes past a window boundary, so that its last code
    // straddles that boundary.
    static std::int64_t SampleCountEndingAcrossWindow(std::int64_t headerSize) {
        // The tail, (header + n × 12) mod 8,192, moves in steps of 4 as n grows, so it can reach 1
        // to 3 only when the header size mod 4 is 1 to 3; all three header sizes are 1 mod 4, and
        // 8,192 counts reach every such remainder. 0 means none was found, which the callers
        // assert against.
        for (std::int64_t n = 1000; n < 1000 + static_cast<std::int64_t>(kNarrowWindow); ++n) {
            const auto tail = static_cast<std::uint64_t>(headerSize + n * kRecordBytes) % kNarrowWindow;
            if (tail >= 1 && tail <= 3)
                return n;
        }
        return 0;
    }

    static std::int64_t CodeOffset(std::int64_t headerSize, int slot, std::int64_t sample) {
        // The codes of one sample lie side by side: in GV_3X, slot 1 of sample 2 sits at 34,933 +
        // 2 × 12 + 4 = 34,961.
        return headerSize + sample * kRecordBytes + 4 * slot;
    }

    // The first code inside samples 0 .. count - 2 whose bytes satisfy where(offset); sample -1 when none
    // does.
    template <typename Where>
    static std::pair<std::int64_t, int> FirstCodeWhere(std::int64_t headerSize, std::int64_t count,
                                                       Where where) {
        // k + 1 < count leaves out the last sample, whose codes are checked separately.
        for (std::int64_t k = 0; k + 1 < count; ++k)
            for (int slot = 0; slot < kAnalog; ++slot)
                if (where(static_cast<std::uint64_t>(CodeOffset(headerSize, slot, k))))
                    return {k, slot};
        return {-1, 0};
    }

    // Offsets 8,189 to 8,191 past a boundary start a 4-byte code that ends past the next boundary;
    // 8,188 ends exactly on it.
    static bool StraddlesWindow(std::uint64_t offset) { return offset % kNarrowWindow > kNarrowWindow - 4; }

    // trailingBytes are added after the last whole record; the codes follow HashedCode.
    std::string WriteNarrowPair(int version, std::int64_t sampleCount, int trailingBytes = 0) {
        testsupport::SessionPairRecipe recipe;
        recipe.trailingBytes = trailingBytes;
        recipe.version = version;
        recipe.analogCount = kAnalog;
        recipe.digitalCount = 0;
        recipe.sampleCount = sampleCount;
        recipe.code = HashedCode;
        return WritePair(m_dir, recipe);
    }

    // In force before any block is built, as a block takes the geometry when it is built.
    platform::ScopedMappingGeometry m_geometry{kNarrowGeometry};
    TempDir m_dir;
};

class AnalogWindowVersionTest : public AnalogWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(AnalogWindowVersionTest, ReadsEveryStoredCodeAndZeroOutsideTheRecording) {
    const int version = GetParam();
    const std::int64_t header = GvHeaderBytes(version);
    // n is the sample count whose last code straddles a window boundary.
    const std::int64_t n = SampleCountEndingAcrossWindow(header);
    ASSERT_GT(n, 0);
    const std::string path = WriteNarrowPair(version, n);
    const std::vector<std::uint8_t> gv = FileBytes(path);
    // No trailing bytes: the file ends with the last record.
    ASSERT_EQ(gv.size(), static_cast<std::size_t>(header + n * kRecordBytes));
    const auto stored = [&](int slot, std::int64_t k) {
        std::int32_t code;
        std::memcpy(&code, gv.data() + CodeOffset(header, slot, k), sizeof code);
        return code;
    };
    const auto [straddleSample, straddleSlot] = FirstCodeWhere(header, n, StraddlesWindow);
    ASSERT_GE(straddleSample, 0);
    ASSERT_TRUE(StraddlesWindow(static_cast<std::uint64_t>(CodeOffset(header, kAnalog - 1, n - 1))));

    // Built after the file bytes are read, with no code read through it yet.
    AnalogPair pair(path, version);
    CAnalogChannelData& block = pair.Block();
    // Codes straddling a window boundary, first from a view not yet placed.
    EXPECT_EQ(block.GetCode(straddleSlot, straddleSample), stored(straddleSlot, straddleSample));
    EXPECT_EQ(block.GetCode(kAnalog - 1, n - 1), stored(kAnalog - 1, n - 1));
    // Forwards, then backwards so that the view also slides towards the start.
    for (std::int64_t k = 0; k < n; ++k)
        for (int slot = 0; slot < kAnalog; ++slot)
            ASSERT_EQ(block.GetCode(slot, k), stored(slot, k)) << "slot " << slot << ", sample " << k;
    // Backwards from the end, so the view must also slide towards the start of the file.
    for (std::int64_t k = n - 1; k >= 0; --k)
        for (int slot = 0; slot < kAnalog; ++slot)
            ASSERT_EQ(block.GetCode(slot, k), stored(slot, k)) << "slot " << slot << ", sample " << k;
    // Samples before 0 and from n on, including the extremes of the index type, read 0 for every
    // slot with samples.
    for (int slot = 0; slot < kAnalog; ++slot)
        for (const std::int64_t outside : {std::int64_t{-1}, n, n + 1, kLowestIndex, kHugeCount})
            EXPECT_EQ(block.GetCode(slot, outside), 0) << "slot " << slot << ", sample " << outside;
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, AnalogWindowVersionTest, ::testing::Values(kGv1x, kGv2x, kGv3x));

// A view starts on the window boundary below the wanted bytes, or on their granule when they would cross the
// end of that window, and reaches a window's length or the end of the file.
TEST_F(AnalogWindowTest, AViewIsPlacedOnTheWindowOrTheGranuleOfTheWantedBytes) {
    const std::int64_t header = GvHeaderBytes(kGv3x);
    const std::int64_t n = SampleCountEndingAcrossWindow(header);
    const std::string path = WriteNarrowPair(kGv3x, n);
    const auto fileSize = static_cast<std::uint64_t>(header + n * kRecordBytes);
    // The last multiple of 8,192 inside the file; the file ends 1 to 3 bytes past it.
    const std::uint64_t lastBoundary = fileSize / kNarrowWindow * kNarrowWindow;

    struct Placement {
        const char* what;
        std::pair<std::int64_t, int> code;
        std::uint64_t viewStart;
    };
    const auto inner = FirstCodeWhere(header, n, StraddlesWindow);
    const auto innerOffset = static_cast<std::uint64_t>(CodeOffset(header, inner.second, inner.first));
    // Inside the second granule of the window before the last boundary: a granule start would be wrong.
    const auto late = FirstCodeWhere(header, n, [&](std::uint64_t offset) {
        return offset >= lastBoundary - kNarrowGranule && offset + 4 <= lastBoundary;
    });
    const auto lastOffset = fileSize - 4;
    // Expected starts: the window below late, the granule of inner, which is the second granule of
    // its window, and the granule of the last code.
    const Placement placements[] = {
        {"a code inside a window", late, lastBoundary - kNarrowWindow},
        {"a code straddling a window boundary", inner, innerOffset / kNarrowGranule * kNarrowGranule},
        {"the last code, straddling the last boundary",
         {n - 1, kAnalog - 1},
         lastOffset / kNarrowGranule * kNarrowGranule},
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.what);
        ASSERT_GE(placement.code.first, 0);
        // A fresh pair for each placement, so no view is placed yet; MappedBytes is read after the
        // pair is built, so only the view the one read places counts.
        AnalogPair pair(path, kGv3x);
        const std::uint64_t before = platform::MappedBytes();
        (void)pair.Block().GetCode(placement.code.second, placement.code.first);
        // The mapping grows by one view: a window's length, or less where the file ends first.
        EXPECT_EQ(platform::MappedBytes() - before, std::min(kNarrowWindow, fileSize - placement.viewStart));
    }
}

TEST_F(AnalogWindowTest, RunsReadWhatSingleReadsReadAcrossWindowsAndOutsideTheRecording) {
    const std::int64_t header = GvHeaderBytes(kGv3x);
    const std::int64_t n = 3000;
    // A partial record after the last sample holds bytes that no run may take for samples from N on.
    const std::string path = WriteNarrowPair(kGv3x, n, kRecordBytes - 1);
    const std::vector<std::uint8_t> gv = FileBytes(path);
    // The answer any reader must give: the stored code, or 0 for a slot from 3 on or below 0, or
    // for a sample outside 0 .. n - 1.
    const auto expected = [&](int slot, std::int64_t k) {
        std::int32_t code = 0;
        if (slot >= 0 && slot < kAnalog && k >= 0 && k < n)
            std::memcpy(&code, gv.data() + CodeOffset(header, slot, k), sizeof code);
        return code;
    };
    const std::int64_t straddle = FirstCodeWhere(header, n, StraddlesWindow).first;
    ASSERT_GE(straddle, 0);

    AnalogPair pair(path, kGv3x);
    // Runs partly before the start, past the end, around the whole recording, across a straddling
    // code, over many windows, wholly after, wholly before, and of one sample.
    const std::pair<std::int64_t, std::int64_t> runs[] = {
        {-5, 20}, {n - 7, 15}, {-3, n + 6}, {straddle - 2, 5}, {100, 1500}, {n, 4}, {-10, 4}, {2000, 1},
    };
    for (const auto& [start, count] : runs) {
        for (const int slot : {0, 1, 2, 3, 32, -1}) {
            SCOPED_TRACE(testing::Message() << "slot " << slot << ", run " << start << " + " << count);
            // 0x7F7F7F7F marks entries the run left unwritten.
            std::vector<std::int32_t> out(static_cast<std::size_t>(count), 0x7F7F7F7F);
            pair.Block().ReadCodes(slot, start, count, out.data());
            for (std::int64_t i = 0; i < count; ++i)
                ASSERT_EQ(out[static_cast<std::size_t>(i)], expected(slot, start + i))
                    << "sample " << start + i;
        }
    }
}

TEST_F(AnalogWindowTest, ReadingAWholeFileMapsOneWindowOfItBesidesTheExt) {
    const std::int64_t n = 5000;
    const std::string path = WriteNarrowPair(kGv3x, n);
    // Taken before the pair is built, so the .ext mapping counts towards the peak; the peak is
    // reset after building, so only mappings held while reading count.
    const std::uint64_t before = platform::MappedBytes();
    AnalogPair pair(path, kGv3x);
    // Over eight windows long, so mapping the whole .gv at once would break the bound below.
    ASSERT_GT(pair.Gv().FileSize(), 8 * kNarrowWindow);
    platform::ResetPeakMappedBytes();

    for (std::int64_t k = 0; k < n; ++k)
        for (int slot = 0; slot < kAnalog; ++slot)
            ASSERT_EQ(pair.Block().GetCode(slot, k), HashedCode(slot, k));
    std::vector<std::int32_t> run(static_cast<std::size_t>(n));
    pair.Block().ReadCodes(1, 0, n, run.data());
    // A run over all 5,000 samples and a fold over them must also stay within one view.
    EXPECT_EQ(run.back(), HashedCode(1, n - 1));
    (void)pair.Block().GetCodeMinMax(2, 0, n);

    EXPECT_LE(platform::PeakMappedBytes() - before, kNarrowWindow + pair.Ext().FileSize());
}

// Readers far apart keep moving the one view of the block under each other.
TEST_F(AnalogWindowTest, ReadersOnSeveralThreadsAllReadTheStoredCodes) {
    const std::int64_t n = 20000;
    AnalogPair pair(WriteNarrowPair(kGv3x, n), kGv3x);
    const CAnalogChannelData& block = pair.Block();
    std::atomic<int> wrong{0};
    {
        std::vector<std::jthread> readers;
        // The jthreads join at the end of the enclosing block, before wrong is read; wrong is
        // atomic as all four threads add to it.
        for (int t = 0; t < 4; ++t)
            readers.emplace_back([&, t] {
                std::vector<std::int32_t> run(64);
                for (int round = 0; round < 300; ++round) {
                    // Each thread keeps to its own quarter: at most 3 × 5,000 + 999 + 63 = 16,062,
                    // so every run stays inside the 20,000 samples.
                    const std::int64_t at = t * n / 4 + (round * 37) % 1000;
                    const int slot = (round + t) % kAnalog;
                    if (block.GetCode(slot, at) != HashedCode(slot, at))
                        ++wrong;
                    block.ReadCodes(slot, at, 64, run.data());
                    for (std::int64_t k = 0; k < 64; ++k)
                        if (run[static_cast<std::size_t>(k)] != HashedCode(slot, at + k))
                            ++wrong;
                }
            });
    }
    EXPECT_EQ(wrong.load(), 0);
}

// ---------------------------------------------------------------------------------------------------------
// Levels, folds, values and slots of a long session

class AnalogLevelsTest : public ::testing::Test {
protected:
    static constexpr int kAnalog = 3;
    // 25,000 samples give 250 .ext records, 25 entries of level 1000 and 2 of level 10000, so
    // samples from 20,000 on lie in no entry of that level.
    static constexpr std::int64_t kSamples = 25000;

    // m_dir, m_path and m_pair are declared in that order, so the folder exists before the pair is
    // written and the block is built over a written file.
    AnalogLevelsTest() : m_path(WriteSpikyPair(m_dir)), m_pair(m_path, kGv3x) {}

    static std::string WriteSpikyPair(const TempDir& dir) {
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = kAnalog;
        recipe.digitalCount = 2;
        recipe.sampleCount = kSamples;
        recipe.code = SpikyCode;
        // A partial record after the last sample holds bytes that no reader may take for sample N.
        recipe.trailingBytes = 12; // records are 13 bytes
        // Every slot, including those without samples, gets gain 0.25, offset -3 and nominal 50 ×
        // (slot + 1).
        recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
            testsupport::DefaultSettings(analog, digital);
            for (int i = 0; i < kAnalogSlots; ++i) {
                analog.Gain[i] = 0.25;
                analog.Offset[i] = -3;
                analog.Nominal[i] = 50.0 * (i + 1);
            }
        };
        return WritePair(dir, recipe);
    }

    // The fixture's calibration: value = 0.25 x code - 3, nominal 50 x (slot + 1).
    static double Percent(int slot, std::int32_t code) {
        // For example slot 0, code 5000: (1250 - 3) × 100 / 50 = 2,494.
        return (0.25 * code - 3) * 100 / (50.0 * (slot + 1));
    }

    // Item i of a level whose items each cover span samples; (0, 0) outside the level or for a slot without
    // samples.
    static CodePair LevelItem(int slot, std::int64_t span, std::int64_t i) {
        // Items count only whole spans: 25,000 / 10,000 = 2 items for level 10000.
        if (slot < 0 || slot >= kAnalog || i < 0 || i >= kSamples / span)
            return {};
        return CodeRange(SpikyCode, slot, i * span, span);
    }

    CAnalogChannelData& Block() { return m_pair.Block(); }

    TempDir m_dir;
    std::string m_path;
    AnalogPair m_pair;
};

struct AnalogFoldLevel {
    const char* name;
    std::int64_t span; // samples per item
    CodePair (CAnalogChannelData::*fold)(int, std::int64_t, std::int64_t) const;
};

// Span 1 makes GetCodeMinMax a fold over raw codes, so the same cases cover all four readers.
constexpr AnalogFoldLevel kAnalogFoldLevels[] = {
    {"codes", 1, &CAnalogChannelData::GetCodeMinMax},
    {"level 100", 100, &CAnalogChannelData::GetLevel100MinMax},
    {"level 1000", 1000, &CAnalogChannelData::GetLevel1000MinMax},
    {"level 10000", 10000, &CAnalogChannelData::GetLevel10000MinMax},
};

TEST_F(AnalogLevelsTest, FoldsStartFromTheFirstItemAndCountItemsOutsideAsZeroPairs) {
    for (const AnalogFoldLevel& level : kAnalogFoldLevels) {
        const std::int64_t items = kSamples / level.span;
        // Runs that are empty, of negative count, wholly or partly outside on either side, and
        // inside; the expected fold counts each item outside the level as a (0, 0) pair.
        const std::pair<std::int64_t, std::int64_t> runs[] = {
            {0, 0},  {1, -3},         {items - 1, 0}, {0, items},     {1, items - 2},  {-2, 5},
            {-6, 3}, {items - 3, 10}, {items, 0},     {items + 4, 2}, {-1, items + 2}, {items / 3, items / 2},
        };
        // Slot 3 has settings but no samples, so every item of it is (0, 0).
        for (const int slot : {0, 1, 2, 3}) {
            const auto item = [&](std::int64_t i) { return LevelItem(slot, level.span, i); };
            for (const auto& [start, count] : runs)
                EXPECT_EQ((Block().*level.fold)(slot, start, count), FoldOfRun(start, count, item))
                    << level.name << ", slot " << slot << ", run " << start << " + " << count;
        }
    }
}

TEST_F(AnalogLevelsTest, RunsWithHugeCountsAnswerLikeTheRunToTheEndPlusOneOutsideItem) {
    for (const AnalogFoldLevel& level : kAnalogFoldLevels) {
        const std::int64_t items = kSamples / level.span;
        for (const int slot : {0, 2}) {
            const auto item = [&](std::int64_t i) { return LevelItem(slot, level.span, i); };
            // From start 0 on level 100 the answer folds the 250 records and one (0, 0) pair; from
            // -4, four pairs before, the 250 records and one after.
            for (const std::int64_t start : {std::int64_t{0}, items / 2, items - 1, std::int64_t{-4}})
                EXPECT_EQ((Block().*level.fold)(slot, start, kHugeCount),
                          FoldOfRun(start, items - start + 1, item))
                    << level.name << ", slot " << slot << ", start " << start;
            // A run starting at the lowest index or at the huge count holds no item of the level.
            EXPECT_EQ((Block().*level.fold)(slot, kLowestIndex, kHugeCount), CodePair{}) << level.name;
            EXPECT_EQ((Block().*level.fold)(slot, kHugeCount, kHugeCount), CodePair{}) << level.name;
        }
    }
}

TEST_F(AnalogLevelsTest, MinMaxPercentReadsTheCoarsestLevelThatResolvesTheRange) {
    struct Case {
        double first;
        double last;
        std::int64_t sampleFirst; // the samples whose codes the answer must fold
        std::int64_t sampleCount;
    };
    // By these cases, a width (last - first) of up to 100 reads raw codes, up to 1,000 .ext
    // records, up to 10,000 entries of level 1000, and more entries of level 10000; first and the
    // width, each divided by the item span and truncated, give the first item and the count. For
    // example 300 .. 1250 has width 950: records 3 to 11, samples 300 to 1,199.
    const Case cases[] = {
        {0, 100, 0, 100},           // raw codes; the spike at 100 stays out
        {0, 150, 0, 100},           // one .ext record
        {50, 150, 50, 100},         // raw codes reaching the spike
        {150, 250, 150, 100},       // a width of 100 still reads raw codes
        {0.9, 100.5, 0, 99},        // start and count truncated
        {-0.5, 99, 0, 99},          // truncated toward zero, not down
        {0, 1000, 0, 1000},         // ten records
        {300, 1250, 300, 900},      // records 3 .. 11
        {2600, 3600, 2600, 1000},   // a width of 1000 still reads records: the dip at 2500 stays out
        {0, 1500, 0, 1000},         // one entry of level 1000: the spike at 1200 stays out
        {1000, 3000, 1000, 2000},   // entries 1 and 2 of level 1000
        {2000, 12000, 2000, 10000}, // a width of 10000 still reads entries of level 1000
        {0, 15000, 0, 10000},       // one entry of level 10000: the dip at 12000 stays out
        {0, 20000, 0, 20000},       // both entries of level 10000
        {24990, 25010, 24990, 20},  // raw codes reaching past the end
        {24950, 25900, 24900, 900}, // records reaching past the end
    };
    for (const Case& c : cases) {
        for (int slot = 0; slot < kAnalog; ++slot) {
            // The fold of the samples the answer must cover, with a (0, 0) pair for each sample
            // past the end, as in the last two cases.
            const CodePair want = FoldOfRun(c.sampleFirst, c.sampleCount, [&](std::int64_t k) {
                return k >= 0 && k < kSamples ? CodePair{SpikyCode(slot, k), SpikyCode(slot, k)} : CodePair{};
            });
            double min = kNaN;
            double max = kNaN;
            ASSERT_TRUE(Block().GetMinMaxPercent(slot, c.first, c.last, &min, &max));
            EXPECT_DOUBLE_EQ(min, Percent(slot, want.Min))
                << "slot " << slot << ", " << c.first << " .. " << c.last;
            EXPECT_DOUBLE_EQ(max, Percent(slot, want.Max))
                << "slot " << slot << ", " << c.first << " .. " << c.last;
        }
    }
}

TEST_F(AnalogLevelsTest, MinMaxPercentSurvivesAnyRangeAndRefusesBadRequests) {
    // NaN, huge, inverted and infinite ranges; every one must answer true with finite percents.
    const std::pair<double, double> ranges[] = {
        {kNaN, 5},       {0, kNaN},        {kNaN, kNaN},   {1e300, 2e300},
        {-1e300, 1e300}, {1e300, 0},       {0, kInfinity}, {-kInfinity, kInfinity},
        {-1e18, 1e18},   {9.2e18, 9.3e18},
    };
    for (const auto& [first, last] : ranges) {
        double min = kNaN;
        double max = kNaN;
        EXPECT_TRUE(Block().GetMinMaxPercent(1, first, last, &min, &max)) << first << " .. " << last;
        EXPECT_TRUE(std::isfinite(min) && std::isfinite(max)) << first << " .. " << last;
    }
    double min = 0;
    double max = 0;
    // Only a slot outside the table or a null output answers false.
    EXPECT_FALSE(Block().GetMinMaxPercent(32, 0, 100, &min, &max));
    EXPECT_FALSE(Block().GetMinMaxPercent(-1, 0, 100, &min, &max));
    EXPECT_FALSE(Block().GetMinMaxPercent(0, 0, 100, nullptr, &max));
    EXPECT_FALSE(Block().GetMinMaxPercent(0, 0, 100, &min, nullptr));
}

TEST_F(AnalogLevelsTest, APositionReadsTheSampleItTruncatesTo) {
    // Positions truncate toward zero; -1.0, NaN, ±1e300 and infinity must read what sample -1
    // reads, code 0, whose value is -3 and whose percent for slot 1 is -3.
    const std::pair<double, std::int64_t> positions[] = {
        {2.9, 2},
        {-0.5, 0},
        {-1.0, -1},
        {kSamples - 0.5, kSamples - 1},
        {kSamples, kSamples},
        {kNaN, -1},
        {1e300, -1},
        {-1e300, -1},
        {kInfinity, -1},
    };
    for (const auto& [x, sample] : positions) {
        const std::int32_t want = sample >= 0 && sample < kSamples ? SpikyCode(1, sample) : 0;
        EXPECT_EQ(Block().GetCodeAt(1, x), want) << "x = " << x;
        EXPECT_DOUBLE_EQ(Block().GetValue(1, x), 0.25 * want - 3) << "x = " << x;
        EXPECT_DOUBLE_EQ(Block().GetPercent(1, x), Percent(1, want)) << "x = " << x;
    }
}

TEST_F(AnalogLevelsTest, ValuesAndPercentsFollowTheSlotCalibration) {
    struct Case {
        double gain;
        double offset;
        double nominal;
        int code;
        double value;
        double percent;
    };
    // 0.5 × 100 + 1 = 51 and 51 × 100 / 200 = 25.5; -1 × -25 + 0 = 25 and 25 × 100 / 50 = 50.
    const Case cases[] = {
        {0.5, 1, 200, 100, 51, 25.5},
        {2, -10, 0, 7, 4, 0}, // no nominal: no percent
        {-1, 0, 50, -25, 25, 50},
    };
    for (const Case& c : cases) {
        // Slot 31 has no samples, yet its calibration is set and used.
        Block().SetGain(31, c.gain);
        Block().SetOffset(31, c.offset);
        Block().SetNominal(31, c.nominal);
        EXPECT_DOUBLE_EQ(Block().CodeToValue(c.code, 31), c.value);
        EXPECT_DOUBLE_EQ(Block().CodeToPercent(c.code, 31), c.percent);
    }
    // Slots outside the table convert every code to 0.
    for (const int slot : {32, -1}) {
        EXPECT_EQ(Block().CodeToValue(100, slot), 0);
        EXPECT_EQ(Block().CodeToPercent(100, slot), 0);
        EXPECT_EQ(Block().GetValue(slot, 5), 0);
        EXPECT_EQ(Block().GetPercent(slot, 5), 0);
    }
}

TEST_F(AnalogLevelsTest, SlotsBeyondTheTableAreIgnored) {
    // Slots far outside, down to INT_MIN and up to INT_MAX: no setter may write anywhere, which
    // the names of slots 0 and 31 check after the loop.
    const int slots[] = {32, -1, 1000, INT_MIN, INT_MAX};
    const std::string nameOfFirst = Block().GetName(0);
    const std::string nameOfLast = Block().GetName(31);
    for (const int slot : slots) {
        SCOPED_TRACE(slot);
        Block().SetLineWidth(slot, 3);
        Block().SetLineType(slot, 2);
        Block().SetColor(slot, RGB(1, 2, 3));
        Block().SetKY(slot, 2);
        Block().SetKSeek(slot, 0.5);
        Block().SetVisible(slot, 1);
        Block().SetNominal(slot, 10);
        Block().SetGain(slot, 3);
        Block().SetOffset(slot, 4);
        Block().SetName(slot, "X");
        Block().SetUnit(slot, "Y");
        EXPECT_EQ(Block().GetLineWidth(slot), 0);
        EXPECT_EQ(Block().GetLineType(slot), 0);
        EXPECT_EQ(Block().GetColor(slot), 0u);
        EXPECT_EQ(Block().GetKY(slot), 0);
        EXPECT_EQ(Block().GetKSeek(slot), 0);
        EXPECT_EQ(Block().GetVisible(slot), 0);
        EXPECT_EQ(Block().GetNominal(slot), 0);
        EXPECT_EQ(Block().GetGain(slot), 0);
        EXPECT_EQ(Block().GetOffset(slot), 0);
        EXPECT_EQ(Block().GetName(slot), "");
        EXPECT_EQ(Block().GetUnit(slot), "");
        EXPECT_EQ(Block().GetCode(slot, 1), 0);
        std::vector<std::int32_t> run(4, -1);
        Block().ReadCodes(slot, 0, 4, run.data());
        EXPECT_EQ(run, std::vector<std::int32_t>(4, 0));
        EXPECT_EQ(Block().GetLevel100(slot, 0), CodePair{});
        EXPECT_EQ(Block().GetLevel1000(slot, 0), CodePair{});
        EXPECT_EQ(Block().GetLevel10000(slot, 0), CodePair{});
        for (const AnalogFoldLevel& level : kAnalogFoldLevels)
            EXPECT_EQ((Block().*level.fold)(slot, 0, 2), CodePair{}) << level.name;
    }
    EXPECT_EQ(Block().GetName(0), nameOfFirst);
    EXPECT_EQ(Block().GetName(31), nameOfLast);
}

TEST_F(AnalogLevelsTest, SlotsWithoutSamplesHoldSettingsButNoSamples) {
    // Slot 3, the first past the recorded channels, and slot 31. With gain 2 and offset 1, code 5
    // gives 11, and 11 × 100 / 10 = 110 percent.
    for (const int slot : {kAnalog, 31}) {
        SCOPED_TRACE(slot);
        Block().SetLineWidth(slot, 3);
        Block().SetColor(slot, RGB(9, 8, 7));
        Block().SetNominal(slot, 10);
        Block().SetGain(slot, 2);
        Block().SetOffset(slot, 1);
        Block().SetName(slot, "Spare");
        Block().SetUnit(slot, "kPa");
        EXPECT_EQ(Block().GetLineWidth(slot), 3);
        EXPECT_EQ(Block().GetColor(slot), RGB(9, 8, 7));
        EXPECT_EQ(Block().GetName(slot), "Spare");
        EXPECT_EQ(Block().GetUnit(slot), "kPa");
        EXPECT_DOUBLE_EQ(Block().CodeToValue(5, slot), 11);
        EXPECT_DOUBLE_EQ(Block().CodeToPercent(5, slot), 110);
        EXPECT_EQ(Block().GetCode(slot, 1), 0);
        EXPECT_EQ(Block().GetCodeAt(slot, 100), 0);
        std::vector<std::int32_t> run(4, -1);
        Block().ReadCodes(slot, 0, 4, run.data());
        EXPECT_EQ(run, std::vector<std::int32_t>(4, 0));
        EXPECT_EQ(Block().GetLevel100(slot, 0), CodePair{});
        EXPECT_EQ(Block().GetLevel1000(slot, 0), CodePair{});
        EXPECT_EQ(Block().GetLevel10000(slot, 0), CodePair{});
        double min = 0;
        double max = 0;
        // A slot without samples reads code 0 throughout: value 2 × 0 + 1 = 1, 10 percent of the
        // nominal 10.
        EXPECT_TRUE(Block().GetMinMaxPercent(slot, 0, 5000, &min, &max));
        EXPECT_DOUBLE_EQ(min, 10); // the percent of code 0
        EXPECT_DOUBLE_EQ(max, 10);
    }
}

TEST_F(AnalogLevelsTest, CloseEmptiesTheBlock) {
    ASSERT_EQ(Block().GetCode(0, 150), SpikyCode(0, 150));
    ASSERT_EQ(Block().GetName(0), "A0");
    ASSERT_NE(Block().GetLevel10000(0, 0), CodePair{});
    // The reads above show the block held codes, names and levels before Close.
    Block().Close();
    ExpectEmpty(Block());
}

// Blocks that cannot be built over a pair hold nothing, not even the channel table.
TEST(AnalogBlockTest, StaysEmptyWithoutAHeaderOfAVersionAMappingOrASize) {
    TempDir dir;
    testsupport::SessionPairRecipe recipe;
    recipe.analogCount = 3;
    recipe.sampleCount = 20000;
    recipe.code = PositiveCode;
    const std::string path = WritePair(dir, recipe);
    const platform::FileMapping gv = platform::FileMapping::Open(path);
    const platform::FileMapping ext = platform::FileMapping::Open(ExtPathOf(path));
    // Headers of versions 0 and 4, none of the three versions, over the same mapping.
    const CSessionHeader header(kGv3x, &gv, gv.FileSize());
    const CSessionHeader versionZero(0, &gv, gv.FileSize());
    const CSessionHeader versionFour(4, &gv, gv.FileSize());
    // The full set of arguments reads codes, so each case below, which swaps one argument for a
    // missing or wrong one, shows that argument alone leaves the block empty.
    ASSERT_EQ(CAnalogChannelData(&header, &gv, gv.FileSize(), &ext, ext.FileSize()).GetCode(0, 1),
              PositiveCode(0, 1));

    struct Case {
        const char* what;
        const CSessionHeader* header;
        const platform::FileMapping* gv;
        std::uint64_t gvSize;
        const platform::FileMapping* ext;
        std::uint64_t extSize;
    };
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
        const CAnalogChannelData block(c.header, c.gv, c.gvSize, c.ext, c.extSize);
        ExpectEmpty(block);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The .ext levels of complete, short and cut summaries

struct ExtCase {
    const char* name;
    std::int64_t sampleCount;
    std::optional<std::int64_t> extRecordCount; // records written; default: one per 100 samples
    int extraExtBytes;                          // a partial record after the last whole one
    std::int64_t existingRecords;               // records that lie wholly inside the .ext
};

// Lets gtest show a case by its name.
void PrintTo(const ExtCase& c, std::ostream* os) {
    *os << c.name;
}

class AnalogExtLevelsTest : public ::testing::TestWithParam<ExtCase> {};

TEST_P(AnalogExtLevelsTest, LevelsHoldTheRecordsOfTheExtAndZeroPairsForMissingOnes) {
    const ExtCase& c = GetParam();
    constexpr int kAnalog = 3;
    TempDir dir;
    testsupport::SessionPairRecipe recipe;
    recipe.analogCount = kAnalog;
    recipe.digitalCount = 4;
    recipe.sampleCount = c.sampleCount;
    recipe.code = PositiveCode;
    recipe.extRecordCount = c.extRecordCount;
    const std::string path = WritePair(dir, recipe);
    // The extra bytes go after the whole records: a partial record the block must not read.
    if (c.extraExtBytes > 0) {
        std::ofstream ext(ExtPathOf(path), std::ios::binary | std::ios::app);
        ext << std::string(static_cast<std::size_t>(c.extraExtBytes), '\x11');
    }
    AnalogPair pair(path, kGv3x);
    const CAnalogChannelData& block = pair.Block();

    // Entries of levels 1000 and 10000 follow the sample count, not the .ext: an entry whose
    // records are missing folds (0, 0) pairs for them. With 13 records, entry 1 of level 1000
    // folds records 10 to 12 and seven (0, 0) pairs, so its minimum is 0, as PositiveCode stays
    // above 0.
    const std::int64_t records = c.sampleCount / 100;
    const std::int64_t entries1000 = c.sampleCount / 1000;
    const std::int64_t entries10000 = c.sampleCount / 10000;
    // Slot 3 has no samples, so every record and entry of it is (0, 0).
    for (int slot = 0; slot <= kAnalog; ++slot) {
        SCOPED_TRACE(slot);
        const auto record = [&](std::int64_t r) {
            return slot < kAnalog && r >= 0 && r < c.existingRecords
                       ? CodeRange(PositiveCode, slot, 100 * r, 100)
                       : CodePair{};
        };
        const auto entry1000 = [&](std::int64_t i) {
            return i >= 0 && i < entries1000 ? FoldOfRun(10 * i, 10, record) : CodePair{};
        };
        const auto entry10000 = [&](std::int64_t i) {
            return i >= 0 && i < entries10000 ? FoldOfRun(10 * i, 10, entry1000) : CodePair{};
        };
        // From one before the first to one past the last item, so both edges must read (0, 0).
        for (std::int64_t r = -1; r <= records + 1; ++r)
            ASSERT_EQ(block.GetLevel100(slot, r), record(r)) << "record " << r;
        for (std::int64_t i = -1; i <= entries1000 + 1; ++i)
            ASSERT_EQ(block.GetLevel1000(slot, i), entry1000(i)) << "entry " << i;
        for (std::int64_t i = -1; i <= entries10000 + 1; ++i)
            ASSERT_EQ(block.GetLevel10000(slot, i), entry10000(i)) << "entry " << i;
        EXPECT_EQ(block.GetLevel100MinMax(slot, 0, records), FoldOfRun(0, records, record));
        EXPECT_EQ(block.GetLevel1000MinMax(slot, 0, entries1000), FoldOfRun(0, entries1000, entry1000));
    }
}

// TruncatedAfterItsHeader writes no record for 20,000 samples; EndingInsideARecord adds 10 bytes
// after 5 records of 1,000 samples, and only those 5 count.
INSTANTIATE_TEST_SUITE_P(Summaries, AnalogExtLevelsTest,
                         ::testing::Values(ExtCase{"Whole", 25000, std::nullopt, 0, 250},
                                           ExtCase{"UnderAThousandSamples", 999, std::nullopt, 0, 9},
                                           ExtCase{"TruncatedAfterItsHeader", 20000, 0, 0, 0},
                                           ExtCase{"ShortInsideAnEntryOf1000", 3000, 13, 0, 13},
                                           ExtCase{"ShortInsideAnEntryOf10000", 20000, 150, 0, 150},
                                           ExtCase{"EndingInsideARecord", 1000, 5, 10, 5}),
                         [](const ::testing::TestParamInfo<ExtCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------------------
// Channel tables

// A table whose every field differs from slot to slot and from its neighbours.
void DistinctAnalogSettings(AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
    // Starts from the defaults, so fields the loop does not set keep them.
    testsupport::DefaultSettings(analog, digital);
    for (int i = 0; i < kAnalogSlots; ++i) {
        analog.LineWidth[i] = 2 + i % 4;
        analog.LineType[i] = 1 + i % 5;
        // Each slot gets its own colour from i and 2 × i.
        analog.Color[i] = static_cast<std::int32_t>(RGB(static_cast<BYTE>(i), static_cast<BYTE>(2 * i), 200));
        analog.KY[i] = 1.5 + i;
        analog.KSeek[i] = 0.25 * i;
        analog.Visible[i] = i % 2;
        analog.Nominal[i] = 10.0 * (i + 1);
        analog.Gain[i] = 0.5 + i / 8.0;
        analog.Offset[i] = -i;
        WriteTextField(analog.Name[i], "Канал " + std::to_string(i));
        WriteTextField(analog.Unit[i], i % 2 ? "мВ" : "A");
    }
}

// Fills every byte of a new table with byte, so fields that a load or store leaves alone still
// show it.
std::unique_ptr<AnalogSettingsBlock> TableFilledWith(std::uint8_t byte) {
    auto table = std::make_unique<AnalogSettingsBlock>();
    std::memset(table.get(), byte, sizeof *table);
    return table;
}

class AnalogSettingsTest : public ::testing::TestWithParam<int> {
protected:
    AnalogSettingsTest() {
        testsupport::SessionPairRecipe recipe;
        recipe.version = GetParam();
        recipe.analogCount = 3;
        recipe.sampleCount = 200;
        recipe.settings = DistinctAnalogSettings;
        // The pair is written and read under the version of the parameter.
        m_pair = std::make_unique<AnalogPair>(WritePair(m_dir, recipe), GetParam());
        // The reference starts all zero and gets the same settings as the written table; the
        // digital table filled with it is thrown away.
        m_reference = TableFilledWith(0);
        const auto digital = std::make_unique<DigitalSettingsBlock>();
        DistinctAnalogSettings(*m_reference, *digital);
    }

    TempDir m_dir;
    std::unique_ptr<AnalogPair> m_pair;
    std::unique_ptr<AnalogSettingsBlock> m_reference;
};

TEST_P(AnalogSettingsTest, LoadsEveryFieldOfTheTableOfItsVersion) {
    const bool firstVersion = GetParam() == kGv1x;
    const CAnalogChannelData& block = m_pair->Block();
    const AnalogSettingsBlock& table = *m_reference;
    for (int i = 0; i < kAnalogSlots; ++i) {
        SCOPED_TRACE(i);
        // GV_1X tables have no pen: every curve is drawn thin and solid.
        EXPECT_EQ(block.GetLineWidth(i), firstVersion ? 1 : table.LineWidth[i]);
        EXPECT_EQ(block.GetLineType(i), firstVersion ? 0 : table.LineType[i]);
        EXPECT_EQ(block.GetColor(i), static_cast<COLORREF>(table.Color[i]));
        EXPECT_EQ(block.GetKY(i), table.KY[i]);
        EXPECT_EQ(block.GetKSeek(i), table.KSeek[i]);
        EXPECT_EQ(block.GetVisible(i), table.Visible[i]);
        EXPECT_EQ(block.GetNominal(i), table.Nominal[i]);
        EXPECT_EQ(block.GetGain(i), table.Gain[i]);
        EXPECT_EQ(block.GetOffset(i), table.Offset[i]);
        // Names and units read back as written, Cyrillic included.
        EXPECT_EQ(block.GetName(i), "Канал " + std::to_string(i));
        EXPECT_EQ(block.GetUnit(i), i % 2 ? "мВ" : "A");
    }
}

TEST_P(AnalogSettingsTest, StoresTheTableFieldsAndLeavesTheRestOfTheImage) {
    const CAnalogChannelData& block = m_pair->Block();
    if (GetParam() == kGv1x) {
        // GV_1X has its own table layout: the whole image must equal the reference converted by
        // ToSettingsV1, whatever the 0xAB fill.
        AnalogSettingsBlockV1 image;
        std::memset(&image, 0xAB, sizeof image);
        ASSERT_TRUE(block.GetSettingsV1(&image));
        const AnalogSettingsBlockV1 want = testsupport::ToSettingsV1(*m_reference);
        EXPECT_EQ(std::memcmp(&image, &want, sizeof image), 0);
        return;
    }
    // For later versions the fields up to Reserved must match the reference, and Reserved must
    // keep the 0xAB fill.
    const auto image = TableFilledWith(0xAB);
    ASSERT_TRUE(GetParam() == kGv2x ? block.GetSettingsV2(image.get()) : block.GetSettings(image.get()));
    EXPECT_EQ(std::memcmp(image.get(), m_reference.get(), offsetof(AnalogSettingsBlock, Reserved)), 0);
    EXPECT_EQ(std::count(std::begin(image->Reserved), std::end(image->Reserved), 0xAB),
              static_cast<std::ptrdiff_t>(sizeof image->Reserved));
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, AnalogSettingsTest, ::testing::Values(kGv1x, kGv2x, kGv3x));

TEST(AnalogTextTest, NamesAndUnitsLoadUpToTheirNulAndAtMost48Characters) {
    const std::string cyrillicA = "А"; // 0xC0 in the files
    struct Case {
        std::string field; // the bytes of the field, a NUL appended when shorter than 51
        std::string loaded;
    };
    // An inner NUL ends the text; 50 or 51 characters load as 48, the latter with no NUL at all;
    // 50 bytes of 0xC0 load as 48 Cyrillic characters.
    const Case cases[] = {
        {std::string("AB\0CD", 5), "AB"},
        {std::string(50, 'x'), std::string(48, 'x')},
        {std::string(51, 'y'), std::string(48, 'y')}, // no NUL at all
        {std::string(50, '\xC0'),
         [&] {
             std::string name;
             for (int i = 0; i < 48; ++i)
                 name += cyrillicA;
             return name;
         }()},
    };
    const auto table = TableFilledWith(0);
    // Slots 0 to 3 take the four cases, in Name and Unit alike.
    for (int i = 0; i < 4; ++i) {
        std::memcpy(table->Name[i], cases[i].field.data(), cases[i].field.size());
        std::memcpy(table->Unit[i], cases[i].field.data(), cases[i].field.size());
    }
    // A block built over no header, mapping or size still takes a table through SetSettings.
    CAnalogChannelData block(nullptr, nullptr, 0, nullptr, 0);
    ASSERT_TRUE(block.SetSettings(table.get()));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(block.GetName(i), cases[i].loaded) << i;
        EXPECT_EQ(block.GetUnit(i), cases[i].loaded) << i;
    }
}

TEST(AnalogTextTest, LongNamesStayWholeUntilATableStoreCutsThemTo48Characters) {
    std::string cyrillic;
    for (int i = 0; i < 60; ++i)
        cyrillic += "Ж"; // 0xC6 in the files
    CAnalogChannelData block(nullptr, nullptr, 0, nullptr, 0);
    // The setters keep all 60 characters; only GetSettings cuts them.
    block.SetName(0, std::string(60, 'n'));
    block.SetName(1, cyrillic);
    block.SetName(2, "AB");
    block.SetUnit(0, std::string(60, 'u'));
    EXPECT_EQ(block.GetName(0), std::string(60, 'n'));
    EXPECT_EQ(block.GetName(1), cyrillic);

    const auto image = TableFilledWith(0xAB);
    ASSERT_TRUE(block.GetSettings(image.get()));
    const auto field = [](const TextField& f) { return std::string(f, sizeof(TextField)); };
    // A stored field has 51 bytes: 48 characters and three NULs, or shorter text padded with NULs;
    // the 60 Cyrillic characters store as 48 bytes of 0xC6.
    EXPECT_EQ(field(image->Name[0]), std::string(48, 'n') + std::string(3, '\0'));
    EXPECT_EQ(field(image->Name[1]), std::string(48, '\xC6') + std::string(3, '\0'));
    EXPECT_EQ(field(image->Name[2]), "AB" + std::string(49, '\0'));
    EXPECT_EQ(field(image->Unit[0]), std::string(48, 'u') + std::string(3, '\0'));
    EXPECT_EQ(std::count(std::begin(image->Reserved), std::end(image->Reserved), 0xAB),
              static_cast<std::ptrdiff_t>(sizeof image->Reserved));
    // Storing leaves the name held by the block whole.
    EXPECT_EQ(block.GetName(0), std::string(60, 'n'));
}

} // namespace
