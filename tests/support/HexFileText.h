#pragma once

// The text of Intel-HEX files for tests of the card writer: records with their checksums, and the records
// that put a firmware's bytes at a processor address.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The end-of-file record.
inline const std::string kHexEndOfFile = ":00000001FF\r\n";

// One record of that type, load offset and data, its checksum computed, with its line end.
std::string HexLine(std::uint8_t type, std::uint16_t address, const std::vector<std::uint8_t>& data);

// The records that put bytes (4 per processor word) at a processor address, whose image byte address is twice
// it: an extended linear address, then data records of 64 bytes at most, all within one 64 KiB page.
std::string HexImageAt(std::uint32_t processorAddress, const std::vector<std::uint8_t>& bytes);

} // namespace testsupport
