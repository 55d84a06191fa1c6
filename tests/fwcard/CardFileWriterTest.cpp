#include "fwcard/CardFileWriter.h"
#include "fwcard/Exceptions.h"
#include "fwcard/RgdFile.h"
#include "platform/core/ExclusiveFile.h"
#include "platform/core/WriteFaults.h"
#include "tests/support/CardWriteFaults.h"
#include "tests/support/OtherProcess.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using namespace fwcard;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint64_t kMegabyte = 1024 * 1024;

Bytes ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A card of 128,000,000 bytes with 127,000,000 free.
constexpr std::uint64_t kExampleFreeBytes = 127'000'000;

CardFileRequest ExampleRequest() {
    return {64, kExampleFreeBytes, 100, 6};
}

TEST(CardFileLayoutTest, LaysOutTheExampleCard) {
    const CardFileWriter writer(ExampleRequest());
    EXPECT_EQ(131'071u, writer.DataPages());
    EXPECT_EQ(67'108'864u, writer.FileBytes());
    const RgdHeader& header = writer.Header();
    EXPECT_EQ(131'071u, header.PageCount);
    EXPECT_EQ(0u, header.BatStart);
    EXPECT_EQ(0u, header.BatPages);
    EXPECT_EQ(0u, header.ShtStart);
    EXPECT_EQ(400u, header.ShtPages);
    EXPECT_EQ(400u, header.ExtStart);
    EXPECT_EQ(12'288u, header.ExtPages);
    EXPECT_EQ(12'688u, header.DatStart);
    EXPECT_EQ(118'383u, header.DatPages);
}

TEST(CardFileLayoutTest, TakesTheFreeBytesWhenTheSizeReachesTheFreeMegabytes) {
    // 127,000,000 free bytes are 121 whole megabytes.
    struct Case {
        std::uint64_t fileMegabytes;
        std::uint64_t dataPages;
    };
    const Case cases[] = {
        {120, 120 * 2048 - 1},
        {121, kExampleFreeBytes / 512 - 1},
        {500, kExampleFreeBytes / 512 - 1},
    };
    for (const Case& c : cases) {
        const CardFileWriter writer({c.fileMegabytes, kExampleFreeBytes, 100, 6});
        EXPECT_EQ(c.dataPages, writer.DataPages()) << c.fileMegabytes;
        EXPECT_EQ(c.dataPages - 12'688, writer.Header().DatPages) << c.fileMegabytes;
    }
}

TEST(CardFileLayoutTest, SessionItemsGiveTheirCountAndTheLastOneAThousand) {
    const std::pair<int, std::optional<std::uint32_t>> cases[] = {
        {0, 50}, {1, 100}, {2, 500}, {3, 1000}, {4, 1000}, {-1, std::nullopt}, {5, std::nullopt},
    };
    for (const auto& [index, sessions] : cases)
        EXPECT_EQ(sessions, SessionCapacityOfItem(index)) << index;
    EXPECT_EQ("Максимальное число сессий", kSessionCountItems[4]);

    const CardFileWriter writer({64, kExampleFreeBytes, *SessionCapacityOfItem(4), 6});
    EXPECT_EQ(4000u, writer.Header().ShtPages);
    EXPECT_EQ(4000u + 12'288u, writer.Header().DatStart);
}

TEST(CardFileLayoutTest, RefusesCardsItCannotLayOut) {
    const std::uint64_t eightGigabytes = 8192 * kMegabyte;
    struct Case {
        const char* what;
        CardFileRequest request;
    };
    const Case cases[] = {
        {"sections past the end of the file", {64, kExampleFreeBytes, 1000, 64}},
        // 2,448 pages after the header, all of them for 100 sessions and 1 MB of EXT.
        {"no page left for the data ring", {64, 2449 * 512, 100, 1}},
        {"an extended section too large for 32 bits", {64, kExampleFreeBytes, 100, std::uint64_t{1} << 40}},
        {"an extended section whose pages wrap 64 bits",
         {64, kExampleFreeBytes, 100, std::uint64_t{1} << 53}},
        {"a file of 4 GiB", {4096, eightGigabytes, 100, 6}},
        {"all of a card larger than 4 GiB", {9000, eightGigabytes, 100, 6}},
        {"no free page on the card", {64, 511, 100, 6}},
    };
    for (const Case& c : cases)
        EXPECT_THROW(CardFileWriter{c.request}, ErgdException) << c.what;

    // The largest file below 4 GiB, and a data ring of a single page, are laid out.
    EXPECT_EQ(4095 * 2048 - 1u, CardFileWriter({4095, eightGigabytes, 100, 6}).DataPages());
    EXPECT_EQ(1u, CardFileWriter({64, 2450 * 512, 100, 1}).Header().DatPages);
}

TEST(CardFileLayoutTest, TheLargestAlwaysLaidOutSizeFitsEveryCard) {
    // Free bytes around the 4 GiB limit and far beyond it: the file takes the size asked for, or all the free
    // bytes where they are not more than that many whole megabytes, and stays below 4 GiB either way.
    struct Case {
        std::uint64_t freeBytes;
        std::uint64_t filePages;
    };
    const Case cases[] = {
        {4095 * kMegabyte - 1, 4095 * 2048 - 1}, {4095 * kMegabyte, 4095 * 2048},
        {4095 * kMegabyte + 511, 4095 * 2048},   {4096 * kMegabyte - 1, 4096 * 2048 - 1},
        {4096 * kMegabyte, 4095 * 2048},         {64 * 1024 * kMegabyte, 4095 * 2048},
    };
    for (const Case& c : cases) {
        const CardFileWriter writer({CardFileWriter::kLargestFileMegabytes, c.freeBytes, 1000, 409});
        EXPECT_EQ(c.filePages, writer.FileBytes() / 512) << c.freeBytes;
    }
    EXPECT_THROW(CardFileWriter({CardFileWriter::kLargestFileMegabytes + 1, 64 * 1024 * kMegabyte, 100, 6}),
                 ErgdException);
}

class CardFileWriterTest : public testing::Test {
protected:
    // 2 MB of a card with 10 MB free: 4,095 pages after the header, 200 of them for 50 sessions, 2,048 for a
    // 1 MB extended section.
    static CardFileWriter SmallCard() { return CardFileWriter({2, 10 * kMegabyte, 50, 1}); }

    const std::string& Path() const { return m_path; }

private:
    testsupport::TempDir m_folder;
    std::string m_path = m_folder.File("data.rgd");
};

TEST_F(CardFileWriterTest, WritesTheHeaderPageAndZeroPagesOverAnOldFile) {
    {
        std::ofstream old(Path(), std::ios::binary);
        old << std::string(3 * kMegabyte, 'x');
    }
    const CardFileWriter writer = SmallCard();
    std::vector<std::uint64_t> reported;
    const std::atomic<bool> stop{false};
    EXPECT_EQ(CardFileOutcome::Completed,
              writer.Write(Path(), stop, [&](std::uint64_t pages) { reported.push_back(pages); }));

    const Bytes file = ReadWholeFile(Path());
    ASSERT_EQ(2 * kMegabyte, file.size());
    const RgdPage header = EncodeRgdHeader(writer.Header());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
    EXPECT_TRUE(std::all_of(file.begin() + kRgdPageSize, file.end(), [](std::uint8_t b) { return b == 0; }));
    // Once the header page is written, then every 1,000 pages, and the last step at the total.
    EXPECT_EQ((std::vector<std::uint64_t>{0, 1000, 2000, 3000, 4000, 4095}), reported);

    // The record store takes the fresh card as it is: no records, all of EXT free.
    TRgdFile card(Path());
    EXPECT_EQ(0u, card.Count());
    EXPECT_EQ(1 * kMegabyte, card.GetFreeBytes());
}

TEST_F(CardFileWriterTest, AStopIsNoticedBeforeTheNextThousandPagesAndLeavesNoFile) {
    const CardFileWriter writer = SmallCard();
    std::atomic<bool> stop{false};
    std::vector<std::uint64_t> reported;
    // The user presses stop while the form handles its messages after 2,000 pages.
    EXPECT_EQ(CardFileOutcome::Stopped, writer.Write(Path(), stop, [&](std::uint64_t pages) {
        reported.push_back(pages);
        if (pages >= 2000)
            stop = true;
    }));
    EXPECT_EQ((std::vector<std::uint64_t>{0, 1000, 2000}), reported);
    EXPECT_FALSE(std::filesystem::exists(Path()));

    reported.clear();
    EXPECT_EQ(CardFileOutcome::Stopped,
              writer.Write(Path(), stop, [&](std::uint64_t pages) { reported.push_back(pages); }));
    EXPECT_EQ((std::vector<std::uint64_t>{0}), reported);
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

// However the card fails the writer (tests/support/CardWriteFaults.h), the writer reports the write error and
// leaves no file, also where an old one was replaced.
TEST_F(CardFileWriterTest, AFileTheCardDoesNotTakeWholeIsAWriteErrorAndIsDeleted) {
    const testsupport::WriteFaultsCleared cleared;
    const std::atomic<bool> stop{false};
    for (const testsupport::CardWriteFault& c : testsupport::kCardWriteFaults) {
        std::ofstream(Path(), std::ios::binary) << std::string(kMegabyte, 'x');
        c.fault();
        try {
            SmallCard().Write(Path(), stop, {});
            ADD_FAILURE() << c.what << ": the card file was reported written";
        } catch (const EFileStreamError& error) {
            EXPECT_EQ("Ошибка записи в файл " + Path(), error.what()) << c.what;
        }
        platform::ClearWriteFaults();
        EXPECT_FALSE(std::filesystem::exists(Path())) << c.what;
    }
}

// The file error says why, under the line that names the file.
TEST_F(CardFileWriterTest, AFileThatCannotBeCreatedIsAFileErrorSayingWhy) {
    const std::atomic<bool> stop{false};
    const auto failure = [&](const std::string& path) {
        try {
            SmallCard().Write(path, stop, {});
            return std::string();
        } catch (const EFileStreamError& error) {
            return std::string(error.what());
        }
    };
    const std::string inMissingFolder = Path() + ".missing/data.rgd";
    EXPECT_EQ(failure(inMissingFolder), "Не удалось создать файл " + inMissingFolder + "\nФайл не найден.");

    {
        std::ofstream held(Path(), std::ios::binary);
        held << "held";
    }
    {
        testsupport::LockingChild otherProgram(Path());
        ASSERT_TRUE(otherProgram.Locked());
        EXPECT_EQ(failure(Path()), "Не удалось создать файл " + Path() + "\nФайл занят другой программой.");
    }
    const platform::ExclusiveFile holder = platform::ExclusiveFile::Open(Path());
    ASSERT_TRUE(holder);
    EXPECT_THROW(SmallCard().Write(Path(), stop, {}), EFileStreamError);
    EXPECT_EQ((Bytes{'h', 'e', 'l', 'd'}), ReadWholeFile(Path()));
}

} // namespace
