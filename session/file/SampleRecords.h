#pragma once

// Where the samples of an open session lie in its .gv: one record per sample after the header.

#include "session/file/SessionFileFormat.h"
#include "session/file/SessionHeader.h"

#include <cstdint>

struct SampleRecords {
    std::int64_t headerSize = 0; // bytes before sample 0
    std::int64_t recordSize = 0; // bytes per sample
    std::int64_t count = 0;      // N
    int analogCount = 0;
    int digitalCount = 0;

    static SampleRecords Of(const CSessionHeader& header) {
        return {GvHeaderSize(header.GetVersion()), header.GetSampleRecordSize(), header.GetSampleCount(),
                header.GetAnalogChannelCount(), header.GetDigitalChannelCount()};
    }

    // The file offset of a byte of a sample's record; the index must lie inside the recording.
    std::uint64_t Offset(std::int64_t index, std::int64_t byte) const {
        return static_cast<std::uint64_t>(headerSize + index * recordSize + byte);
    }
};
