// The card writer formats cards that the viewer reads, with a header codec of its own: both must lay out and
// encode the same card to the same page, apart from the page count, which the viewer counts with the header
// page and the card writer without it.

#include "card/RgdHeader.h"
#include "fwcard/CardFileWriter.h"
#include "fwcard/RgdCardHeader.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;
constexpr std::size_t kPageCountOffset = 12;
constexpr std::size_t kPageCountSize = 4;

TEST(HeaderCodecAgreementTest, BothProgramsEncodeTheSameCardAlike) {
    const fwcard::CardFileRequest cards[] = {
        {64, 127'000'000, 100, 6},           // the file size asked for
        {500, 127'000'000, 50, 0},           // all the free bytes, no extended section
        {4095, 8192 * kMegabyte, 1000, 256}, // the largest file
    };
    for (const fwcard::CardFileRequest& card : cards) {
        const fwcard::CardFileWriter writer(card);
        const fwcard::CardPage ours = fwcard::EncodeCardHeader(writer.Header());
        const RgdPage viewers = EncodeRgdHeader(
            LayOutRgdHeader(writer.FileBytes(), 0, card.SessionCapacity, card.ExtMegabytes * kMegabyte));
        for (std::size_t i = 0; i < ours.size(); ++i) {
            if (i < kPageCountOffset || i >= kPageCountOffset + kPageCountSize) {
                ASSERT_EQ(viewers[i], ours[i])
                    << "byte " << i << " of the card of " << card.FileMegabytes << " MB";
            }
        }
        EXPECT_EQ(DecodeRgdHeader(viewers.data())->PageCount, writer.Header().PageCount + 1);
    }
}

} // namespace
