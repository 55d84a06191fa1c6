// Seeds of the device list target: the example list shipped with the card writer, the same list with a second
// device whose image may use program memory from 0x800 on only, a list with gaps in its numbering and a name
// in code page 1251, and numbers in every form the list takes.

#include "fuzz/FuzzInput.h"
#include "fuzz/SeedFolder.h"
#include "platform/core/Cp1251.h"

#include <string>
#include <vector>

namespace fuzz {

namespace {

std::vector<std::uint8_t> Seed(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace

void WriteSeeds(const SeedFolder& seeds) {
    const std::vector<std::uint8_t> exampleBytes = ReadWholeFile(TAVIK_FUZZ_EXAMPLE_DEVICE_LIST);
    const std::string example(exampleBytes.begin(), exampleBytes.end());
    const std::string secondDevice = "[DEVICE_2]\n"
                                     "NAME=Регистратор, плата 2\n"
                                     "HCLASS=3\n"
                                     "HREL=2\n"
                                     "FLASH_APP_BASE=0x800\n";

    seeds.Add("example.dat", Seed(example));
    seeds.Add("second_device.dat", Seed(example + "\n" + secondDevice));
    seeds.Add("gaps_and_1251_name.dat",
              Seed("[DEVICE_3]\r\nNAME=" + platform::Utf8ToCp1251("Старый регистратор") +
                   "\r\nHCLASS=$0A\r\nSVER=+2\r\n\r\n[DEVICE_1]\r\nHCLASS=1\r\n\r\n[DEVICE_101]\r\nNAME="
                   "Лишний\r\n"));
    seeds.Add("number_forms.dat", Seed("[DEVICE_1]\n"
                                       "NAME=Малый\n"
                                       "HCLASS=0x1FF\n"
                                       "HREL=-1\n"
                                       "FLASH_BASE=$0\n"
                                       "FLASH_END=0X3FFE\n"
                                       "FLASH_APP_BASE=256\n"
                                       "FLASH_APP_END=0x3FFE\n"
                                       "EEPROM_BASE=0x7FFC00\n"
                                       "EEPROM_APP_BASE=0x7FFC00\n"
                                       "CONFIG_END=0xF8000A\n"));
}

} // namespace fuzz
