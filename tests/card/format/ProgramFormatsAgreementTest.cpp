// Both programs format cards through the card format's one layout and writer, each with its own parameters:
// without a BAT the viewer's header page must be the page the card writer writes for the same card, apart
// from the page count, which the viewer counts with the header page and the card writer without it.

#include "card/CardFileSizes.h"
#include "card/CreateDataFile.h"
#include "card/format/RgdHeader.h"
#include "fwcard/CardFileWriter.h"
#include "platform/core/MessageTarget.h"
#include "tests/support/ResultReceiver.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

constexpr std::size_t kPageCountOffset = 12;
constexpr std::size_t kPageCountSize = 4;

// Every byte but those of the page count alike, and the viewer's count one page more.
void ExpectTheSamePageButTheCount(const RgdPage& viewers, const RgdPage& cardWriters,
                                  std::uint64_t fileMegabytes) {
    for (std::size_t i = 0; i < viewers.size(); ++i) {
        if (i < kPageCountOffset || i >= kPageCountOffset + kPageCountSize) {
            ASSERT_EQ(viewers[i], cardWriters[i])
                << "byte " << i << " of the card of " << fileMegabytes << " MB";
        }
    }
    EXPECT_EQ(DecodeRgdHeader(viewers.data())->PageCount, DecodeRgdHeaderFields(cardWriters).PageCount + 1)
        << "the card of " << fileMegabytes << " MB";
}

TEST(ProgramFormatsAgreementTest, BothProgramsLayOutTheSameCardAlike) {
    const fwcard::CardFileRequest cards[] = {
        {64, 127'000'000, 100, 6},               // the file size asked for
        {500, 127'000'000, 50, 0},               // all the free bytes, no extended section
        {4095, 8192 * kCardMegabyte, 1000, 256}, // the largest file
    };
    for (const fwcard::CardFileRequest& card : cards) {
        const fwcard::CardFileWriter writer(card);
        const RgdPage viewers =
            EncodeRgdHeader(LayOutRgdHeader(writer.FileBytes(), 0, card.SessionCapacity,
                                            card.ExtMegabytes * kCardMegabyte, RgdPageCount::WholeFile));
        ExpectTheSamePageButTheCount(viewers, EncodeRgdHeader(writer.Header()), card.FileMegabytes);
    }
}

struct Card {
    std::uint32_t fileMegabytes;
    SessionTableSize sessions;
    std::uint32_t sessionCapacity;
    std::uint32_t extMegabytes;
};

RgdPage ViewersHeaderPage(const Card& card, const std::string& path) {
    const CardFileLayout layout{card.fileMegabytes,
                                false,
                                0,
                                card.sessions,
                                true,
                                static_cast<std::uint32_t>(card.extMegabytes * kCardMegabyte / kRgdPageSize)};
    testsupport::ResultReceiver<UM_FORMAT_DONE> dialog;
    CreateDataFileThread(std::make_unique<CreateDataFileJob>(CreateDataFileJob{
        &dialog, path, card.fileMegabytes * kCardMegabyte, 0, SessionTableBytes(card.sessions),
        card.extMegabytes * kCardMegabyte, DataRingPages(layout) * kRgdPageSize}));
    EXPECT_EQ(dialog.Result, kFormatDone);
    RgdPage page{};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(page.data()), page.size());
    return page;
}

TEST(ProgramFormatsAgreementTest, BothProgramsWriteTheSameHeaderPage) {
    const testsupport::TempDir dir;
    const Card cards[] = {
        {8, SessionTableSize::Sessions100, 100, 1},
        {16, SessionTableSize::Sessions1000, 1000, 0},
        {12, SessionTableSize::Sessions500, 500, 2},
    };
    for (const Card& card : cards) {
        const fwcard::CardFileWriter writer(
            {card.fileMegabytes, 1024 * kCardMegabyte, card.sessionCapacity, card.extMegabytes});
        ExpectTheSamePageButTheCount(ViewersHeaderPage(card, dir.File("data.rgd")),
                                     EncodeRgdHeader(writer.Header()), card.fileMegabytes);
    }
}

} // namespace
