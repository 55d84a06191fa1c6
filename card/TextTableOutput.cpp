/*
 * Turns each decoded block into text lines, one per sample, where every analog channel's code is
 * scaled by its gain and offset, written with four decimals and closed by a ';'. Fill samples get
 * a zero line built once in the constructor. The channel count and scales are fixed at
 * construction from the header layout and the analog table, so data lines and fill lines always
 * have the same number of fields. Each line is reserved straight in the buffered output and then
 * committed at its real length.
 */
#include "card/TextTableOutput.h"

#include "session/output/FourDecimals.h"

TextTableOutput::TextTableOutput(const RgdSessionHeader& header, const AnalogSettingsBlock& analog,
                                 BufferedOutput txt)
    : m_layout(header), m_txt(std::move(txt)) {
    // One scale and one "0.00;" field per analog channel; for 3 channels the fill line becomes
    // "0.00;0.00;0.00;\n".
    for (int j = 0; j < m_layout.AnalogCount(); ++j) {
        m_scales.push_back({analog.Gain[j], analog.Offset[j]});
        m_fillLine += "0.00;";
    }
    m_fillLine += '\n';
}

ConvertResult TextTableOutput::WriteBlock(const std::uint8_t* payload) {
    // The worst case for one line: every channel's longest four-decimal text plus its ';', plus
    // the newline. Reserving it up front lets the digits go straight into the buffer with no
    // bounds check per character; with 3 channels it is 3 * (kFourDecimalsMaxChars + 1) + 1.
    const std::size_t longestLine = m_scales.size() * (kFourDecimalsMaxChars + 1) + 1;
    for (int s = 0; s < m_layout.SamplesPerBlock(); ++s) {
        const std::uint8_t* sample = m_layout.SampleInPayload(payload, s);
        auto* line = reinterpret_cast<char*>(m_txt.Room(longestLine));
        // No room means a write error; lines already committed for earlier samples of this block
        // stay in the output.
        if (!line)
            return kConvertSessionWriteError;
        char* end = line;
        for (std::size_t j = 0; j < m_scales.size(); ++j) {
            const double value =
                m_layout.AnalogCode(sample, static_cast<int>(j)) * m_scales[j].Gain + m_scales[j].Offset;
            end = WriteFourDecimals(value, end);
            *end++ = ';';
        }
        *end++ = '\n';
        // Commits only the bytes actually written, which may be fewer than were reserved.
        m_txt.Commit(static_cast<std::size_t>(end - line));
    }
    return kConvertDone;
}

ConvertResult TextTableOutput::WriteFill(std::uint64_t samples) {
    for (std::uint64_t k = 0; k < samples; ++k)
        if (!m_txt.Write(m_fillLine.data(), m_fillLine.size()))
            return kConvertSessionWriteError;
    return kConvertDone;
}

ConvertResult TextTableOutput::Close() {
    return m_txt.Close() ? kConvertDone : kConvertSessionWriteError;
}

platform::Placement TextTableOutput::Place() {
    return m_txt.File().Place();
}

std::vector<std::string> TextTableOutput::Targets() const {
    return {m_txt.File().Target()};
}

// The output has a single target, so any target maps to the session write error.
ConvertResult TextTableOutput::WriteErrorOf(const std::string&) const {
    return kConvertSessionWriteError;
}
