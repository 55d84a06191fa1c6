#include "tests/support/DemoFiles.h"
#include "tests/support/HexFileText.h"

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace demo {
namespace {

// Where the program starts: the card writer takes the target of the reset vector as the record's entry.
constexpr std::uint32_t kProgramStart = 0x000100;

// An instruction as the HEX file holds it: its three bytes, low first, and the zero fourth byte.
std::vector<std::uint8_t> Instructions(std::initializer_list<std::uint32_t> words) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t word : words)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                                   static_cast<std::uint8_t>(word >> 16), 0});
    return bytes;
}

} // namespace

void WriteDemoFirmware(const std::string& hexPath) {
    // The reset vector at 0: GOTO kProgramStart, two words. There the program branches to itself (BRA .).
    constexpr std::uint32_t kGoto = 0x040000 | (kProgramStart & 0xFFFE);
    constexpr std::uint32_t kGotoHigh = (kProgramStart >> 16) & 0x7F;
    constexpr std::uint32_t kBranchToItself = 0x37FFFF;
    const std::string text = testsupport::HexImageAt(0, Instructions({kGoto, kGotoHigh})) +
                             testsupport::HexImageAt(kProgramStart, Instructions({kBranchToItself})) +
                             testsupport::kHexEndOfFile;
    std::ofstream out(hexPath, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + hexPath);
}

} // namespace demo
