// Seeds of the HEX image target: images from the tests' HEX writer as the processor's tool chain writes them,
// for the example device's memories, for the second device's window, past the end of flash, and damaged
// (without their end-of-file record, in lower case, with text between the records).

#include "fuzz/SeedFolder.h"
#include "tests/support/HexFileText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

namespace {

using testsupport::HexImageAt;
using testsupport::HexLine;
using testsupport::kHexEndOfFile;
using Bytes = std::vector<std::uint8_t>;

// The image bytes of instructions: 4 each, low byte first, the fourth byte zero.
Bytes Instructions(const std::vector<std::uint32_t>& codes) {
    Bytes bytes;
    for (const std::uint32_t code : codes)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8),
                                   static_cast<std::uint8_t>(code >> 16), 0});
    return bytes;
}

// Data EEPROM or configuration words: the word, low byte first, and two zero bytes.
Bytes DataWords(const std::vector<std::uint16_t>& words) {
    Bytes bytes;
    for (const std::uint16_t word : words)
        bytes.insert(bytes.end(),
                     {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8), 0, 0});
    return bytes;
}

Bytes Seed(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace

void WriteSeeds(const SeedFolder& seeds) {
    // The jump after reset to 0x100, and a few instructions there.
    const std::string resetJump = HexImageAt(0, Instructions({0x040100, 0x000000})) +
                                  HexImageAt(0x100, Instructions({0x200000, 0x780001, 0xFE0000, 0x000000}));
    const std::string eeprom = HexImageAt(0x7FF000, DataWords({0x1234, 0x5678, 0xFFFF, 0x0000}));
    const std::string config = HexImageAt(0xF80000, DataWords({0xC703, 0x3F3F, 0x87B3, 0x310F}));

    seeds.Add("reset_jump.hex", Seed(resetJump + kHexEndOfFile));
    seeds.Add("all_memories.hex", Seed(resetJump + eeprom + config + kHexEndOfFile));
    seeds.Add("second_device_window.hex",
              Seed(HexImageAt(0x800, Instructions({0x000000, 0x040900, 0x000000, 0x200010})) + eeprom +
                   kHexEndOfFile));
    seeds.Add("past_flash_end.hex", Seed(HexImageAt(0x17FFC, Instructions({1, 2, 3, 4})) + kHexEndOfFile));
    seeds.Add("eeprom_only.hex", Seed(eeprom + kHexEndOfFile));
    seeds.Add("without_end_record.hex", Seed(resetJump));

    std::string lowerCase = resetJump + config + kHexEndOfFile;
    std::transform(lowerCase.begin(), lowerCase.end(), lowerCase.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    seeds.Add("lower_case.hex", Seed(lowerCase));
    seeds.Add("text_between_records.hex",
              Seed("; image\n" + HexLine(0x04, 0, {0x00, 0x00}) + "\n\n" +
                   HexLine(0x00, 0x0010, {0x11, 0x22, 0x33, 0x00, 0x44, 0x55, 0x66, 0x00}) +
                   "trailing text\n" + kHexEndOfFile));
}

} // namespace fuzz
