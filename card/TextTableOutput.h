#pragma once

// The text table a session is converted into when the user asks for one: a line per sample with the physical
// value of each analog channel ("%0.4f;" of Gain · code + Offset), no header and no digital channels. A
// missing block is filled with lines of zeros ("%0.2f;" of 0).

#include "card/ConvertedChannelTables.h"
#include "card/ConvertedSampleSink.h"
#include "card/RgdSamples.h"
#include "session/file/SessionFileFormat.h"
#include "session/output/BufferedOutput.h"

#include <string>
#include <vector>

class TextTableOutput : public ConvertedSampleSink {
public:
    // The header must pass the session header checks; the scales come from the analog table.
    TextTableOutput(const RgdSessionHeader& header, const AnalogSettingsBlock& analog, BufferedOutput txt);

    ConvertResult WriteBlock(const std::uint8_t* payload) override;
    ConvertResult WriteFill(std::uint64_t samples) override;
    ConvertResult Close() override;
    platform::Placement Place() override;
    std::vector<std::string> Targets() const override;
    ConvertResult WriteErrorOf(const std::string& target) const override;

private:
    RgdSampleLayout m_layout;
    std::vector<ChannelScale> m_scales;
    std::string m_fillLine;
    BufferedOutput m_txt;
};
