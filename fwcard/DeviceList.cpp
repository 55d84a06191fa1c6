/*
 * Reads the device list into DeviceRecord values and builds display text for devices and
 * addresses. DeviceSection binds one DEVICE_n section and turns each key's text into a number
 * through ParseDeviceNumber, adding the section and key to its error. LoadDeviceList goes through
 * the section numbers in order, skips unnamed sections, fixes the name's encoding and length, and
 * fills the rest through the section object.
 */
#include "fwcard/DeviceList.h"

#include "fwcard/Exceptions.h"
#include "platform/core/Cp1251.h"
#include "platform/core/PrivateProfile.h"
#include "platform/core/TextFormat.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace fwcard {

namespace {

// Whether text is well-formed UTF-8; a device list written by the older tools is in code page 1251.
bool IsUtf8(std::string_view text) {
    // The lead byte's high bits give the sequence length, and each following byte must match
    // 10xxxxxx. For example, with the bytes CF F0, CF gives length 2, but F0 & C0 is C0, so the
    // text is not UTF-8.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// Holds a reference to the path, so it must not outlive the string it was built from; number 7
// gives the section DEVICE_7.
class DeviceSection {
public:
    DeviceSection(const std::string& path, int number)
        : m_path(path), m_section("DEVICE_" + std::to_string(number)) {}

    bool Read(std::string_view key, std::string_view defaultValue, std::string& value) const {
        return platform::ReadProfileString(m_path, m_section, key, defaultValue, value);
    }

    std::int32_t Number(std::string_view key, std::string_view defaultValue) const {
        std::string text;
        Read(key, defaultValue, text);
        try {
            return ParseDeviceNumber(text);
        } catch (const EConvertError&) {
            throw EConvertError(FormatText("DEV_LIST.dat, [%s] %.*s: «%s» не является целым числом",
                                           m_section.c_str(), static_cast<int>(key.size()), key.data(),
                                           text.c_str()));
        }
    }

    std::uint8_t Byte(std::string_view key, std::string_view defaultValue) const {
        // Only the low byte is kept: 0x1FF and -1 both give 0xFF.
        return static_cast<std::uint8_t>(Number(key, defaultValue) & 0xFF);
    }

    DeviceRange Range(std::string_view baseKey, std::string_view baseDefault, std::string_view endKey,
                      std::string_view endDefault) const {
        DeviceRange range;
        range.Base = Number(baseKey, baseDefault);
        range.End = Number(endKey, endDefault);
        // Computed in 64 bits; the FLASH defaults 0 and 0x17FFE give 98303 address units.
        range.Size = static_cast<std::int32_t>(std::int64_t{range.End} - range.Base + 1);
        return range;
    }

private:
    const std::string& m_path;
    std::string m_section;
};

} // namespace

std::int32_t ParseDeviceNumber(const std::string& text) {
    std::string_view digits = text;
    // A sign comes before any hex prefix, so "-0x10" gives -16, while "0x-10" fails in from_chars.
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+'))
        digits.remove_prefix(1);
    int base = 10;
    if (digits.starts_with('$')) {
        digits.remove_prefix(1);
        base = 16;
    } else if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        base = 16;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // Hex may use all 32 bits; decimal is held to the int32 range, with one more allowed when
    // negative so that "-2147483648" passes.
    const std::uint64_t limit = base == 16
                                    ? std::numeric_limits<std::uint32_t>::max()
                                    : std::uint64_t{std::numeric_limits<std::int32_t>::max()} + negative;
    // Empty digits, characters left over or a value beyond the limit all fail; "$" alone fails as
    // empty.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || magnitude > limit)
        throw EConvertError(FormatText("«%s» не является целым числом", text.c_str()));
    const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    // Negating in unsigned arithmetic keeps -2147483648 at 0x80000000 without signed overflow;
    // "$FFFFFFFF" arrives here already as -1.
    return negative ? static_cast<std::int32_t>(0U - static_cast<std::uint32_t>(value)) : value;
}

void LoadDeviceList(const std::string& path, std::vector<DeviceRecord>& devices) {
    for (int number = 1; number <= kMostDevices; ++number) {
        const DeviceSection section(path, number);
        DeviceRecord device;
        if (!section.Read("NAME", "", device.Name) || device.Name.empty())
            continue;
        // A name that is already UTF-8 is kept; any other is taken as code page 1251.
        if (!IsUtf8(device.Name))
            device.Name = platform::Cp1251ToUtf8(device.Name);
        device.Name = std::string(platform::Utf8Left(device.Name, kDeviceNameMaxChars));
        device.HClass = section.Byte("HCLASS", "0");
        device.HRel = section.Byte("HREL", "1");
        device.SVer = section.Byte("SVER", "1");
        device.Flash = section.Range("FLASH_BASE", "0", "FLASH_END", "0x17FFE");
        device.FlashApp = section.Range("FLASH_APP_BASE", "0", "FLASH_APP_END", "0x17FFE");
        device.Eeprom = section.Range("EEPROM_BASE", "0x7FF000", "EEPROM_END", "0x7FFFFE");
        device.EepromApp = section.Range("EEPROM_APP_BASE", "0x7FF000", "EEPROM_APP_END", "0x7FFFFE");
        device.Config = section.Range("CONFIG_BASE", "0xF80000", "CONFIG_END", "0xF8000E");
        // Appended only after every field has parsed, so a device with a malformed number is left
        // out while the ones before it stay.
        devices.push_back(std::move(device));
    }
}

std::string DeviceItemText(const DeviceRecord& device) {
    // int{} widens each byte for %d, giving for example "Name HClass=3 HRel=1 Sver=1".
    return device.Name +
           FormatText(" HClass=%d HRel=%d Sver=%d", int{device.HClass}, int{device.HRel}, int{device.SVer});
}

std::string FormatAddressCell(std::int32_t value, bool withDecimal) {
    // Shown as unsigned 32 bits with at least six digits: 0x7FF000 with the decimal gives
    // "0x7FF000 (8384512)", and -1 gives "0xFFFFFFFF (-1)".
    std::string text = FormatText("0x%.6X", static_cast<std::uint32_t>(value));
    if (withDecimal)
        text += FormatText(" (%d)", value);
    return text;
}

} // namespace fwcard
