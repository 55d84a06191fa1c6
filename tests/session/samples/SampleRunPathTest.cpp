// Runs of records reach their bytes through the view or through copies from the descriptor: every path
// answers what single reads answer, and the chosen path copies a pass over the session and moves the view
// only over bytes read again. Single reads that go on with a pass read records copied ahead, any other
// single read the view: both answer the stored samples, and meet a cut where it lies.

#include "platform/core/FileMapping.h"
#include "session/samples/AnalogChannelData.h"
#include "session/samples/DigitalChannelData.h"
#include "session/samples/SampleWindow.h"
#include "tests/session/ChannelBlockFixture.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/ShortenFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using blocktest::MappedBlock;

// Views of 4,096-byte granules, two to a window: short files cross many windows.
constexpr platform::MappingGeometry kNarrowGeometry{4096, 2};
constexpr std::uint64_t kNarrowWindow = 8192;
constexpr int kAnalog = 3;
constexpr int kDigital = 9;
// 14-byte records, so that records and codes straddle window boundaries, and a pass of 60,000 samples takes
// several copies of the buffer.
constexpr std::int64_t kRecordBytes = 4 * kAnalog + 2;
constexpr std::int64_t kSamples = 60'000;
// Records in one full copy of an analog code.
constexpr std::int64_t kPerCopy = (SampleWindow::kCopyBytes - 4) / kRecordBytes + 1;
static_assert(kSamples > 3 * kPerCopy);

std::int32_t HashedCode(int channel, std::int64_t sample) {
    return static_cast<std::int32_t>(0x9E3779B1u * static_cast<std::uint32_t>(3 * sample + channel + 1));
}

bool HashedBit(int channel, std::int64_t sample) {
    return (0x85EBCA6Bu * static_cast<std::uint32_t>(5 * sample + channel + 1)) >> 31 != 0;
}

class SampleRunPathTest : public ::testing::Test {
protected:
    SampleRunPathTest() {
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = kAnalog;
        recipe.digitalCount = kDigital;
        recipe.sampleCount = kSamples;
        recipe.code = HashedCode;
        recipe.bit = HashedBit;
        m_path = blocktest::WritePair(m_dir, recipe);
    }

    // In force before any block is built, as a block takes the geometry when it is built.
    platform::ScopedMappingGeometry m_geometry{kNarrowGeometry};
    testsupport::TempDir m_dir;
    std::string m_path;
};

class EveryRunPathTest : public SampleRunPathTest, public ::testing::WithParamInterface<SampleRunPath> {
protected:
    ScopedSampleRunPath m_runPath{GetParam()};
};

