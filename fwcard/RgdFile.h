#pragma once

// The firmware records the card writer keeps in the extended section (EXT) of the card file data.rgd, from
// which the recorder takes its firmware updates.
//
// A record is a 512-byte RgdFirmwareHeader page followed by the flash, EEPROM and configuration images, each
// scrambled with the record's keys and padded with zero bytes to whole pages (an empty image takes no page).
// The first record starts on the first page of EXT; every record is followed by one unused page, so the next
// one starts at its page + its page count + 1. The chain ends at the first page inside EXT that does not
// start with the record magic: that is where the next record goes. Nothing outside EXT is read or written.

#include "card/format/RgdHeader.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fwcard {

inline constexpr std::uint16_t kFirmwareRecordMagic = 0x5A5A;
// The only record type the card writer writes: firmware of the recorder's dsPIC processor.
inline constexpr std::uint16_t kDsPicFirmwareType = 1;
inline constexpr std::size_t kRecordNameChars = 16;

using DateStamp = std::array<std::uint8_t, 7>;

#pragma pack(push, 1)
// The first page of a record, little-endian; every byte not named here is 0.
struct RgdFirmwareHeader {
    std::uint16_t Magic;
    // Pages of the whole record, this header page included.
    std::uint32_t Pages;
    std::uint16_t Type;
    std::uint16_t Id;
    // 1251 text padded with blanks to 16 characters, then a NUL.
    char Name[kRecordNameChars + 1];
    // Second, minute, hour, weekday (1 = Sunday), day, month, year - 2000.
    std::uint8_t Date[7];
    std::uint8_t HClass;
    std::uint8_t HRel;
    std::uint8_t SVer;
    std::uint16_t SRel;
    std::uint8_t Reserved1;
    std::uint32_t FlashSize;
    std::uint32_t FlashChecksum;
    std::uint32_t FlashStart;
    std::uint32_t Entry;
    std::uint32_t EepromSize;
    std::uint32_t EepromChecksum;
    std::uint32_t EepromStart;
    std::uint32_t ConfigSize;
    std::uint32_t ConfigChecksum;
    // RecordChecksum of the bytes from FlashSize to ConfigChecksum.
    std::uint32_t HeaderChecksum;
    // The scrambling keys; both 0 when the images are stored as they are.
    std::uint8_t KeyA;
    std::uint8_t KeyB;
    std::uint8_t Reserved2[2];
    char Tag[10];
    std::uint8_t Reserved3[418];
};
#pragma pack(pop)

static_assert(sizeof(RgdFirmwareHeader) == kRgdPageSize);
static_assert(offsetof(RgdFirmwareHeader, Pages) == 2 && offsetof(RgdFirmwareHeader, Type) == 6);
static_assert(offsetof(RgdFirmwareHeader, Id) == 8 && offsetof(RgdFirmwareHeader, Name) == 10);
static_assert(offsetof(RgdFirmwareHeader, Date) == 27 && offsetof(RgdFirmwareHeader, HClass) == 34);
static_assert(offsetof(RgdFirmwareHeader, SVer) == 36 && offsetof(RgdFirmwareHeader, SRel) == 37);
static_assert(offsetof(RgdFirmwareHeader, FlashSize) == 40 && offsetof(RgdFirmwareHeader, Entry) == 52);
static_assert(offsetof(RgdFirmwareHeader, EepromSize) == 56 &&
              offsetof(RgdFirmwareHeader, EepromStart) == 64);
static_assert(offsetof(RgdFirmwareHeader, ConfigSize) == 68 &&
              offsetof(RgdFirmwareHeader, HeaderChecksum) == 76);
static_assert(offsetof(RgdFirmwareHeader, KeyA) == 80 && offsetof(RgdFirmwareHeader, KeyB) == 81);
static_assert(offsetof(RgdFirmwareHeader, Tag) == 84 && offsetof(RgdFirmwareHeader, Reserved3) == 94);

// One record of the index, as the listing shows it.
struct RgdRecordInfo {
    // Absolute page of the record's header.
    std::uint64_t Page = 0;
    std::uint16_t Type = 0;
    std::string TypeName;
    std::uint16_t Id = 0;
    std::uint8_t HClass = 0;
    std::uint8_t HRel = 0;
    std::uint8_t SVer = 0;
    std::uint16_t SRel = 0;
    // Up to its NUL, at most 16 characters, blanks included.
    std::string Name;
    std::tm Date{};
};

// The device and firmware version a record is meant for.
struct HardwareIdentity {
    std::uint8_t HClass = 0;
    std::uint8_t HRel = 0;
    std::uint8_t SVer = 0;
    std::uint16_t SRel = 0;
};

// Everything one record holds. The images are taken as they are; scrambling is done while writing.
struct FirmwareUpdate {
    // UTF-8; stored as 1251 text, padded with blanks or cut to 16 characters.
    std::string Name;
    HardwareIdentity Identity;
    bool Scramble = false;
    std::span<const std::uint8_t> Flash;
    std::uint32_t FlashStart = 0;
    std::uint32_t Entry = 0;
    std::span<const std::uint8_t> Eeprom;
    std::uint32_t EepromStart = 0;
    std::span<const std::uint8_t> Config;
    // Local time the record is stamped with: tm_year, tm_mon, tm_mday, tm_hour, tm_min and tm_sec are used.
    std::tm Date{};
};

