#pragma once

// Where the samples of a converted session go, block by block: a session pair or a text table.

#include "card/ConversionResult.h"

#include <cstdint>

class ConvertedSampleSink {
public:
    virtual ~ConvertedSampleSink() = default;

    // The samples of one block, from its payload (the bytes after the stamp).
    virtual ConvertResult WriteBlock(const std::uint8_t* payload) = 0;
    // Samples that stand in for missing blocks.
    virtual ConvertResult WriteFill(std::uint64_t samples) = 0;
    // Writes out what is still buffered and closes the files, whatever came before; what was written stays.
    virtual ConvertResult Close() = 0;
};
