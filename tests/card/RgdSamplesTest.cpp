/*
 * Checks how the sample payload of a card block is read. Tests cover decoding one analog code from
 * its little-endian container, the container widths, and the bytes per sample and samples per
 * block that RgdSampleLayout derives from a session header. They also read mixed channels out of a
 * payload, and check the 6-byte block stamp with its empty and skipped kinds, stamp ordering, and
 * block-time arithmetic. A code of width w sits in the top |w| bits of its container, the low
 * padding bits are dropped, and a negative width sign-extends the code.
 */
#include "card/RgdSamples.h"
#include "card/RgdBlockStamp.h"
#include "card/RgdTime.h"
#include "tests/support/CardFileBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Width -12 over 0x00, 0x80 reads 0x8000, drops 4 padding bits to 0x800 and sign-extends that to
// -2048. Width 17 over 0x80, 0xFF, 0xFF reads 0xFFFF80 and shifts out 7 bits, giving 131071. Width
// 9 over 0x7F, 0x00 keeps only padding, so it gives 0.
TEST(RgdSamplesTest, DecodesContainersOfEveryShape) {
    struct Case {
        std::int8_t width;
        std::vector<std::uint8_t> bytes;
        std::int32_t code;
    };
    const Case cases[] = {
        {8, {0xFF}, 255},
        {-8, {0xFF}, -1},
        {-8, {0x80}, -128},
        {-8, {0x7F}, 127},
        {12, {0xF0, 0xFF}, 4095},
        {-12, {0xF0, 0xFF}, -1},
        {-12, {0x00, 0x80}, -2048},
        {-12, {0xF0, 0x7F}, 2047},
        {12, {0x0F, 0x00}, 0}, // padding bits only
        {-12, {0x0F, 0x80}, -2048},
        {16, {0x34, 0x12}, 0x1234},
        {-16, {0x00, 0x80}, -32768},
        {-16, {0xFE, 0xFF}, -2},
        {9, {0x80, 0xFF}, 511},
        {9, {0x7F, 0x00}, 0},
        {-9, {0x80, 0xFF}, -1},
        {-9, {0x00, 0x80}, -256},
        {24, {0x56, 0x34, 0x12}, 0x123456},
        {24, {0xFF, 0xFF, 0xFF}, 16777215},
        {-24, {0xFF, 0xFF, 0xFF}, -1},
        {-24, {0x00, 0x00, 0x80}, -8388608},
        {-24, {0xFF, 0xFF, 0x7F}, 8388607},
        {17, {0x80, 0xFF, 0xFF}, 131071},
        {-17, {0x80, 0x00, 0x80}, -65535},
    };
    // The message names the width and first byte, since several cases share one width.
    for (const Case& c : cases)
        EXPECT_EQ(c.code, DecodeRgdCode(c.bytes.data(), c.width))
            << "width " << int{c.width} << " first byte " << int{c.bytes[0]};
}

// The container is |width| / 8 rounded up, so 9 bits take 2 bytes and 17 take 3, whatever the
// sign.
TEST(RgdSamplesTest, ContainerWidthIsTheFewestWholeBytes) {
    const std::pair<std::int8_t, int> cases[] = {{8, 1},   {-8, 1}, {9, 2},  {16, 2},
                                                 {-16, 2}, {17, 3}, {-24, 3}};
    for (const auto& [width, bytes] : cases)
        EXPECT_EQ(bytes, RgdContainerBytes(width)) << int{width};
}

// Sets the width of every analog slot, not only the counted ones, so the layout sees one width for
// any count.
RgdSessionHeader Counts(int analog, std::int8_t width, int digital) {
    RgdSessionHeader header;
    header.AnalogCount = static_cast<std::uint8_t>(analog);
    header.DigitalCount = static_cast<std::uint8_t>(digital);
    for (auto& d : header.Analog)
        d.Width = width;
    return header;
}

