#pragma once

// A firmware image as the memories of one device hold it: the three regions of the device loaded from the
// Intel-HEX file, and the images the firmware record takes from them once each lies in its window.

#include "fwcard/DeviceList.h"
#include "fwcard/DsPicMemRegion.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fwcard {

struct DeviceRegions {
    TdsPicMemRegion Flash;
    TdsPicMemRegion Eeprom;
    TdsPicMemRegion Config;
};

// The device's program flash, data EEPROM and configuration memory, each loaded from the HEX file, with the
// span of any program data between the end of flash and the data EEPROM kept aside by the flash region. A
// file that holds nothing for any of them raises EConvertError as a file without data does. The errors of
// TdsPicMemRegion::LoadFromHex go on as they are. A device whose FLASH, EEPROM or CONFIG range holds an
// address outside the processor's 24-bit addresses raises ECardWriterError naming the memory, before anything
// is read.
DeviceRegions LoadDeviceRegions(const DeviceRecord& device, const std::string& hexPath);

// The images of a record, each from its region's lowest to its highest address; an empty region gives none.
struct FirmwareImages {
    std::vector<std::uint8_t> Flash;
    std::uint32_t FlashStart = 0;
    std::uint32_t Entry = 0;
    std::vector<std::uint8_t> Eeprom;
    std::uint32_t EepromStart = 0;
    std::vector<std::uint8_t> Config;
};

// Checks flash against the device's application flash, the EEPROM against its application EEPROM and the
// configuration against the configuration range (ENotInWindow naming "FLASH", "EEPROM" or "CONFIG"; program
// data past the end of flash is refused too, since the processor has nowhere to put it), then copies the
// images out: 4 bytes per instruction for flash, one per address for the others.
FirmwareImages CheckedImages(const DeviceRecord& device, DeviceRegions& regions);

} // namespace fwcard
