// What the card format dialog does before the writer starts: the job's byte sizes from the fields, the
// write-access test on the card, and the format step over a scripted volume service.

#include "card/CardFileJob.h"
#include "card/CardVolumeFormat.h"
#include "card/DataFileWriteAccess.h"
#include "card/format/RgdHeader.h"
#include "tests/support/FakeVolumeService.h"
#include "tests/support/OtherProcess.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace {

using testing::ElementsAre;
using testsupport::VolumeCall;

// 6 * kGigabyte below is a card larger than the 4,095 MB the file may reach.
constexpr std::uint64_t kGigabyte = 1024 * kCardMegabyte;

// CardFileJob gives nothing unless three things hold: the whole file fits the volume, its sections
// fit the file, and it stays at or below 4,095 MB. The ring's bytes are what the file leaves after
// the 512-byte header page, the BAT, the table and the EXT. For example, a 64 MB file with BAT
// 2,048 pages, a 500-session table of 1,024,000 bytes and EXT 10,000 pages gets the remainder.
TEST(CardFileJobTest, TheFieldsBecomeByteSizesOrNothingWhenNoCardFileFits) {
    const struct Case {
        const char* name;
        CardFileLayout layout;
        std::uint64_t volumeBytes;
        std::optional<std::uint64_t> datBytes;
    } cases[] = {
        {"64 MB, 100 sessions",
         {64, false, 0, SessionTableSize::Sessions100, false, 0},
         64 * kCardMegabyte,
         130'671 * kRgdPageSize},
        {"with BAT and EXT",
         {64, true, 2'048, SessionTableSize::Sessions500, true, 10'000},
         kGigabyte,
         (64 * kCardMegabyte - 10'000 * 512 - 1'024'000 - 2'048 * 512 - 512)},
        {"a byte short of the file",
         {64, false, 0, SessionTableSize::Sessions100, false, 0},
         64 * kCardMegabyte - 1,
         std::nullopt},
        {"sections larger than the file",
         {1, true, 4'096, SessionTableSize::Sessions100, false, 0},
         kGigabyte,
         std::nullopt},
        {"the largest file on a 6 GiB card",
         {4'095, false, 0, SessionTableSize::Sessions100, false, 0},
         6 * kGigabyte,
         (4'095 * kCardMegabyte - 204'800 - 512)},
        {"above the largest file on a 6 GiB card",
         {4'096, false, 0, SessionTableSize::Sessions100, false, 0},
         6 * kGigabyte,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CreateDataFileJob> job =
            CardFileJob(c.layout, c.volumeBytes, "/media/CARD/data.rgd");
        // Whether a job exists must match the table before its fields are compared.
        ASSERT_EQ(job.has_value(), c.datBytes.has_value());
        if (!job)
            continue;
        EXPECT_EQ(job->Path, "/media/CARD/data.rgd");
        EXPECT_EQ(job->FileBytes, c.layout.FileMegabytes * kCardMegabyte);
        EXPECT_EQ(job->BatBytes, c.layout.BatPages * kRgdPageSize);
        EXPECT_EQ(job->ShtBytes, SessionTableBytes(c.layout.Sessions));
        EXPECT_EQ(job->ExtBytes, c.layout.ExtPages * kRgdPageSize);
        EXPECT_EQ(job->DatBytes, *c.datBytes);
        EXPECT_EQ(job->Dialog, nullptr);
    }
}

// Each test gets its own temporary folder. m_path must stay declared after m_dir, because its
// initialiser asks m_dir for the file name; naming it creates no file.
class DataFileWriteAccessTest : public testing::Test {
protected:
    std::string ReadFile() const {
        std::ifstream in(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    testsupport::TempDir m_dir;
    const std::string m_path = m_dir.File("data.rgd");
};

// The write-access probe must not create the file where there was none, and it must not alter the
// bytes of one that exists.
TEST_F(DataFileWriteAccessTest, LeavesAnExistingFileAsItIsAndMakesNoneWhereThereWasNone) {
    EXPECT_TRUE(CanWriteDataFile(m_path));
    EXPECT_FALSE(std::filesystem::exists(m_path));

    std::ofstream(m_path, std::ios::binary) << "recorded sessions";
    EXPECT_TRUE(CanWriteDataFile(m_path));
    EXPECT_EQ(ReadFile(), "recorded sessions");
}

TEST_F(DataFileWriteAccessTest, RefusesACardThatMayNotBeWritten) {
    EXPECT_FALSE(CanWriteDataFile(m_dir.File("no-such-folder/data.rgd")));

    // A write-protected card: a read-only folder, and in it a read-only file.
    std::ofstream(m_path, std::ios::binary) << "recorded sessions";
    // File 0444 and folder 0555 mean the existing file cannot be opened for writing and no new
    // file can be created beside it.
    ASSERT_EQ(chmod(m_path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0555), 0);
    const std::string absent = m_dir.File("other.rgd");
    // Run as an ordinary user, since a superuser ignores these modes. Bit 1 marks the existing
    // file refused and bit 2 the absent one, so 3 means both were refused.
    const std::optional<int> refused = testsupport::RunAsOrdinaryUser(
        [&] { return (CanWriteDataFile(m_path) ? 0 : 1) | (CanWriteDataFile(absent) ? 0 : 2); });
    // The folder is made writable again before the result is checked, so a failed check does not
    // leave it read-only.
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0755), 0);
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(ReadFile(), "recorded sessions");
}

// A listed card mounted at /media/user/CARD on device /dev/sdb1, as the fake volume service
// reports it.
const platform::RemovableVolume kCard{"/media/user/CARD", "/dev/sdb1", "CARD", "vfat", {1'000, 900, 2'000}};

TEST(FormatCardVolumeTest, FormatsTheListedCardWithoutALabelAndListsItAgain) {
    testsupport::FakeVolumeService volumes;
    volumes.SetVolumes({kCard});

    // The trailing slash must not stop the mount path from matching the listed card.
    const auto formatted = FormatCardVolume(volumes, "/media/user/CARD/");

    ASSERT_TRUE(formatted.Succeeded()) << formatted.Error();
    EXPECT_EQ(formatted.Value(), kCard);
    // The volumes are listed to find the card's device, the device is formatted with no label
    // (nullopt), and the volumes are listed again so the card is returned as it now stands.
    EXPECT_THAT(volumes.Calls(), ElementsAre(VolumeCall{VolumeCall::RemovableVolumes},
                                             VolumeCall{VolumeCall::Format, "/dev/sdb1", std::nullopt},
                                             VolumeCall{VolumeCall::RemovableVolumes}));
}

TEST(FormatCardVolumeTest, AnUnlistedCardIsNotFormattedAndAFailureKeepsItsReason) {
    testsupport::FakeVolumeService volumes;
    volumes.SetVolumes({kCard});
    // A path at which no listed volume is mounted fails before any format call is made.
    const auto unlisted = FormatCardVolume(volumes, "/media/user/OTHER");
    EXPECT_FALSE(unlisted.Succeeded());
    EXPECT_TRUE(volumes.CallsOf(VolumeCall::Format).empty());

    // The planned failure's text must come back unchanged as the result's error.
    volumes.PlanFailure(VolumeCall::Format, "mkfs.fat: Device busy");
    const auto failed = FormatCardVolume(volumes, "/media/user/CARD");
    EXPECT_FALSE(failed.Succeeded());
    EXPECT_EQ(failed.Error(), "mkfs.fat: Device busy");
}

} // namespace
