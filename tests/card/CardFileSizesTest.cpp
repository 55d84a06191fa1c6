/*
 * Checks the card file's size arithmetic. It checks how many ring pages remain once the header
 * page, the BAT, the session header table and the EXT section are taken from the file. It checks
 * how the offered file size is cut to the volume and kept below 4 GiB. It also checks that
 * switching a section on or off starts its page count again at zero.
 */
#include "card/CardFileSizes.h"

#include <gtest/gtest.h>

namespace {

// 6 * kGigabyte is a card larger than the file may grow, and 4 * kGigabyte is exactly the size the
// file must stay under.
constexpr std::uint64_t kGigabyte = 1024 * kCardMegabyte;

struct RingCase {
    const char* name;
    CardFileLayout layout;
    std::uint32_t dataPages;
};

// A 64 MB file is 131,072 pages. Taking the header page and the 400 pages of a 100-session table
// leaves 130,671, and BAT 2,048 plus EXT 10,000 leave 118,623. A 1,000-session table takes 4,000
// pages and a 500-session one 2,000. Sections that exceed the file give 0 rather than wrapping
// around.
TEST(CardFileSizesTest, DataRingTakesWhatTheSectionsLeave) {
    const RingCase cases[] = {
        {"64 MB, 100 sessions", {64, false, 0, SessionTableSize::Sessions100, false, 0}, 130'671},
        {"64 MB with BAT and EXT", {64, true, 2'048, SessionTableSize::Sessions100, true, 10'000}, 118'623},
        {"1000 sessions", {64, false, 0, SessionTableSize::Sessions1000, false, 0}, 127'071},
        {"sections fill the file but the header page",
         {1, true, 1'647, SessionTableSize::Sessions100, false, 0},
         0},
        {"room for one ring page", {1, true, 1'646, SessionTableSize::Sessions100, false, 0}, 1},
        {"EXT larger than the file", {64, false, 0, SessionTableSize::Sessions100, true, 200'000}, 0},
        {"table larger than the file", {1, false, 0, SessionTableSize::Sessions1000, false, 0}, 0},
        {"no file size", {0, false, 0, SessionTableSize::Sessions100, false, 0}, 0},
        {"the largest file", {4'095, false, 0, SessionTableSize::Sessions500, false, 0}, 8'384'559},
    };
    for (const RingCase& c : cases)
        EXPECT_EQ(DataRingPages(c.layout), c.dataPages) << c.name;
}

// 127,000,000 bytes is 121.1 MB, so 121 is offered. FileMegabytesCut answers nullopt when the
// asked size already fits and the cut size when it does not, and 4 GiB itself is cut to 4,095.
TEST(CardFileSizesTest, FileSizeIsCutToTheVolumeAndBelowFourGigabytes) {
    EXPECT_EQ(OfferedFileMegabytes(6 * kGigabyte), 4'095u);
    EXPECT_EQ(OfferedFileMegabytes(4 * kGigabyte), 4'095u);
    EXPECT_EQ(OfferedFileMegabytes(127'000'000), 121u);
    EXPECT_EQ(OfferedFileMegabytes(0), 0u);

    EXPECT_EQ(FileMegabytesCut(4'095, 6 * kGigabyte), std::nullopt);
    EXPECT_EQ(FileMegabytesCut(5'000, 6 * kGigabyte), 4'095u);
    EXPECT_EQ(FileMegabytesCut(121, 127'000'000), std::nullopt);
    EXPECT_EQ(FileMegabytesCut(122, 127'000'000), 121u);
    EXPECT_EQ(FileSizeCutWarning(4'095), "Максимальный возможный размер файла 4095 MB");
}

TEST(CardFileSizesTest, CheckingOrUncheckingASectionStartsItsSizeAtZero) {
    CardFileLayout layout{64, true, 2'048, SessionTableSize::Sessions100, true, 10'000};
    // EnableBat zeroes BatPages whether it switches the section on or off, and it leaves the EXT
    // count alone.
    layout.EnableBat(false);
    EXPECT_FALSE(layout.BatEnabled);
    EXPECT_EQ(layout.BatPages, 0u);
    EXPECT_EQ(layout.ExtPages, 10'000u);
    layout.BatPages = 7;
    layout.EnableBat(true);
    EXPECT_TRUE(layout.BatEnabled);
    EXPECT_EQ(layout.BatPages, 0u);
    layout.EnableExt(true);
    EXPECT_EQ(layout.ExtPages, 0u);
    // BAT off and EXT on with zero pages leave the same ring as the plain 64 MB layout.
    EXPECT_EQ(DataRingPages(layout), 130'671u);
}

} // namespace
