/*
 * Builds Intel-HEX text: HexLine lays out one record with its checksum, and HexImageAt puts an
 * extended linear address record before the data records of an image.
 */
#include "tests/support/HexFileText.h"

#include <algorithm>
#include <cstdio>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

std::string HexLine(std::uint8_t type, std::uint16_t address, const Bytes& data) {
    Bytes bytes{static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(address >> 8),
                static_cast<std::uint8_t>(address), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : bytes)
        sum = static_cast<std::uint8_t>(sum + byte);
    // The checksum is the two's complement of the byte sum, so the record's bytes add to zero mod
    // 256; count 0, address 0, type 1 gives FF, as in the end-of-file record.
    bytes.push_back(static_cast<std::uint8_t>(-sum));

    std::string text = ":";
    for (const std::uint8_t byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", unsigned{byte});
        text += digits;
    }
    return text + "\r\n";
}

std::string HexImageAt(std::uint32_t processorAddress, const Bytes& bytes) {
    constexpr std::size_t kRecordBytes = 64;
    // Each processor address is two image bytes: processor address 0x8000 is byte address 0x10000,
    // whose upper half is 0x0001.
    const std::uint32_t byteAddress = processorAddress * 2;
    const Bytes upper{static_cast<std::uint8_t>(byteAddress >> 24),
                      static_cast<std::uint8_t>(byteAddress >> 16)};
    std::string text = HexLine(0x04, 0, upper);
    for (std::size_t offset = 0; offset < bytes.size(); offset += kRecordBytes) {
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
        const Bytes data(first,
                         first + static_cast<std::ptrdiff_t>(std::min(kRecordBytes, bytes.size() - offset)));
        // Only the low 16 bits of the byte address go in a data record; the upper half comes from
        // the extended address record.
        text += HexLine(0x00, static_cast<std::uint16_t>(byteAddress + offset), data);
    }
    return text;
}

} // namespace testsupport
