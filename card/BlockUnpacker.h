#pragma once

// Unpacks the samples of a data ring block into GV_3X sample records: per record the int32 code of each
// analog channel, then the session's digital bytes as recorded. The converter's inner loop: it goes one
// channel at a time over a stretch of samples, with the container size and sign of the channel fixed for the
// stretch, and folds each channel's extremes on the way.

#include "card/RgdSessionHeader.h"
#include "card/RunExtremes.h"

#include <cstdint>
#include <vector>

class BlockUnpacker {
public:
    // The header must pass the session header checks.
    explicit BlockUnpacker(const RgdSessionHeader& header);

    int SamplesPerBlock() const { return m_samplesPerBlock; }
    int RecordSize() const { return m_recordSize; }
    int AnalogCount() const { return static_cast<int>(m_analog.size()); }
    int DigitalCount() const { return m_digitalCount; }
    int DigitalBytes() const { return m_digitalBytes; }

    // Samples first .. first + count - 1 of a block's payload (the bytes after its stamp) into count records
    // of RecordSize bytes, their codes and bits folded into extremes.
    void Unpack(const std::uint8_t* payload, int first, int count, std::uint8_t* records,
                RunExtremes& extremes) const;

private:
    using ColumnDecoder = void (*)(const std::uint8_t* samples, int sampleSize, int count, int padding,
                                   std::uint8_t* records, int recordSize, CodePair& extremes);

    struct AnalogColumn {
        int Offset;  // of the container within a sample
        int Padding; // low bits below the code
        ColumnDecoder Decode;
    };

    std::vector<AnalogColumn> m_analog;
    int m_digitalOffset = 0;
    int m_digitalCount = 0;
    int m_digitalBytes = 0;
    int m_sampleSize = 0;
    int m_samplesPerBlock = 0;
    int m_recordSize = 0;
};
