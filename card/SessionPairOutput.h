#pragma once

// The session pair a converted session is written into: the .gv with its header and one sample record per
// sample, and the .ext with its header and the summary of every 100 samples. A missing block is filled with
// copies of the last sample decoded.

#include "card/BlockUnpacker.h"
#include "card/ConversionSummary.h"
#include "card/ConvertedSampleSink.h"
#include "session/file/SessionFileFormat.h"
#include "session/output/BufferedOutput.h"

#include <string>
#include <vector>

class SessionPairOutput : public ConvertedSampleSink {
public:
    // The header must pass the session header checks.
    SessionPairOutput(const RgdSessionHeader& header, BufferedOutput gv, BufferedOutput ext);

    // The .gv header (GV_3X) and the .ext header, with the numbers of the record.
    ConvertResult WriteHeaders(const SessionRecord& record, const AnalogSettingsBlock& analog,
                               const DigitalSettingsBlock& digital);

    ConvertResult WriteBlock(const std::uint8_t* payload) override;
    ConvertResult WriteFill(std::uint64_t samples) override;
    ConvertResult Close() override;
    platform::Placement Place() override;
    std::vector<std::string> Targets() const override;
    ConvertResult WriteErrorOf(const std::string& target) const override;

private:
    BlockUnpacker m_unpacker;
    BufferedOutput m_gv;
    BufferedOutput m_ext;
    ConversionSummary m_summary;
    // Zero until the first block is decoded.
    std::vector<std::uint8_t> m_lastRecord;
};
