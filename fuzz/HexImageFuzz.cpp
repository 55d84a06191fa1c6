// The card writer's way with a firmware image: the Intel-HEX file loaded into the memories of two devices
// (the example device, and one whose image may use program memory from 0x800 on only), shown as the HEX
// summary shows it, checked against each device's windows and, where it passes, appended as a firmware record
// to a card file, listed and read back byte for byte: header, checksums and images (scrambled for one device,
// stored as they are for the other).

#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"
#include "fwcard/CardFileWriter.h"
#include "fwcard/DeviceImage.h"
#include "fwcard/DeviceList.h"
#include "fwcard/Exceptions.h"
#include "fwcard/RgdFile.h"

#include <cstring>
#include <ctime>
#include <fstream>
#include <span>
#include <vector>

#include <unistd.h>

namespace {

using namespace fwcard;
using fuzz::Expect;
using Bytes = std::vector<std::uint8_t>;

constexpr char kDeviceList[] = "[DEVICE_1]\n"
                               "NAME=Пример устройства\n"
                               "HCLASS=0\n"
                               "HREL=1\n"
                               "[DEVICE_2]\n"
                               "NAME=Регистратор, плата 2\n"
                               "HCLASS=3\n"
                               "HREL=2\n"
                               "FLASH_APP_BASE=0x800\n";

struct Setting {
    fuzz::ScratchFolder folder;
    std::string hexPath = folder.File("image.hex");
    std::string cardPath = folder.File("data.rgd");
    std::vector<DeviceRecord> devices;
    // The smallest card the format form lays out with an extended section: 2 MB, 50 sessions, 1 MB of EXT.
    RgdHeader cardHeader = CardFileWriter(CardFileRequest{2, 64ull << 20, 50, 1}).Header();

    Setting() {
        const std::string listPath = folder.File("DEV_LIST.dat");
        fuzz::WriteWholeFile(listPath, fuzz::BytesOf(kDeviceList));
        LoadDeviceList(listPath, devices);
        Expect(devices.size() == 2, "the two devices of the list are read");
    }
};

Setting& TheSetting() {
    static Setting setting;
    return setting;
}

// A fresh card file as the format form leaves it; its zero pages take no memory.
void MakeCard(const Setting& setting) {
    const RgdPage page = EncodeRgdHeader(setting.cardHeader);
    fuzz::WriteWholeFile(setting.cardPath, page);
    const auto bytes = static_cast<off_t>((std::uint64_t{setting.cardHeader.PageCount} + 1) * kRgdPageSize);
    Expect(::truncate(setting.cardPath.c_str(), bytes) == 0, "the card file takes its size");
}

Bytes ReadBytes(const std::string& path, std::uint64_t offset, std::size_t size) {
    std::ifstream file(path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset));
    Bytes bytes(size);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    Expect(static_cast<std::size_t>(file.gcount()) == size, "the written record lies inside the card file");
    return bytes;
}

// The recorder's side of the scrambling.
Bytes Unscramble(std::span<const std::uint8_t> stored, ScrambleKeys keys) {
    Bytes plain(stored.size());
    std::uint8_t rotation = keys.B;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        rotation = Rotl8(rotation);
        plain[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(stored[i] - rotation) ^ keys.A);
    }
    return plain;
}

// What the HEX summary shows of the regions, and the promises the write relies on.
void InspectRegions(const DeviceRegions& regions) {
    for (const TdsPicMemRegion* region : {&regions.Flash, &regions.Eeprom, &regions.Config}) {
        Expect(region->Lowest() <= region->Highest(),
               "a loaded region's lowest address is not above its highest");
        Expect(region->UsedUnits() >= 0, "a region's used units are never negative");
    }
    if (const std::optional<AddressSpan> pastEnd = regions.Flash.DataPastEnd())
        Expect(pastEnd->First <= pastEnd->Last, "the span past the end of flash runs forward");
    static_cast<void>(regions.Flash.EntryAddress());
}

std::tm RecordTime() {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 15;
    time.tm_hour = 11;
    time.tm_min = 30;
    return time;
}

