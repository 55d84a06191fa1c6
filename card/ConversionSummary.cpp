/*
 * Counts samples towards each .ext record of kSamplesPerExtRecord samples. Decoded samples fold
 * into m_current, while fill samples only advance the count. Each completed record is written
 * through the .ext buffer: a highest and a lowest sample record are encoded and both are passed to
 * the record builder. m_current and m_completed swap roles as records complete.
 */
#include "card/ConversionSummary.h"

#include <algorithm>

ConversionSummary::ConversionSummary(int analogCount, int digitalCount, BufferedOutput& ext)
    : m_analogCount(analogCount), m_digitalCount(digitalCount), m_ext(ext),
      m_current(analogCount, (digitalCount + 7) / 8), m_completed(analogCount, (digitalCount + 7) / 8),
      m_builder(analogCount, digitalCount),
      m_highest(static_cast<std::size_t>(SampleRecordSize(analogCount, digitalCount))),
      m_lowest(m_highest.size()), m_codes(static_cast<std::size_t>(analogCount)),
      m_bits(static_cast<std::size_t>(digitalCount)) {
    // Resetting every code pair and clearing AllSet makes m_completed describe the sample of zeros
    // that the fill repeats before anything is decoded.
    std::fill(m_completed.Analog.begin(), m_completed.Analog.end(), CodePair{});
    std::fill(m_completed.AllSet.begin(), m_completed.AllSet.end(), std::uint8_t{0});
}

bool ConversionSummary::AddDecoded(int count) {
    m_currentHasDecoded = true;
    m_count += count;
    if (m_count < kSamplesPerExtRecord)
        return true;
    // The record is written before the swap, and the rotation happens even when the write fails.
    // Example: m_count 95 plus count 5 reaches 100, so the record is written, it becomes
    // m_completed, and the old completed buffer is restarted as the new current one.
    const bool written = WriteRecord(m_current);
    std::swap(m_completed, m_current);
    m_current.Restart();
    m_currentHasDecoded = false;
    m_count = 0;
    return written;
}

bool ConversionSummary::AddFill(std::uint64_t count) {
    // The state after the last decoded sample is m_current once it holds decoded samples, else the
    // record completed last.
    const RunExtremes& lastDecoded = m_currentHasDecoded ? m_current : m_completed;
    std::uint64_t pending = m_count + count;
    // Example: m_count 40 and count 250 give pending 290. That writes two records (290, then 190)
    // and leaves m_count at 90. m_current is never restarted here, so its extremes carry on.
    for (; pending >= kSamplesPerExtRecord; pending -= kSamplesPerExtRecord)
        if (!WriteRecord(lastDecoded))
            return false;
    m_count = static_cast<int>(pending);
    return true;
}

// The record is folded from two sample records, one with every channel at its highest and one with every
// channel at its lowest, so that its layout comes from the one .ext record builder.
bool ConversionSummary::WriteRecord(const RunExtremes& extremes) {
    const auto size = static_cast<std::size_t>(ExtRecordSize(m_analogCount, m_digitalCount));
    std::uint8_t* record = m_ext.Room(size);
    if (!record)
        return false;
    // Takes each channel's code from the chosen bound. Digital bit j is unpacked from byte j/8,
    // bit j%8, of the given bit bytes.
    const auto encode = [&](auto code, const std::vector<std::uint8_t>& bitBytes,
                            std::vector<std::uint8_t>& out) {
        for (int i = 0; i < m_analogCount; ++i)
            m_codes[i] = code(extremes.Analog[i]);
        for (int j = 0; j < m_digitalCount; ++j)
            m_bits[j] = (bitBytes[j / 8] >> (j % 8)) & 1u;
        EncodeSampleRecord(m_codes.data(), m_analogCount, m_bits.data(), m_digitalCount, out.data());
    };
    // The highest record takes Max codes with the AnySet bits; the lowest takes Min codes with the
    // AllSet bits.
    encode([](const CodePair& pair) { return pair.Max; }, extremes.AnySet, m_highest);
    encode([](const CodePair& pair) { return pair.Min; }, extremes.AllSet, m_lowest);
    m_builder.AddSampleRecord(m_highest.data());
    m_builder.AddSampleRecord(m_lowest.data());
    // The builder writes straight into the room taken from m_ext, and Commit then claims those
    // size bytes. When Room gives null, nothing is built and false is returned.
    m_builder.TakeRecord(record);
    m_ext.Commit(size);
    return true;
}