struct ScrambleKeys {
    std::uint8_t A = 0; // XOR key
    std::uint8_t B = 0; // rotation seed
};

constexpr std::uint32_t Rotl32(std::uint32_t value) {
    return std::rotl(value, 1);
}
constexpr std::uint8_t Rotl8(std::uint8_t value) {
    return std::rotl(value, 1);
}

// c = 1, then c = Rotl32(c + b) for every byte b, wrapping at 32 bits: 1 for no bytes.
std::uint32_t RecordChecksum(std::span<const std::uint8_t> bytes);

// s = key B, then for every byte x: s = Rotl8(s), out = (x XOR key A) + s modulo 256. Keys 0 leave the bytes
// as they are.
std::vector<std::uint8_t> ScrambleBytes(std::span<const std::uint8_t> source, ScrambleKeys keys);

// The smallest multiple of unit not below value.
constexpr std::uint64_t RoundUp(std::uint64_t value, std::uint64_t unit) {
    return (value + unit - 1) / unit * unit;
}

// The stamp of a local time. Throws EConvertError for a time that is not a real date and time of the years
// 2000 to 2255, the ones the stamp's year byte can give back.
DateStamp PackDateStamp(const std::tm& time);
// The date and time of a stamp, weekday and day of the year recomputed from the date. Throws EConvertError
// for a stamp that is not a real date and time.
std::tm UnpackDateStamp(const DateStamp& stamp);

// The listed name of a record type; empty for a type the card writer does not know.
std::string_view RecordTypeName(std::uint16_t type);

// One row of the record listing: N, type, name, ID, date, HCLASS, HREL, SVER, SREL.
using ListingRow = std::array<std::string, 9>;

// An open data.rgd: read and written by this object alone, others may read it meanwhile. Lives for one
// command of the main form. Every operation that walks the record chain throws EInvalidFormat when the chain
// is broken, and every failure to read or write throws EFileStreamError.
class TRgdFile {
public:
    // Opens the file, checks its header page and that the file holds every page the header lays out
    // (EInvalidFormat), and indexes its records.
    explicit TRgdFile(std::string fileName);
    TRgdFile(const TRgdFile&) = delete;
    TRgdFile& operator=(const TRgdFile&) = delete;
    ~TRgdFile();

    const RgdHeader& Header() const { return m_header; }

    // Rebuilds the index from the chain in the file.
    void Reindex();
    std::size_t Count() const { return m_index.size(); }
    // Throws std::out_of_range for an index past the last record.
    RgdRecordInfo GetEntry(std::size_t index) const;
    // The highest ID among the indexed records of type, 0 when there is none.
    std::uint16_t MaxId(std::uint16_t type) const;

    // The page where the next record goes, counted from the first page of EXT; nothing when EXT is empty or
    // the chain fills it to its end.
    std::optional<std::uint32_t> FindFree() const;
    // The bytes from that page to the end of EXT; 0 when there is no such page.
    std::uint64_t GetFreeBytes() const;

    // Appends a record of type 1 whose ID follows the highest one of that type, waits until the card holds
    // it, then re-indexes. Throws EOutOfSpace, with nothing written, when the record does not fit.
    void WriteFirmware(const FirmwareUpdate& update);

    // The heading row and a row per record, re-indexed first.
    std::vector<ListingRow> ListingRows();

private:
    // The file's descriptor, closed when the object goes, also when its constructor fails.
    class Descriptor {
    public:
        explicit Descriptor(int fd) : m_fd(fd) {}
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        ~Descriptor();
        int Get() const { return m_fd; }

    private:
        int m_fd;
    };

    // Opens and locks the file, throwing EFileStreamError when either fails.
    static int OpenLocked(const std::string& fileName);
    // The file's length now.
    std::uint64_t FileBytes() const;
    // False when the page does not lie wholly inside the file.
    bool ReadPage(std::uint64_t absolutePage, RgdPage& into) const;
    // Follows the chain from the first page of EXT, appending every record to index when given; returns the
    // absolute page where the chain ends, nothing when it fills EXT.
    std::optional<std::uint64_t> WalkChain(std::vector<RgdRecordInfo>* index) const;
    void WriteAt(std::span<const std::uint8_t> bytes, std::uint64_t offset);
    // Waits until the card holds what was written; EFileStreamError when it reports the data lost.
    void SyncWritten();
    // Writes bytes at offset followed by zero bytes up to the next whole page; returns the offset after them.
    std::uint64_t WritePadded(std::span<const std::uint8_t> bytes, std::uint64_t offset);

    std::string m_fileName;
    Descriptor m_file;
    RgdHeader m_header;
    std::vector<RgdRecordInfo> m_index;
};

} // namespace fwcard
