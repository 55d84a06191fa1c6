#include "fwcard/DeviceImage.h"

#include "fwcard/Exceptions.h"
#include "platform/core/TextFormat.h"

namespace fwcard {

namespace {

// The processor addresses its memories with 24 bits.
constexpr std::int32_t kLastProcessorAddress = 0xFFFFFF;

// A region keeps a cell for every word of its range, so a range of the device list that reaches past the
// processor's addresses would reserve gigabytes for words no image can load: such a device is refused first.
// A range that ends before it begins is an empty memory, whatever its numbers.
void CheckProcessorRange(const char* name, const DeviceRange& range) {
    if (range.End >= range.Base && (range.Base < 0 || range.End > kLastProcessorAddress))
        throw ECardWriterError(FormatText("Область памяти %s устройства 0x%.6X-0x%.6X выходит за адресное "
                                          "пространство процессора 0x000000-0x%.6X",
                                          name, static_cast<unsigned>(range.Base),
                                          static_cast<unsigned>(range.End),
                                          static_cast<unsigned>(kLastProcessorAddress)));
}

void SetWindow(TdsPicMemRegion& region, const DeviceRange& window) {
    region.SetAppBase(static_cast<std::uint32_t>(window.Base));
    region.SetAppEnd(static_cast<std::uint32_t>(window.End));
}

std::vector<std::uint8_t> CopiedImage(const TdsPicMemRegion& region, int bytes) {
    std::vector<std::uint8_t> image(static_cast<std::size_t>(bytes));
    image.resize(region.CopyImage(image, region.Lowest(), region.Highest()));
    return image;
}

} // namespace

DeviceRegions LoadDeviceRegions(const DeviceRecord& device, const std::string& hexPath) {
    CheckProcessorRange("FLASH", device.Flash);
    CheckProcessorRange("EEPROM", device.Eeprom);
    CheckProcessorRange("CONFIG", device.Config);
    DeviceRegions regions{TdsPicMemRegion(device.Flash, true), TdsPicMemRegion(device.Eeprom, false),
                          TdsPicMemRegion(device.Config, false)};
    regions.Flash.SetProgramSpaceEnd(device.Eeprom.Base - 1);
    regions.Flash.LoadFromHex(hexPath);
    regions.Eeprom.LoadFromHex(hexPath);
    regions.Config.LoadFromHex(hexPath);
    // Data that lies in none of the device's memories would make a firmware record without a single word.
    const bool nothingForTheDevice = regions.Flash.UsedUnits() == 0 && !regions.Flash.DataPastEnd() &&
                                     regions.Eeprom.UsedUnits() == 0 && regions.Config.UsedUnits() == 0;
    if (nothingForTheDevice)
        throw HexWithoutDataError(hexPath);
    return regions;
}

FirmwareImages CheckedImages(const DeviceRecord& device, DeviceRegions& regions) {
    SetWindow(regions.Flash, device.FlashApp);
    regions.Flash.CheckWindow("FLASH");
    SetWindow(regions.Eeprom, device.EepromApp);
    regions.Eeprom.CheckWindow("EEPROM");
    SetWindow(regions.Config, device.Config);
    regions.Config.CheckWindow("CONFIG");

    FirmwareImages images;
    images.Flash = CopiedImage(regions.Flash, 2 * regions.Flash.UsedUnits());
    images.FlashStart = static_cast<std::uint32_t>(regions.Flash.Lowest());
    images.Entry = regions.Flash.EntryAddress();
    images.Eeprom = CopiedImage(regions.Eeprom, regions.Eeprom.ImageBytes());
    images.EepromStart = static_cast<std::uint32_t>(regions.Eeprom.Lowest());
    images.Config = CopiedImage(regions.Config, regions.Config.ImageBytes());
    return images;
}

} // namespace fwcard
