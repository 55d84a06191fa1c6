// The viewer's card format writes data.rgd with a header page of its own: without a BAT it must be the page
// the card writer program writes for the same card, apart from the page count, which the viewer counts with
// the header page and the card writer without it.

#include "card/CardFileSizes.h"
#include "card/CreateDataFile.h"
#include "card/RgdHeader.h"
#include "fwcard/CardFileWriter.h"
#include "fwcard/RgdCardHeader.h"
#include "platform/core/MessageTarget.h"
#include "tests/support/ResultReceiver.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

constexpr std::size_t kPageCountOffset = 12;
constexpr std::size_t kPageCountSize = 4;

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

TEST(DataFileWriterAgreementTest, BothProgramsWriteTheSameHeaderPage) {
    const testsupport::TempDir dir;
    const Card cards[] = {
        {8, SessionTableSize::Sessions100, 100, 1},
        {16, SessionTableSize::Sessions1000, 1000, 0},
        {12, SessionTableSize::Sessions500, 500, 2},
    };
    for (const Card& card : cards) {
        const fwcard::CardFileWriter writer(
            {card.fileMegabytes, 1024 * kCardMegabyte, card.sessionCapacity, card.extMegabytes});
        const fwcard::CardPage theirs = fwcard::EncodeCardHeader(writer.Header());
        const RgdPage ours = ViewersHeaderPage(card, dir.File("data.rgd"));
        for (std::size_t i = 0; i < ours.size(); ++i) {
            if (i < kPageCountOffset || i >= kPageCountOffset + kPageCountSize) {
                ASSERT_EQ(ours[i], theirs[i])
                    << "byte " << i << " of the card of " << card.fileMegabytes << " MB";
            }
        }
        EXPECT_EQ(DecodeRgdHeader(ours.data())->PageCount, writer.Header().PageCount + 1);
    }
}

} // namespace
