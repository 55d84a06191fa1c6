/*
 * Decodes the samples packed into ring block payloads. RgdSampleLayout is built once from a
 * session header: it works out each analog code's byte offset and width and where the digital
 * bytes begin. Then SampleInPayload locates a sample, and AnalogCode and DigitalBit read single
 * values from it.
 */
#include "card/RgdSamples.h"

#include "card/RgdBlockStamp.h"

#include <cstdlib>

namespace {

constexpr int kMinWidth = 8;
constexpr int kMaxWidth = 24;

bool IsDecodableWidth(std::int8_t width) {
    const int magnitude = std::abs(width);
    return magnitude >= kMinWidth && magnitude <= kMaxWidth;
}

} // namespace

int RgdContainerBytes(std::int8_t width) {
    // Widths of 8..24 in magnitude need 1..3 bytes; for example, 12 or -12 bits need 2.
    return (std::abs(width) + 7) / 8;
}

std::int32_t DecodeRgdCode(const std::uint8_t* container, std::int8_t width) {
    const int bytes = RgdContainerBytes(width);
    std::uint32_t raw = 0;
    for (int i = 0; i < bytes; ++i)
        raw |= std::uint32_t{container[i]} << (8 * i);
    // Codes are stored left-aligned, so the padding is the low bits. For width 12 in 2 bytes, the
    // 4 low bits are shifted out.
    const int padding = 8 * bytes - std::abs(width);
    if (width > 0)
        return static_cast<std::int32_t>(raw >> padding);
    // Move the container's top bit to bit 31 so that the arithmetic shift extends its sign.
    const int unusedTop = 32 - 8 * bytes;
    // For width -12: unusedTop is 16, so the container's bit 15 moves to bit 31. The shift by 20
    // then extends the sign and drops the 4 padding bits.
    return static_cast<std::int32_t>(raw << unusedTop) >> (unusedTop + padding);
}

bool RgdDigitalBit(const std::uint8_t* digitalBytes, int channel) {
    return (digitalBytes[channel / 8] >> (channel % 8)) & 1;
}

RgdSampleLayout::RgdSampleLayout(const RgdSessionHeader& header) {
    // An invalid header leaves every member at its zero default, so SamplesPerBlock answers 0
    // instead of dividing by zero.
    if (header.AnalogCount > kRgdAnalogSlots || header.DigitalCount > kRgdDigitalSlots)
        return;
    for (int j = 0; j < header.AnalogCount; ++j)
        if (!IsDecodableWidth(header.Analog[j].Width))
            return;
    int offset = 0;
    for (int j = 0; j < header.AnalogCount; ++j) {
        m_analogOffsets.push_back(offset);
        m_widths.push_back(header.Analog[j].Width);
        offset += RgdContainerBytes(header.Analog[j].Width);
    }
    m_digitalOffset = offset;
    m_digitalCount = header.DigitalCount;
    // For example, widths 12, 16 and -24 take 2 + 2 + 3 = 7 bytes, and 10 digital channels take 2
    // more, for 9 bytes per sample. A block then holds 506 / 9 = 56 samples, and its last 2 bytes
    // go unused.
    m_bytesPerSample = offset + (m_digitalCount + 7) / 8;
}

int RgdSampleLayout::SamplesPerBlock() const {
    return m_bytesPerSample ? static_cast<int>(kRgdBlockPayloadSize) / m_bytesPerSample : 0;
}

std::int32_t RgdSampleLayout::AnalogCode(const std::uint8_t* sample, int channel) const {
    // Nothing is bounds-checked, so channel must be below AnalogCount.
    return DecodeRgdCode(sample + m_analogOffsets[channel], m_widths[channel]);
}

bool RgdSampleLayout::DigitalBit(const std::uint8_t* sample, int channel) const {
    return RgdDigitalBit(sample + m_digitalOffset, channel);
}

const std::uint8_t* RgdSampleLayout::SampleInPayload(const std::uint8_t* payload, int sample) const {
    return payload + static_cast<std::ptrdiff_t>(sample) * m_bytesPerSample;
}
