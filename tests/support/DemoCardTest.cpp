// The demonstration card as both programs take it: laid out as the card writer formats a card, the viewer's
// survey lists its three sessions, and the card writer's firmware store takes the demonstration's firmware
// image for the example device of the shipped device list, the sessions listed as before.

#include "card/DataFileSurvey.h"
#include "card/RgdSessionHeader.h"
#include "card/format/RgdHeader.h"
#include "fwcard/DeviceImage.h"
#include "fwcard/DeviceList.h"
#include "fwcard/RgdFile.h"
#include "resources/ResourcePaths.h"
#include "tests/support/DemoFiles.h"
#include "tests/support/ResultReceiver.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The session ids of the sessions the conversion dialog lists, in its order; nothing when the survey fails.
std::optional<std::vector<std::uint16_t>> ListedSessions(const std::string& path) {
    std::vector<std::uint8_t> header(kRgdPageSize);
    std::vector<std::uint8_t> table(kSurveyCapacity * kRgdSessionHeaderSize);
    std::vector<SessionRun> runs(kSurveyCapacity);
    std::vector<SessionRunPair> pairs(kSurveyCapacity);
    std::int32_t entries = 0;
    std::int32_t runCount = 0;
    std::int32_t pairCount = 0;
    testsupport::ResultReceiver<UM_INDEX_DONE> dialog;
    IndexDataFileThread(std::make_unique<IndexDataFileJob>(
        IndexDataFileJob{&dialog, path, header.data(), table.data(), &entries, runs.data(), &runCount,
                         pairs.data(), &pairCount}));
    if (dialog.Result != kIndexDone)
        return std::nullopt;
    std::vector<std::uint16_t> ids;
    for (std::int32_t p = 0; p < pairCount; ++p)
        ids.push_back(DecodeRgdSessionHeader(pairs[static_cast<std::size_t>(p)].Entry).SessionId);
    return ids;
}

RgdPage HeaderPageOf(const std::string& path) {
    RgdPage page{};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(page.data()), page.size());
    return page;
}

class DemoCardTest : public testing::Test {
protected:
    DemoCardTest() {
        demo::WriteDemoCard(Card());
        demo::WriteDemoFirmware(Hex());
    }

    std::string Card() const { return m_dir.File("data.rgd"); }
    std::string Hex() const { return m_dir.File("example.hex"); }

    testsupport::TempDir m_dir;
};

// The card writer's format of 8 MB with 50 sessions and 1 MB for firmware records: its own header page, an
// empty extended section between the session table and the data ring.
TEST_F(DemoCardTest, TheCardIsLaidOutAsTheCardWriterFormatsOne) {
    const RgdPage page = HeaderPageOf(Card());
    ASSERT_TRUE(HasRgdHeaderMarks(page));
    const RgdHeader header = DecodeRgdHeaderFields(page);
    EXPECT_EQ(page, EncodeRgdHeader(header));
    EXPECT_EQ(std::filesystem::file_size(Card()), 8u << 20);
    EXPECT_EQ(header.PageCount, (8u << 20) / 512 - 1);
    EXPECT_EQ(header.BatPages, 0u);
    EXPECT_EQ(header.ShtPages, 50u * 4);
    EXPECT_EQ(header.ExtStart, header.ShtStart + header.ShtPages);
    EXPECT_EQ(header.ExtPages, 2048u);
    EXPECT_EQ(header.DatStart, header.ExtStart + header.ExtPages);
    EXPECT_EQ(header.DatStart + header.DatPages, header.PageCount);

    const fwcard::TRgdFile card(Card());
    EXPECT_EQ(card.Count(), 0u);
    EXPECT_EQ(card.GetFreeBytes(), 2048u * 512);
}

// What the card writer's "Записать" does with the demonstration's image for the first device of the shipped
// list; the viewer lists the card's sessions before and after.
TEST_F(DemoCardTest, TheViewerListsItsSessionsBeforeAndAfterTheCardWriterAddsTheExampleFirmware) {
    EXPECT_EQ(ListedSessions(Card()), (std::vector<std::uint16_t>{1, 2, 3}));

    std::vector<fwcard::DeviceRecord> devices;
    fwcard::LoadDeviceList(TAVIK_EXAMPLE_DEVICE_LIST, devices);
    ASSERT_FALSE(devices.empty());
    const fwcard::DeviceRecord& device = devices.front();
    fwcard::DeviceRegions regions = fwcard::LoadDeviceRegions(device, Hex());
    const fwcard::FirmwareImages images = fwcard::CheckedImages(device, regions);
    EXPECT_EQ(images.FlashStart, 0u);
    EXPECT_EQ(images.Entry, 0x100u);
    EXPECT_TRUE(images.Eeprom.empty());
    EXPECT_TRUE(images.Config.empty());

    fwcard::FirmwareUpdate update;
    update.Name = "Update";
    update.Identity = {device.HClass, device.HRel, device.SVer, 0};
    update.Flash = images.Flash;
    update.FlashStart = images.FlashStart;
    update.Entry = images.Entry;
    update.Date.tm_year = 126;
    update.Date.tm_mon = 11;
    update.Date.tm_mday = 14;
    update.Date.tm_hour = 10;
    {
        fwcard::TRgdFile card(Card());
        card.WriteFirmware(update);
    }

    fwcard::TRgdFile card(Card());
    ASSERT_EQ(card.Count(), 1u);
    const fwcard::RgdRecordInfo record = card.GetEntry(0);
    EXPECT_EQ(record.Type, fwcard::kDsPicFirmwareType);
    EXPECT_EQ(record.Id, 1);
    EXPECT_EQ(record.HClass, device.HClass);
    EXPECT_EQ(record.HRel, device.HRel);
    EXPECT_EQ(record.SVer, device.SVer);
    EXPECT_THAT(record.Name, testing::StartsWith("Update"));
    EXPECT_EQ(ListedSessions(Card()), (std::vector<std::uint16_t>{1, 2, 3}));
}

} // namespace
