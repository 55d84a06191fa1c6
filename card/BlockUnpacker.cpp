/*
 * Turns the packed samples of a block into fixed-size records, one channel column at a time. The
 * constructor works out, once per session header, each analog channel's container offset, padding
 * bits and decoder, and then the digital bytes' place, the sample size, the samples that fit a
 * block payload and the record size. Unpack runs each column's decoder over a stretch of samples,
 * then copies the digital bytes. Both fold into the extremes passed in, without resetting them, so
 * calls over successive stretches add up.
 */
#include "card/BlockUnpacker.h"

#include "card/RgdBlockStamp.h"
#include "card/RgdSamples.h"
#include "session/file/SessionFileFormat.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Little-endian: byte 0 is the low byte, and only Bytes bytes are read.
template <int Bytes>
std::uint32_t LoadContainer(const std::uint8_t* p) {
    std::uint32_t raw = p[0];
    if constexpr (Bytes >= 2)
        raw |= std::uint32_t{p[1]} << 8;
    if constexpr (Bytes >= 3)
        raw |= std::uint32_t{p[2]} << 16;
    return raw;
}

// The code is stored left-aligned in its container: the padding bits below it are dropped, and for a signed
// code the container's top bit is moved to bit 31 first, so that the arithmetic shift extends its sign.
template <int Bytes, bool Signed>
void DecodeColumn(const std::uint8_t* samples, int sampleSize, int count, int padding, std::uint8_t* records,
                  int recordSize, CodePair& extremes) {
    constexpr int kUnusedTop = 32 - 8 * Bytes;
    // Records is a byte pointer, so a store through it may alias extremes; folding into a local
    // copy and writing it back once at the end keeps the compiler from reloading the extremes on
    // every sample.
    CodePair folded = extremes;
    for (int s = 0; s < count; ++s) {
        const std::uint32_t raw = LoadContainer<Bytes>(samples);
        std::int32_t code;
        if constexpr (Signed)
            code = static_cast<std::int32_t>(raw << kUnusedTop) >> (kUnusedTop + padding);
        else
            code = static_cast<std::int32_t>(raw >> padding);
        StoreInt32(records, code);
        folded.Max = std::max(folded.Max, code);
        folded.Min = std::min(folded.Min, code);
        samples += sampleSize;
        records += recordSize;
    }
    extremes = folded;
}

template <bool Signed>
auto DecoderOfSize(int bytes) {
    switch (bytes) {
    case 1:
        return &DecodeColumn<1, Signed>;
    case 2:
        return &DecodeColumn<2, Signed>;
    // Any size other than 1 or 2 gets the three-byte decoder.
    default:
        return &DecodeColumn<3, Signed>;
    }
}

} // namespace

BlockUnpacker::BlockUnpacker(const RgdSessionHeader& header) {
    // Analog channels beyond the slot count are dropped and take no place in the sample.
    const int analogCount = std::min<int>(header.AnalogCount, kAnalogSlots);
    int offset = 0;
    for (int j = 0; j < analogCount; ++j) {
        const std::int8_t width = header.Analog[j].Width;
        const int bytes = RgdContainerBytes(width);
        // Example: width 12 in a 2-byte container leaves 16 - 12 = 4 padding bits.
        const int padding = 8 * bytes - std::abs(width);
        m_analog.push_back(
            {offset, padding, width < 0 ? DecoderOfSize<true>(bytes) : DecoderOfSize<false>(bytes)});
        offset += bytes;
    }
    m_digitalOffset = offset;
    m_digitalCount = std::min<int>(header.DigitalCount, kDigitalSlots);
    m_digitalBytes = (m_digitalCount + 7) / 8;
    m_sampleSize = offset + m_digitalBytes;
    // Truncating division, so a partial sample at the payload's end is not counted; a zero sample
    // size gives zero and avoids dividing by it.
    m_samplesPerBlock = m_sampleSize > 0 ? static_cast<int>(kRgdBlockPayloadSize) / m_sampleSize : 0;
    m_recordSize = static_cast<int>(SampleRecordSize(analogCount, m_digitalCount));
}

void BlockUnpacker::Unpack(const std::uint8_t* payload, int first, int count, std::uint8_t* records,
                           RunExtremes& extremes) const {
    const std::uint8_t* samples = payload + first * m_sampleSize;
    for (std::size_t j = 0; j < m_analog.size(); ++j) {
        const AnalogColumn& column = m_analog[j];
        // Channel j's int32 sits at byte 4 * j of each record.
        column.Decode(samples + column.Offset, m_sampleSize, count, column.Padding, records + 4 * j,
                      m_recordSize, extremes.Analog[j]);
    }
    // The digital bytes go into the record as recorded, bits beyond the last channel included.
    const int recordDigitalOffset = 4 * AnalogCount();
    for (int b = 0; b < m_digitalBytes; ++b) {
        const std::uint8_t* from = samples + m_digitalOffset + b;
        std::uint8_t* to = records + recordDigitalOffset + b;
        // AnySet ORs every byte in and AllSet ANDs it, both starting from the values already
        // folded.
        std::uint8_t anySet = extremes.AnySet[b];
        std::uint8_t allSet = extremes.AllSet[b];
        for (int s = 0; s < count; ++s) {
            const std::uint8_t bits = *from;
            *to = bits;
            anySet |= bits;
            allSet &= bits;
            from += m_sampleSize;
            to += m_recordSize;
        }
        extremes.AnySet[b] = anySet;
        extremes.AllSet[b] = allSet;
    }
}
