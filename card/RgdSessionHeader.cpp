/*
 * Converts a 2,048-byte session header entry to and from RgdSessionHeader. It goes through a
 * packed image struct whose offsets the static_asserts fix. Names move between fixed 16-byte code
 * page 1251 fields and UTF-8 strings. Decoding copies all 32 analog and 64 digital slots whatever
 * the counts say, and encoding fills every unused byte with zeros.
 */
#include "card/RgdSessionHeader.h"

#include "platform/core/Cp1251.h"

#include <algorithm>
#include <cstring>

namespace {

#pragma pack(push, 1)
// Descriptors lie back to back, 11 bytes each: 32 of them fill bytes 22..373. The 138 spare bytes
// then bring the analog names to 512. 32 names of 16 bytes bring the digital names to 1,024, and
// 64 more make 2,048.
struct RgdChannelDescriptorImage {
    std::uint8_t UnitCode;
    std::int8_t Exponent;
    std::int16_t RangeHigh;
    std::int16_t Nominal;
    std::int16_t RangeLow;
    std::int8_t Width;
    std::uint8_t Unused[2];
};

struct RgdSessionHeaderImage {
    std::uint16_t SessionId;
    std::uint16_t DeviceId;
    std::uint8_t DateTime[6];
    std::uint8_t Unused1[2];
    std::int64_t PeriodPs;
    std::uint8_t AnalogCount;
    std::uint8_t DigitalCount;
    RgdChannelDescriptorImage Analog[kRgdAnalogSlots];
    std::uint8_t Unused2[138];
    char AnalogNames[kRgdAnalogSlots][kRgdNameSize];
    char DigitalNames[kRgdDigitalSlots][kRgdNameSize];
};
#pragma pack(pop)

static_assert(sizeof(RgdChannelDescriptorImage) == 11);
static_assert(offsetof(RgdChannelDescriptorImage, RangeHigh) == 2 &&
              offsetof(RgdChannelDescriptorImage, Nominal) == 4 &&
              offsetof(RgdChannelDescriptorImage, RangeLow) == 6 &&
              offsetof(RgdChannelDescriptorImage, Width) == 8);
static_assert(sizeof(RgdSessionHeaderImage) == kRgdSessionHeaderSize);
static_assert(offsetof(RgdSessionHeaderImage, DateTime) == 4 &&
              offsetof(RgdSessionHeaderImage, PeriodPs) == 12);
static_assert(offsetof(RgdSessionHeaderImage, AnalogCount) == 20 &&
              offsetof(RgdSessionHeaderImage, DigitalCount) == 21);
static_assert(offsetof(RgdSessionHeaderImage, Analog) == 22 &&
              offsetof(RgdSessionHeaderImage, Unused2) == 374);
static_assert(offsetof(RgdSessionHeaderImage, AnalogNames) == 512 &&
              offsetof(RgdSessionHeaderImage, DigitalNames) == 1024);

std::string ReadName(const char (&field)[kRgdNameSize]) {
    return platform::ReadCp1251Field(field, kRgdNameSize, kRgdNameSize);
}

// The recorder's names fill all 16 bytes without a terminator when they are that long.
void WriteName(char (&field)[kRgdNameSize], const std::string& utf8) {
    // Code page 1251 has one byte per character, so a name cut to 16 characters fits the field.
    // The zero fill pads shorter names, and std::min keeps the copy inside the field.
    const std::string encoded = platform::Utf8ToCp1251(platform::Utf8Left(utf8, kRgdNameSize));
    std::memset(field, 0, kRgdNameSize);
    std::memcpy(field, encoded.data(), std::min(encoded.size(), kRgdNameSize));
}

} // namespace

RgdSessionHeader DecodeRgdSessionHeader(const std::uint8_t* entry) {
    RgdSessionHeaderImage image;
    // entry must hold at least kRgdSessionHeaderSize bytes. The copy into a local image also
    // spares reading unaligned members from the raw buffer.
    std::memcpy(&image, entry, sizeof image);
    RgdSessionHeader header;
    header.SessionId = image.SessionId;
    header.DeviceId = image.DeviceId;
    header.Year = image.DateTime[0];
    header.Month = image.DateTime[1];
    header.Day = image.DateTime[2];
    header.Hour = image.DateTime[3];
    header.Minute = image.DateTime[4];
    header.Second = image.DateTime[5];
    header.PeriodPs = image.PeriodPs;
    header.AnalogCount = image.AnalogCount;
    header.DigitalCount = image.DigitalCount;
    for (int j = 0; j < kRgdAnalogSlots; ++j) {
        const RgdChannelDescriptorImage& d = image.Analog[j];
        // The braces follow RgdChannelDescriptor's member order. The three int16 values share a
        // type, so reordering either struct would swap them without any compile error.
        header.Analog[j] = {d.UnitCode, d.Exponent, d.RangeHigh, d.Nominal, d.RangeLow, d.Width};
        header.AnalogNames[j] = ReadName(image.AnalogNames[j]);
    }
    for (int k = 0; k < kRgdDigitalSlots; ++k)
        header.DigitalNames[k] = ReadName(image.DigitalNames[k]);
    return header;
}

std::vector<std::uint8_t> EncodeRgdSessionHeader(const RgdSessionHeader& header) {
    // Value-initialised so that Unused1, Unused2 and every name byte start at zero.
    RgdSessionHeaderImage image{};
    image.SessionId = header.SessionId;
    image.DeviceId = header.DeviceId;
    const std::uint8_t dateTime[6] = {header.Year, header.Month,  header.Day,
                                      header.Hour, header.Minute, header.Second};
    std::memcpy(image.DateTime, dateTime, sizeof dateTime);
    image.PeriodPs = header.PeriodPs;
    image.AnalogCount = header.AnalogCount;
    image.DigitalCount = header.DigitalCount;
    for (int j = 0; j < kRgdAnalogSlots; ++j) {
        const RgdChannelDescriptor& d = header.Analog[j];
        // Same member order as the image struct; the two spare bytes of each descriptor are
        // written as zero.
        image.Analog[j] = {d.UnitCode, d.Exponent, d.RangeHigh, d.Nominal, d.RangeLow, d.Width, {0, 0}};
        WriteName(image.AnalogNames[j], header.AnalogNames[j]);
    }
    for (int k = 0; k < kRgdDigitalSlots; ++k)
        WriteName(image.DigitalNames[k], header.DigitalNames[k]);
    std::vector<std::uint8_t> out(sizeof image);
    std::memcpy(out.data(), &image, sizeof image);
    return out;
}
