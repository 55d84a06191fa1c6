// The card writer's way with a card file data.rgd it is given: opened, its firmware records listed as the
// main form's card command lists them, a small firmware record appended as the write command appends one,
// and the card opened and listed again. The input is the card file itself: its header page and the pages
// after it, every one the header lays out (a shorter file is refused as it is opened).

#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"
#include "fwcard/Exceptions.h"
#include "fwcard/RgdFile.h"

#include <array>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using namespace fwcard;
using fuzz::Expect;

struct Setting {
    fuzz::ScratchFolder folder;
    std::string cardPath = folder.File("data.rgd");
};

Setting& TheSetting() {
    static Setting setting;
    return setting;
}

// Two instructions, one EEPROM word and one configuration word: a record of a header page and three image
// pages.
constexpr std::array<std::uint8_t, 8> kFlash = {0x00, 0x02, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr std::array<std::uint8_t, 2> kEeprom = {0x34, 0x12};
constexpr std::array<std::uint8_t, 2> kConfig = {0xFF, 0x3F};
constexpr std::uint64_t kRecordBytes = 4 * kRgdPageSize;

FirmwareUpdate SmallUpdate() {
    FirmwareUpdate update;
    update.Name = "Обновление";
    update.Identity = HardwareIdentity{3, 2, 1, 0};
    update.Scramble = true;
    update.Flash = kFlash;
    update.Eeprom = kEeprom;
    update.EepromStart = 0x7FF000;
    update.Config = kConfig;
    update.Date.tm_year = 2026 - 1900;
    update.Date.tm_mon = 11;
    update.Date.tm_mday = 15;
    return update;
}

// Lists the card: every row has its nine cells, and the rows are the heading and one per indexed record.
std::vector<ListingRow> Listing(TRgdFile& card) {
    std::vector<ListingRow> rows = card.ListingRows();
    Expect(rows.size() == card.Count() + 1, "the listing has the heading and a row per record");
    for (std::size_t i = 0; i < card.Count(); ++i) {
        const RgdRecordInfo info = card.GetEntry(i);
        Expect(info.Page > card.Header().ExtStart, "a record lies inside the extended section");
        Expect(info.Page - card.Header().ExtStart <= card.Header().ExtPages,
               "a record lies inside the extended section");
    }
    return rows;
}

void AppendRecord(TRgdFile& card) {
    const std::size_t before = card.Count();
    const auto expectedId = static_cast<std::uint16_t>(card.MaxId(kDsPicFirmwareType) + 1);
    const std::optional<std::uint32_t> freePage = card.FindFree();
    const std::uint64_t freeBytes = card.GetFreeBytes();
    Expect(freePage.has_value() == (freeBytes > 0), "free bytes exist exactly where a free page does");
    try {
        card.WriteFirmware(SmallUpdate());
    } catch (const EOutOfSpace&) {
        Expect(freeBytes < kRecordBytes, "a record is refused for want of room only when it does not fit");
        return;
    }
    Expect(freeBytes >= kRecordBytes, "a record is written only where it fits");
    // Whatever the pages after it hold, the new record is where the chain ended, with the next ID.
    Expect(card.Count() > before, "the written record is indexed");
    const RgdRecordInfo written = card.GetEntry(before);
    Expect(written.Page == std::uint64_t{card.Header().ExtStart} + *freePage + 1,
           "the record is written where the chain ended");
    Expect(written.Id == expectedId && written.Type == kDsPicFirmwareType, "the record takes the next ID");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Setting& setting = TheSetting();
    fuzz::WriteWholeFile(setting.cardPath, {data, size});
    std::vector<ListingRow> listed;
    try {
        TRgdFile card(setting.cardPath);
        Listing(card);
        AppendRecord(card);
        listed = Listing(card);
    } catch (const ECardWriterError&) {
        // A card the writer refuses, with its message to the user.
        return 0;
    }
    // Nobody else wrote the card meanwhile, so a fresh open lists the same.
    TRgdFile card(setting.cardPath);
    Expect(Listing(card) == listed, "a fresh open lists what the writer listed");
    return 0;
}
