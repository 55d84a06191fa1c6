#pragma once

// Where the samples of a converted session go, block by block: a session pair or a text table, written under
// temporary names until they are put in place.

#include "card/ConversionResult.h"
#include "platform/core/StagedFile.h"

#include <cstdint>
#include <string>
#include <vector>

class ConvertedSampleSink {
public:
    virtual ~ConvertedSampleSink() = default;

    // The samples of one block, from its payload (the bytes after the stamp).
    virtual ConvertResult WriteBlock(const std::uint8_t* payload) = 0;
    // Samples that stand in for missing blocks.
    virtual ConvertResult WriteFill(std::uint64_t samples) = 0;
    // Writes out what is still buffered and closes the files, whatever came before.
    virtual ConvertResult Close() = 0;
    // Puts the files, closed whole, in place of those they are named after, all of them or none; files not
    // put in place are removed. Files never put in place are removed when the sink is destroyed.
    virtual platform::Placement Place() = 0;
    // The files the outputs are named after and put in place of.
    virtual std::vector<std::string> Targets() const = 0;
    // The write error of the output named after target: what a run ends with when it is not put in place.
    virtual ConvertResult WriteErrorOf(const std::string& target) const = 0;
};