// The numbers fit a 506-byte payload, the 512-byte page less its 6-byte stamp. Eight 2-byte
// channels plus 2 digital bytes make 18 bytes, and 506 / 18 leaves 28 whole samples; one 9-bit
// channel and one digital byte make 3, giving 168. More than 32 analog or 64 digital channels,
// none at all, or widths 25 or 7 give 0 for both.
TEST(RgdSamplesTest, SampleSizesAndSamplesPerBlock) {
    struct Case {
        int analog;
        std::int8_t width;
        int digital;
        int bytesPerSample;
        int samplesPerBlock;
    };
    const Case cases[] = {
        {8, 16, 16, 18, 28}, {0, 16, 9, 2, 253}, {1, 24, 0, 3, 168}, {32, -24, 64, 104, 4}, {1, 9, 1, 3, 168},
        {0, 16, 0, 0, 0},    {33, 16, 0, 0, 0},  {0, 16, 65, 0, 0}, // beyond the slots: nothing is laid out
        {2, 25, 0, 0, 0},    {2, 7, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const RgdSampleLayout layout(Counts(c.analog, c.width, c.digital));
        EXPECT_EQ(c.bytesPerSample, layout.BytesPerSample())
            << c.analog << "/" << int{c.width} << "/" << c.digital;
        EXPECT_EQ(c.samplesPerBlock, layout.SamplesPerBlock())
            << c.analog << "/" << int{c.width} << "/" << c.digital;
    }
}

// Channels follow slot order, each in its own container, with the digital bytes last. Bit k sits
// in byte k / 8 at bit k % 8, so the digital bytes 0x05, 0x02 of sample 0 set bits 0, 2 and 9.
TEST(RgdSamplesTest, ReadsChannelsOfMixedWidthsFromAPayload) {
    RgdSessionHeader header = Counts(3, 16, 10);
    header.Analog[0].Width = -12;
    header.Analog[1].Width = 8;
    header.Analog[2].Width = 24;
    const RgdSampleLayout layout(header);
    ASSERT_EQ(8, layout.BytesPerSample()); // 2 + 1 + 3 + 2
    const std::vector<std::uint8_t> payload = {
        0xF0, 0xFF, 0x07, 0x01, 0x02, 0x03, 0x05, 0x02, // sample 0
        0x00, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, // sample 1
    };
    // SampleInPayload steps by BytesPerSample, so sample 1 starts at byte 8.
    const std::uint8_t* first = layout.SampleInPayload(payload.data(), 0);
    EXPECT_EQ(-1, layout.AnalogCode(first, 0));
    EXPECT_EQ(7, layout.AnalogCode(first, 1));
    EXPECT_EQ(0x030201, layout.AnalogCode(first, 2));
    // Bit 9 is bit 1 of the second digital byte, 0x02 in sample 0 and 0x00 in sample 1.
    const bool bits[10] = {true, false, true, false, false, false, false, false, false, true};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(bits[k], layout.DigitalBit(first, k)) << k;
    const std::uint8_t* second = layout.SampleInPayload(payload.data(), 1);
    EXPECT_EQ(-2048, layout.AnalogCode(second, 0));
    EXPECT_EQ(255, layout.AnalogCode(second, 1));
    EXPECT_EQ(16777215, layout.AnalogCode(second, 2));
    EXPECT_FALSE(layout.DigitalBit(second, 9));
}

// The stamp is the block's first 6 bytes: a 16-bit session id and a 32-bit block number, both
// little-endian.
TEST(RgdSamplesTest, BlockStampsAndTheirEmptiness) {
    const std::vector<std::uint8_t> block = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12};
    const RgdBlockStamp stamp = DecodeRgdBlockStamp(block.data());
    EXPECT_EQ(0x1234, stamp.SessionId);
    EXPECT_EQ(0x12345678u, stamp.BlockNumber);

    // In these cases a block is empty only when both fields are all zeros or all ones. It is
    // skipped when its session id is 0 or 0xFFFF, and empty blocks are among those.
    struct Case {
        RgdBlockStamp stamp;
        bool empty;
        bool skipped;
    };
    const Case cases[] = {
        {{0, 0}, true, true},       {{0xFFFF, 0xFFFFFFFF}, true, true},
        {{0xFFFF, 0}, false, true}, {{0, 7}, false, true},
        {{1, 0}, false, false},     {{1, 0xFFFFFFFF}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.empty, IsEmptyRgdBlock(c.stamp)) << c.stamp.SessionId << "/" << c.stamp.BlockNumber;
        EXPECT_EQ(c.skipped, IsSkippedRgdBlock(c.stamp)) << c.stamp.SessionId << "/" << c.stamp.BlockNumber;
    }
}

// The session id compares first. Both fields compare unsigned, which puts 0x8000 after 0x7FFF and
// 0x80000000 after 0x7FFFFFFF, where a signed comparison would put them first.
TEST(RgdSamplesTest, StampsOrderBySessionThenBlockAsUnsigned) {
    EXPECT_LT((RgdBlockStamp{1, 0xFFFFFFFF}), (RgdBlockStamp{2, 0}));
    EXPECT_LT((RgdBlockStamp{0x7FFF, 5}), (RgdBlockStamp{0x8000, 0}));
    EXPECT_LT((RgdBlockStamp{3, 0x7FFFFFFF}), (RgdBlockStamp{3, 0x80000000}));
}

TEST(RgdSamplesTest, PeriodAndBlockTimes) {
    // Periods are kept in picoseconds and given in microseconds: 10^9 ps is 1,000 us and 1 ps is
    // 10^-6 us.
    EXPECT_DOUBLE_EQ(1000.0, RgdSamplePeriodMicroseconds(1'000'000'000));
    EXPECT_DOUBLE_EQ(0.000001, RgdSamplePeriodMicroseconds(1));
    // Block 3'000'000'000 of 28 samples of 1 ms starts 84e9 periods later; the product exceeds 32 bits.
    EXPECT_DOUBLE_EQ(5e6 + 8.4e13, RgdBlockStartTime(5e6, 1000.0, 3'000'000'000u, 28));
    // Block 0 starts at the session's start, since no periods come before it.
    EXPECT_DOUBLE_EQ(5e6, RgdBlockStartTime(5e6, 1000.0, 0, 28));
}

} // namespace
