// Seeds of the firmware store target: small card files whose header page is the card writer's own, their
// records appended by the card writer itself, whole up to their small data ring: an empty chain, one record,
// two records of which one is scrambled, an extended section the chain fills, no extended section at all, and
// a record of another type left by another writer.

#include "fuzz/FuzzInput.h"
#include "fuzz/SeedFolder.h"
#include "fwcard/RgdFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fuzz {

namespace {

using namespace fwcard;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kExtStart = 8;

// A whole card file: session table pages, then extPages of EXT, then a data ring of 16 pages (the card
// writer refuses a file shorter than its header lays out).
void MakeCard(const std::string& path, std::uint32_t extPages) {
    RgdHeader header;
    header.ShtPages = kExtStart;
    header.ExtStart = kExtStart;
    header.ExtPages = extPages;
    header.DatStart = kExtStart + extPages;
    header.DatPages = 16;
    header.PageCount = header.DatStart + header.DatPages;
    const RgdPage page = EncodeRgdHeader(header);
    WriteWholeFile(path, page);
    if (::truncate(path.c_str(), static_cast<off_t>(RgdLaidOutPages(header) * kRgdPageSize)) != 0)
        throw std::runtime_error("cannot size the card file " + path);
}

FirmwareUpdate Update(const std::string& name, const Bytes& flash, const Bytes& eeprom, const Bytes& config,
                      bool scramble) {
    FirmwareUpdate update;
    update.Name = name;
    update.Identity = HardwareIdentity{3, 2, 1, 4};
    update.Scramble = scramble;
    update.Flash = flash;
    update.Entry = 0x100;
    update.Eeprom = eeprom;
    update.EepromStart = 0x7FF000;
    update.Config = config;
    update.Date.tm_year = 2011 - 1900;
    update.Date.tm_mon = 2;
    update.Date.tm_mday = 14;
    update.Date.tm_hour = 10;
    update.Date.tm_min = 20;
    update.Date.tm_sec = 30;
    return update;
}

} // namespace

void WriteSeeds(const SeedFolder& seeds) {
    const std::string path = seeds.Scratch("data.rgd");
    const Bytes flash = {0x00, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00};
    const Bytes eeprom = {0x34, 0x12, 0x78, 0x56};
    const Bytes config = {0x03, 0xC7, 0x3F, 0x3F};

    MakeCard(path, 24);
    seeds.Add("empty_chain.rgd", ReadWholeFile(path));
    {
        TRgdFile card(path);
        card.WriteFirmware(Update("Update", flash, eeprom, config, false));
    }
    seeds.Add("one_record.rgd", ReadWholeFile(path));
    {
        TRgdFile card(path);
        card.WriteFirmware(Update("Обновление 2", Bytes(700, 0xA5), {}, config, true));
    }
    seeds.Add("two_records.rgd", ReadWholeFile(path));

    // Two records of a header page and three image pages each, with a page between: 9 pages, all taken.
    MakeCard(path, 9);
    for (int i = 0; i < 2; ++i) {
        TRgdFile card(path);
        card.WriteFirmware(Update("Full", flash, eeprom, config, i == 1));
    }
    seeds.Add("full_extended_section.rgd", ReadWholeFile(path));

    MakeCard(path, 0);
    seeds.Add("no_extended_section.rgd", ReadWholeFile(path));

    // A profile record (type 20) of another writer ahead of the card writer's own.
    MakeCard(path, 24);
    RgdFirmwareHeader other{};
    other.Magic = kFirmwareRecordMagic;
    other.Pages = 2;
    other.Type = 20;
    other.Id = 7;
    std::memcpy(other.Name, "sDIX profile    ", kRecordNameChars);
    const DateStamp stamp = PackDateStamp(Update("", {}, {}, {}, false).Date);
    std::memcpy(other.Date, stamp.data(), stamp.size());
    const int fd = ::open(path.c_str(), O_WRONLY);
    const bool patched = fd >= 0 && ::pwrite(fd, &other, sizeof other, (kExtStart + 1) * kRgdPageSize) ==
                                        static_cast<ssize_t>(sizeof other);
    if (fd >= 0)
        ::close(fd);
    if (!patched)
        throw std::runtime_error("cannot write the other writer's record into " + path);
    {
        TRgdFile card(path);
        card.WriteFirmware(Update("After profile", flash, {}, {}, true));
    }
    seeds.Add("record_of_another_type.rgd", ReadWholeFile(path));
    std::remove(path.c_str());
}

} // namespace fuzz
