#pragma once

// The devices the card writer can write firmware for, read from the device list DEV_LIST.dat beside the
// program: a private-profile file with a section DEVICE_1 to DEVICE_100 per device.

#include "fwcard/DsPicMemRegion.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fwcard {

inline constexpr int kMostDevices = 100;
inline constexpr std::size_t kDeviceNameMaxChars = 200;

struct DeviceRecord {
    // UTF-8, at most 200 characters.
    std::string Name;
    std::uint8_t HClass = 0;
    std::uint8_t HRel = 0;
    std::uint8_t SVer = 0;
    DeviceRange Flash;
    DeviceRange FlashApp;
    DeviceRange Eeprom;
    DeviceRange EepromApp;
    DeviceRange Config;
};

// An integer of the device list: decimal, or hexadecimal after "0x" or "$", with an optional sign, within
// 32 bits (a hexadecimal number up to 0xFFFFFFFF wraps to a negative one). Any other text raises
// EConvertError.
std::int32_t ParseDeviceNumber(const std::string& text);

// Appends the devices of the list at path to devices, in the order of their section numbers; a section
// without NAME is skipped, and so is every section of a missing file. A missing key takes the value a device
// of the common processor has; HCLASS, HREL and SVER keep their low byte. A malformed number raises
// EConvertError naming its section and key, the devices before it already appended.
void LoadDeviceList(const std::string& path, std::vector<DeviceRecord>& devices);

// The text of the device's item in the device box.
std::string DeviceItemText(const DeviceRecord& device);

// An address of the memory table: "0x" and at least six upper-case hexadecimal digits, followed by the
// decimal value in brackets when withDecimal. A negative value shows its 32-bit two's complement in hex.
std::string FormatAddressCell(std::int32_t value, bool withDecimal);

} // namespace fwcard