// Reads the record back from the card file and compares it with what was written.
void CheckRecord(const Setting& setting, const RgdRecordInfo& info, const FirmwareUpdate& update) {
    const Bytes page = ReadBytes(setting.cardPath, info.Page * kRgdPageSize, kRgdPageSize);
    RgdFirmwareHeader header;
    std::memcpy(&header, page.data(), sizeof header);
    Expect(header.Magic == kFirmwareRecordMagic && header.Type == kDsPicFirmwareType,
           "the record's magic and type");
    Expect(header.FlashSize == update.Flash.size() && header.EepromSize == update.Eeprom.size() &&
               header.ConfigSize == update.Config.size(),
           "the record's sizes are those of the images");
    Expect(header.FlashChecksum == RecordChecksum(update.Flash) &&
               header.EepromChecksum == RecordChecksum(update.Eeprom) &&
               header.ConfigChecksum == RecordChecksum(update.Config),
           "the record's checksums are those of the plain images");
    Expect(header.FlashStart == update.FlashStart && header.Entry == update.Entry &&
               header.EepromStart == update.EepromStart,
           "the record's addresses are those of the images");
    Expect(header.HeaderChecksum ==
               RecordChecksum(std::span(page).subspan(offsetof(RgdFirmwareHeader, FlashSize),
                                                      offsetof(RgdFirmwareHeader, HeaderChecksum) -
                                                          offsetof(RgdFirmwareHeader, FlashSize))),
           "the header checksum covers the sizes, checksums and addresses");
    Expect((header.KeyA != 0) == update.Scramble, "scrambled records carry their keys");

    const std::uint64_t pages = std::uint64_t{1} + RoundUp(update.Flash.size(), kRgdPageSize) / kRgdPageSize +
                                RoundUp(update.Eeprom.size(), kRgdPageSize) / kRgdPageSize +
                                RoundUp(update.Config.size(), kRgdPageSize) / kRgdPageSize;
    Expect(header.Pages == pages, "the record counts its header and its images' whole pages");
    std::uint64_t offset = (info.Page + 1) * kRgdPageSize;
    for (const std::span<const std::uint8_t> image : {update.Flash, update.Eeprom, update.Config}) {
        const Bytes stored = ReadBytes(setting.cardPath, offset, image.size());
        Expect(Unscramble(stored, {header.KeyA, header.KeyB}) == Bytes(image.begin(), image.end()),
               "every image reads back as it was given");
        offset += RoundUp(image.size(), kRgdPageSize);
    }
}

void WriteAndReadBack(const Setting& setting, const DeviceRecord& device, const FirmwareImages& images,
                      bool scramble) {
    MakeCard(setting);
    FirmwareUpdate update;
    update.Name = "Update";
    update.Identity = HardwareIdentity{device.HClass, device.HRel, device.SVer, 7};
    update.Scramble = scramble;
    update.Flash = images.Flash;
    update.FlashStart = images.FlashStart;
    update.Entry = images.Entry;
    update.Eeprom = images.Eeprom;
    update.EepromStart = images.EepromStart;
    update.Config = images.Config;
    update.Date = RecordTime();
    {
        TRgdFile card(setting.cardPath);
        card.WriteFirmware(update);
        Expect(card.ListingRows().size() == 2, "the listing shows the heading and the one record");
    }
    // Listed again as the main form's card command does, from a fresh open.
    TRgdFile card(setting.cardPath);
    Expect(card.Count() == 1, "the card holds the one record written");
    const RgdRecordInfo info = card.GetEntry(0);
    Expect(info.Id == 1 && info.HClass == device.HClass && info.HRel == device.HRel, "the record's identity");
    CheckRecord(setting, info, update);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setting& setting = TheSetting();
    fuzz::WriteWholeFile(setting.hexPath, {data, size});
    bool scramble = false;
    for (const DeviceRecord& device : setting.devices) {
        scramble = !scramble;
        FirmwareImages images;
        try {
            DeviceRegions regions = LoadDeviceRegions(device, setting.hexPath);
            InspectRegions(regions);
            images = CheckedImages(device, regions);
            Expect(images.Flash.size() == 2 * static_cast<std::size_t>(regions.Flash.UsedUnits()) &&
                       images.Eeprom.size() == static_cast<std::size_t>(regions.Eeprom.ImageBytes()) &&
                       images.Config.size() == static_cast<std::size_t>(regions.Config.ImageBytes()),
                   "the images copied out are as long as the regions' used units promise");
        } catch (const ECardWriterError&) {
            // Refused with a message to the user: nothing is written.
            continue;
        }
        WriteAndReadBack(setting, device, images, scramble);
    }
    return 0;
}
