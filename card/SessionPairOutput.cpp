/*
 * Writes a session as .gv sample records and an .ext summary. WriteHeaders must come first; then
 * each block is unpacked straight into the .gv buffer while the summary collects the same samples,
 * and fills repeat the last record written. Close ends both files, and Place puts them in place
 * together. m_summary is built from m_unpacker's counts and from m_ext, so both must come before
 * it in the member order.
 */
#include "card/SessionPairOutput.h"

#include <algorithm>
#include <cstring>

SessionPairOutput::SessionPairOutput(const RgdSessionHeader& header, BufferedOutput gv, BufferedOutput ext)
    : m_unpacker(header), m_gv(std::move(gv)), m_ext(std::move(ext)),
      m_summary(m_unpacker.AnalogCount(), m_unpacker.DigitalCount(), m_ext),
      m_lastRecord(static_cast<std::size_t>(m_unpacker.RecordSize())) {}

ConvertResult SessionPairOutput::WriteHeaders(const SessionRecord& record, const AnalogSettingsBlock& analog,
                                              const DigitalSettingsBlock& digital) {
    // A failure on the .gv file and one on the .ext file give distinct results, so the caller
    // knows which file failed.
    const std::vector<std::uint8_t> gvHeader = EncodeSessionFileHeader(record, analog, digital);
    if (!m_gv.Write(gvHeader.data(), gvHeader.size()))
        return kConvertSessionWriteError;
    const std::vector<std::uint8_t> extHeader =
        EncodeExtFileHeader(kGv3x, {record.SessionId, record.DeviceId, record.SampleCount,
                                    record.AnalogChannelCount, record.DigitalChannelCount});
    if (!m_ext.Write(extHeader.data(), extHeader.size()))
        return kConvertSummaryWriteError;
    return kConvertDone;
}

ConvertResult SessionPairOutput::WriteBlock(const std::uint8_t* payload) {
    const int samples = m_unpacker.SamplesPerBlock();
    const int recordSize = m_unpacker.RecordSize();
    // Space for the whole block is reserved first. Nothing is committed until every stretch has
    // reached the summary, so a failed block adds no records.
    std::uint8_t* records = m_gv.Room(static_cast<std::size_t>(samples) * recordSize);
    if (!records)
        return kConvertSessionWriteError;
    // In stretches that end where a summary record is complete.
    for (int first = 0; first < samples;) {
        // With 100 samples and room for 30 in the summary's current record, the first stretch is
        // 30 samples; the next starts at sample 30.
        const int count = std::min(samples - first, m_summary.Room());
        m_unpacker.Unpack(payload, first, count, records + static_cast<std::ptrdiff_t>(first) * recordSize,
                          m_summary.Current());
        if (!m_summary.AddDecoded(count))
            return kConvertSummaryWriteError;
        first += count;
    }
    // The block's last record is kept for later fills. Until a block is written it is all zero, so
    // an earlier fill repeats zero records.
    std::memcpy(m_lastRecord.data(), records + static_cast<std::ptrdiff_t>(samples - 1) * recordSize,
                m_lastRecord.size());
    m_gv.Commit(static_cast<std::size_t>(samples) * recordSize);
    return kConvertDone;
}

ConvertResult SessionPairOutput::WriteFill(std::uint64_t samples) {
    const std::size_t recordSize = m_lastRecord.size();
    // Each pass reserves no more records than fit in the buffer.
    const std::uint64_t perBuffer = BufferedOutput::kCapacity / recordSize;
    for (std::uint64_t left = samples; left > 0;) {
        const std::uint64_t count = std::min(left, perBuffer);
        std::uint8_t* records = m_gv.Room(count * recordSize);
        if (!records)
            return kConvertSessionWriteError;
        for (std::uint64_t k = 0; k < count; ++k)
            std::memcpy(records + k * recordSize, m_lastRecord.data(), recordSize);
        m_gv.Commit(count * recordSize);
        left -= count;
    }
    // The summary is told of the filled samples only after all their records are written.
    return m_summary.AddFill(samples) ? kConvertDone : kConvertSummaryWriteError;
}

ConvertResult SessionPairOutput::Close() {
    // The .ext file is closed even when closing the .gv file failed; the .gv error is reported
    // first.
    const bool gvWritten = m_gv.Close();
    const bool extWritten = m_ext.Close();
    if (!gvWritten)
        return kConvertSessionWriteError;
    return extWritten ? kConvertDone : kConvertSummaryWriteError;
}

platform::Placement SessionPairOutput::Place() {
    return platform::PlaceTogether(m_gv.File(), m_ext.File());
}

std::vector<std::string> SessionPairOutput::Targets() const {
    return {m_gv.File().Target(), m_ext.File().Target()};
}

ConvertResult SessionPairOutput::WriteErrorOf(const std::string& target) const {
    // Any target that is not the .ext file is counted as the .gv file.
    return target == m_ext.File().Target() ? kConvertSummaryWriteError : kConvertSessionWriteError;
}
