#pragma once

// The packing of samples in the payload of a data ring block: per sample the analog codes in channel
// order, each in the fewest whole bytes its width needs and stored left-aligned, then the digital bits,
// least significant bit first. A block holds as many whole samples as fit its 506 payload bytes.

#include "card/RgdSessionHeader.h"

#include <cstdint>
#include <vector>

// Bytes of the container of one analog code of a descriptor's width (ceil(|width| / 8)).
int RgdContainerBytes(std::int8_t width);
// The code held in a container of RgdContainerBytes(width) little-endian bytes: padding bits dropped, sign
// extended for a negative width. The width must lie within 8..24 in magnitude.
std::int32_t DecodeRgdCode(const std::uint8_t* container, std::int8_t width);
// Digital channel k of the digital bytes of one sample.
bool RgdDigitalBit(const std::uint8_t* digitalBytes, int channel);

// Where each channel of a session lies within a sample and a block.
class RgdSampleLayout {
public:
    // A header whose counts exceed the slots, or whose widths lie outside 8..24, gets an empty layout
    // (BytesPerSample 0).
    explicit RgdSampleLayout(const RgdSessionHeader& header);

    int BytesPerSample() const { return m_bytesPerSample; }
    int SamplesPerBlock() const;
    int AnalogCount() const { return static_cast<int>(m_analogOffsets.size()); }
    int DigitalCount() const { return m_digitalCount; }

    // The code of analog channel j and the bit of digital channel k in the sample starting at sample.
    std::int32_t AnalogCode(const std::uint8_t* sample, int channel) const;
    bool DigitalBit(const std::uint8_t* sample, int channel) const;
    // Sample s of a block's payload (the bytes after the stamp).
    const std::uint8_t* SampleInPayload(const std::uint8_t* payload, int sample) const;

private:
    std::vector<int> m_analogOffsets;
    std::vector<std::int8_t> m_widths;
    int m_digitalOffset = 0;
    int m_digitalCount = 0;
    int m_bytesPerSample = 0;
};
