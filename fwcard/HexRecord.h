#pragma once

// One record of an Intel-HEX firmware image and the reader that takes the records from a stream one by one.
// The processor's tool chain writes 32-bit images: data records addressed through extended linear address
// records. The reader refuses what would load wrongly or from damaged text, so that no image is cut into
// the card with stray or shifted bytes.

#include "fwcard/Exceptions.h"

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace fwcard {

inline constexpr std::uint8_t kHexDataRecord = 0x00;
inline constexpr std::uint8_t kHexEndOfFileRecord = 0x01;
// Sets bits 4 to 19 of the addresses that follow; the card writer reads only linear addressing.
inline constexpr std::uint8_t kHexExtendedSegmentAddressRecord = 0x02;
// Sets bits 16 to 31 of the addresses that follow: data[0] is the high byte.
inline constexpr std::uint8_t kHexExtendedLinearAddressRecord = 0x04;

struct HexRecord {
    std::uint8_t Type = 0;
    // The load offset within the 64 KiB page the last extended linear address record chose.
    std::uint16_t Address = 0;
    std::uint8_t Count = 0;
    std::array<std::uint8_t, 256> Data{};
};

// The reader's error for the record on line of a HEX file, saying why the record is refused.
EConvertError HexLineError(int line, const std::string& reason);

// The text read as a hexadecimal number of at most 31 bits, upper- or lower-case digits alone; any other
// text raises EConvertError.
int HexToInt(std::string_view text);

// Reads the next record into record, which is cleared first; false when the stream ends before another ":".
// Text between records is skipped. line is the number of the line the stream stands at: it moves on past
// every line end the reader passes, and the reader's errors name it. A record cut short by the end of the
// stream, a non-hexadecimal character, a wrong checksum, a segment address record or a data record that
// starts inside a processor word (at an address that is not a multiple of 4) raises EConvertError; a stream
// that fails to read raises EFileStreamError.
bool ReadHexRecord(std::istream& in, HexRecord& record, int& line);

} // namespace fwcard
