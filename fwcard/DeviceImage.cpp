#include "fwcard/DeviceImage.h"

namespace fwcard {

namespace {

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