// Runs across window boundaries and copy boundaries, up to the last sample, partly or wholly outside the
// recording, read what GetCode and GetBit read sample by sample, and their folds are the plain folds.
TEST_P(EveryRunPathTest, RunsReadWhatSingleReadsRead) {
    MappedBlock<CAnalogChannelData> analog(m_path, kGv3x);
    MappedBlock<CDigitalChannelData> digital(m_path, kGv3x);
    // What single reads answer for samples -10 .. N + 9, read before any run.
    constexpr std::int64_t kMargin = 10;
    const auto singleReads = [](auto read) {
        std::vector<std::int32_t> values;
        for (std::int64_t k = -kMargin; k < kSamples + kMargin; ++k)
            values.push_back(read(k));
        return values;
    };
    const int analogSlots[] = {0, 2};
    const int digitalSlots[] = {0, 8};
    std::vector<std::vector<std::int32_t>> codes;
    std::vector<std::vector<std::int32_t>> bits;
    for (const int slot : analogSlots)
        codes.push_back(singleReads([&](std::int64_t k) { return analog.Block().GetCode(slot, k); }));
    for (const int slot : digitalSlots)
        bits.push_back(singleReads([&](std::int64_t k) { return digital.Block().GetBit(slot, k); }));
    const auto single = [](const std::vector<std::int32_t>& values, std::int64_t k) {
        return values[static_cast<std::size_t>(k + kMargin)];
    };

    const std::pair<std::int64_t, std::int64_t> runs[] = {
        {0, kSamples},
        {-3, kSamples + 6},
        {kSamples - 7, 15},
        {kSamples - kPerCopy, kPerCopy},
        {kPerCopy - 1, kPerCopy + 2},
        {580, 20},
        {-10, 4},
        {kSamples, 3},
        {12'345, 1},
        {0, kSamples},
    };
    for (const auto& [start, count] : runs) {
        SCOPED_TRACE(testing::Message() << "run " << start << " + " << count);
        for (std::size_t s = 0; s < std::size(analogSlots); ++s) {
            std::vector<std::int32_t> run(static_cast<std::size_t>(count), 0x7F7F7F7F);
            analog.Block().ReadCodes(analogSlots[s], start, count, run.data());
            for (std::int64_t i = 0; i < count; ++i)
                ASSERT_EQ(run[static_cast<std::size_t>(i)], single(codes[s], start + i))
                    << "slot " << analogSlots[s] << ", sample " << start + i;
            EXPECT_EQ(analog.Block().GetCodeMinMax(analogSlots[s], start, count),
                      blocktest::FoldOfRun<CodePair>(start, count, [&](std::int64_t k) {
                          return CodePair{single(codes[s], k), single(codes[s], k)};
                      }));
        }
        for (std::size_t s = 0; s < std::size(digitalSlots); ++s) {
            std::vector<std::uint8_t> run(static_cast<std::size_t>(count), 0x7F);
            digital.Block().ReadBits(digitalSlots[s], start, count, run.data());
            for (std::int64_t i = 0; i < count; ++i)
                ASSERT_EQ(run[static_cast<std::size_t>(i)], single(bits[s], start + i))
                    << "slot " << digitalSlots[s] << ", sample " << start + i;
            EXPECT_EQ(digital.Block().GetBitMinMax(digitalSlots[s], start, count),
                      blocktest::FoldOfRun<BitPair>(start, count, [&](std::int64_t k) {
                          const auto bit = static_cast<std::uint8_t>(single(bits[s], k));
                          return BitPair{bit, bit};
                      }));
        }
    }
    EXPECT_FALSE(analog.Gv().CutUnderneath());
}

INSTANTIATE_TEST_SUITE_P(EveryPath, EveryRunPathTest,
                         ::testing::Values(SampleRunPath::Chosen, SampleRunPath::View,
                                           SampleRunPath::Descriptor),
                         [](const ::testing::TestParamInfo<SampleRunPath>& info) {
                             switch (info.param) {
                             case SampleRunPath::Chosen:
                                 return "Chosen";
                             case SampleRunPath::View:
                                 return "View";
                             case SampleRunPath::Descriptor:
                                 return "Descriptor";
                             }
                             return "";
                         });

// Which samples, in which order, a reader of single reads asks for.
struct SingleReadOrder {
    const char* what;
    std::function<std::vector<std::int64_t>()> samples;
};

std::vector<std::int64_t> SamplesFromTo(std::int64_t first, std::int64_t end, std::int64_t step = 1) {
    std::vector<std::int64_t> samples;
    for (std::int64_t k = first; step > 0 ? k < end : k > end; k += step)
        samples.push_back(k);
    return samples;
}

// Passes forwards across the boundaries of the copies ahead and of the windows up to the last record (whose
// last digital byte ends the file), passes broken by reads elsewhere, backwards and with gaps: every single
// read answers the stored sample, for every channel of the sample read in turn.
TEST_F(SampleRunPathTest, SingleReadsInAnyOrderReadTheStoredSamples) {
    const SingleReadOrder orders[] = {
        {"a pass over the session", [] { return SamplesFromTo(0, kSamples); }},
        {"a pass over the last copies", [] { return SamplesFromTo(kSamples - 2 * kPerCopy - 3, kSamples); }},
        {"a pass with reads far behind it",
         [] {
             std::vector<std::int64_t> samples;
             for (const std::int64_t k : SamplesFromTo(3 * kPerCopy - 50, 3 * kPerCopy + 50)) {
                 samples.push_back(k);
                 if (k % 7 == 0)
                     samples.push_back(k - 2 * kPerCopy);
             }
             return samples;
         }},
        {"a pass that starts over",
         [] {
             std::vector<std::int64_t> samples = SamplesFromTo(kPerCopy - 20, kPerCopy + 20);
             const std::vector<std::int64_t> again = SamplesFromTo(kPerCopy - 30, 2 * kPerCopy + 10);
             samples.insert(samples.end(), again.begin(), again.end());
             return samples;
         }},
        {"backwards", [] { return SamplesFromTo(kSamples - 1, kSamples - 3 * kPerCopy, -1); }},
        {"every other sample", [] { return SamplesFromTo(kPerCopy - 100, 3 * kPerCopy, 2); }},
    };
    for (const SingleReadOrder& order : orders) {
        SCOPED_TRACE(order.what);
        MappedBlock<CAnalogChannelData> analog(m_path, kGv3x);
        MappedBlock<CDigitalChannelData> digital(m_path, kGv3x);
        for (const std::int64_t k : order.samples()) {
            for (int slot = 0; slot < kAnalog; ++slot)
                ASSERT_EQ(analog.Block().GetCode(slot, k), HashedCode(slot, k))
                    << "slot " << slot << ", sample " << k;
            for (int slot = 0; slot < kDigital; ++slot)
                ASSERT_EQ(digital.Block().GetBit(slot, k), HashedBit(slot, k) ? 1 : 0)
                    << "slot " << slot << ", sample " << k;
        }
        EXPECT_FALSE(analog.Gv().CutUnderneath());
        EXPECT_FALSE(digital.Gv().CutUnderneath());
    }
}

// Another program cuts the .gv short, at a page boundary, while a pass of single reads goes on: the samples
// before the cut read what was stored and raise nothing, even where the copy ahead came up short; the first
// read past the cut raises it, and every read past it answers 0.
TEST_F(SampleRunPathTest, APassOfSingleReadsMeetsACutWhereItLies) {
    // Inside the second copy ahead of the pass, so that the copy finds the file shorter than it was.
    const std::uint64_t cut =
        (static_cast<std::uint64_t>(GvHeaderSize(kGv3x) + 3 * kPerCopy / 2 * kRecordBytes) /
         kNarrowGeometry.granularity) *
        kNarrowGeometry.granularity;
    const auto bytesEnd = [](std::int64_t k, std::int64_t byte, std::int64_t length) {
        return static_cast<std::uint64_t>(GvHeaderSize(kGv3x) + k * kRecordBytes + byte + length);
    };
    MappedBlock<CAnalogChannelData> analog(m_path, kGv3x);
    MappedBlock<CDigitalChannelData> digital(m_path, kGv3x);
    constexpr int kSlot = 1;
    constexpr int kBit = 8;
    constexpr std::int64_t kBitByte = 4 * kAnalog + kBit / 8;
    const auto readSample = [&](std::int64_t k, bool cutMade) {
        const std::int32_t code = analog.Block().GetCode(kSlot, k);
        const int bit = digital.Block().GetBit(kBit, k);
        if (!cutMade || bytesEnd(k, 4 * kSlot, 4) <= cut) {
            ASSERT_EQ(code, HashedCode(kSlot, k)) << "sample " << k;
            ASSERT_FALSE(analog.Gv().CutUnderneath()) << "sample " << k;
        } else if (bytesEnd(k, 4 * kSlot, 0) >= cut) {
            ASSERT_EQ(code, 0) << "sample " << k;
            ASSERT_TRUE(analog.Gv().CutUnderneath()) << "sample " << k;
        }
        if (!cutMade || bytesEnd(k, kBitByte, 1) <= cut) {
            ASSERT_EQ(bit, HashedBit(kBit, k) ? 1 : 0) << "sample " << k;
            ASSERT_FALSE(digital.Gv().CutUnderneath()) << "sample " << k;
        } else {
            ASSERT_EQ(bit, 0) << "sample " << k;
            ASSERT_TRUE(digital.Gv().CutUnderneath()) << "sample " << k;
        }
    };
    for (std::int64_t k = 0; k < kPerCopy / 2; ++k)
        ASSERT_NO_FATAL_FAILURE(readSample(k, false));
    testsupport::ShortenFileInAnotherProcess(m_path, cut);
    for (std::int64_t k = kPerCopy / 2; k < kSamples; ++k)
        ASSERT_NO_FATAL_FAILURE(readSample(k, true));
    EXPECT_TRUE(analog.Gv().CutUnderneath());
    EXPECT_TRUE(digital.Gv().CutUnderneath());
}

// Bytes read once are copied: a pass over the session in runs, started over, maps no view.
TEST_F(SampleRunPathTest, PassesOverTheSessionMapNoView) {
    MappedBlock<CAnalogChannelData> analog(m_path, kGv3x);
    MappedBlock<CDigitalChannelData> digital(m_path, kGv3x);
    const std::uint64_t before = platform::MappedBytes();
    platform::ResetPeakMappedBytes();
    std::vector<std::int32_t> codes(1000);
    std::vector<std::uint8_t> bits(1000);
    for (int pass = 0; pass < 2; ++pass)
        for (std::int64_t start = 0; start < kSamples; start += 1000) {
            analog.Block().ReadCodes(1, start, 1000, codes.data());
            ASSERT_EQ(codes[999], HashedCode(1, start + 999));
            digital.Block().ReadBits(4, start, 1000, bits.data());
            ASSERT_EQ(bits[999], HashedBit(4, start + 999) ? 1 : 0);
        }
    EXPECT_EQ(platform::PeakMappedBytes(), before);
}

// A run that reads again what was just copied (the next channel of a curve) moves the view over it, and the
// runs it then holds read through it without moving it again; a run elsewhere is copied and leaves the view.
TEST_F(SampleRunPathTest, RunsReadAgainMoveTheViewOverThem) {
    MappedBlock<CAnalogChannelData> analog(m_path, kGv3x);
    CAnalogChannelData& block = analog.Block();
    const std::uint64_t before = platform::MappedBytes();
    std::vector<std::int32_t> codes(200);

    block.ReadCodes(0, 10'000, 200, codes.data());
    EXPECT_EQ(platform::MappedBytes(), before);
    block.ReadCodes(1, 10'000, 200, codes.data());
    EXPECT_EQ(platform::MappedBytes(), before + kNarrowWindow);
    EXPECT_EQ(codes[0], HashedCode(1, 10'000));

    platform::ResetPeakMappedBytes();
    block.ReadCodes(2, 10'000, 200, codes.data());
    block.ReadCodes(0, 10'100, 100, codes.data());
    EXPECT_EQ(codes[99], HashedCode(0, 10'199));
    block.ReadCodes(2, 40'000, 200, codes.data());
    EXPECT_EQ(codes[199], HashedCode(2, 40'199));
    EXPECT_EQ(platform::PeakMappedBytes(), before + kNarrowWindow);
}

// A session that one window holds whole is read through that window: placed by the first run, it serves
// every later run and pass without moving.
TEST(SampleRunPathShortSessionTest, ASessionOneWindowHoldsIsReadThroughItsView) {
    constexpr platform::MappingGeometry kWideGeometry{4096, 64};
    const platform::ScopedMappingGeometry geometry{kWideGeometry};
    testsupport::TempDir dir;
    testsupport::SessionPairRecipe recipe;
    recipe.analogCount = kAnalog;
    recipe.digitalCount = kDigital;
    recipe.sampleCount = 10'000;
    recipe.code = HashedCode;
    MappedBlock<CAnalogChannelData> analog(blocktest::WritePair(dir, recipe), kGv3x);
    ASSERT_LE(analog.Gv().FileSize(), kWideGeometry.WindowSize());
    const std::uint64_t before = platform::MappedBytes();
    std::vector<std::int32_t> codes(1000);

    analog.Block().ReadCodes(0, 0, 1000, codes.data());
    const std::uint64_t window = platform::MappedBytes() - before;
    EXPECT_GT(window, 0u);
    platform::ResetPeakMappedBytes();
    for (int pass = 0; pass < 2; ++pass)
        for (std::int64_t start = 0; start < recipe.sampleCount; start += 1000) {
            analog.Block().ReadCodes(2, start, 1000, codes.data());
            ASSERT_EQ(codes[999], HashedCode(2, start + 999));
        }
    EXPECT_EQ(platform::PeakMappedBytes(), before + window);
}

} // namespace
