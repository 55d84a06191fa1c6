#pragma once

// One entry of the session header table (2,048 bytes, four pages): who recorded the session, when it
// started, its sample period, and the analog channel descriptors and channel names. The recorder writes the
// entry; nothing here checks it (see RgdSessionValidity.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t kRgdSessionHeaderSize = 2048;
inline constexpr int kRgdAnalogSlots = 32;
inline constexpr int kRgdDigitalSlots = 64;
inline constexpr std::size_t kRgdNameSize = 16;

struct RgdChannelDescriptor {
    std::uint8_t UnitCode = 0; // index into g_astrUnitNames
    std::int8_t Exponent = 0;  // decimal exponent of the three values below
    std::int16_t RangeHigh = 0;
    std::int16_t Nominal = 0;
    std::int16_t RangeLow = 0;
    // Bits per sample; positive for unsigned codes, negative for two's-complement codes.
    std::int8_t Width = 0;
};

struct RgdSessionHeader {
    std::uint16_t SessionId = 0; // 0: the entry is unused
    std::uint16_t DeviceId = 0;
    // The recorder's local time of the session start; Year counts from 2000.
    std::uint8_t Year = 0;
    std::uint8_t Month = 0;
    std::uint8_t Day = 0;
    std::uint8_t Hour = 0;
    std::uint8_t Minute = 0;
    std::uint8_t Second = 0;
    std::int64_t PeriodPs = 0;
    // As recorded; a value above the slot count makes the header faulty, and only the slots are decoded.
    std::uint8_t AnalogCount = 0;
    std::uint8_t DigitalCount = 0;
    std::array<RgdChannelDescriptor, kRgdAnalogSlots> Analog{};
    // UTF-8; up to 16 characters of code page 1251 in the entry.
    std::array<std::string, kRgdAnalogSlots> AnalogNames;
    std::array<std::string, kRgdDigitalSlots> DigitalNames;
};

// Reads an entry of kRgdSessionHeaderSize bytes; every slot is decoded whatever the counts say.
RgdSessionHeader DecodeRgdSessionHeader(const std::uint8_t* entry);
// The entry image; unused bytes are zero and a name longer than 16 characters is cut.
std::vector<std::uint8_t> EncodeRgdSessionHeader(const RgdSessionHeader& header);
