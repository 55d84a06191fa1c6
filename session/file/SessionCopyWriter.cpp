#include "session/file/SessionCopyWriter.h"

#include "platform/core/StagedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

// Samples are read and written this many bytes at a time: few enough system calls that the copy costs
// about what copying the bytes costs.
constexpr std::int64_t kChunkBytes = std::int64_t{1} << 20;

// Reads up to size bytes at offset; fewer only where the file ends or a read fails.
std::int64_t ReadAt(int fd, std::uint8_t* data, std::int64_t size, std::int64_t offset) {
    std::int64_t done = 0;
    while (done < size) {
        const ssize_t got = pread(fd, data + done, static_cast<std::size_t>(size - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

class SessionCopy {
public:
    SessionCopy(const SessionCopySource& source, const SessionCopyHeader& header, const std::string& gvPath,
                const std::string& extPath)
        : m_source(source), m_record(header.record), m_tables(*header.tables), m_gvPath(gvPath),
          m_extPath(extPath) {}

    // Both files are written under temporary names and replace the chosen pair only once both are whole: a
    // failed write leaves the folder as it was.
    SessionCopyResult Run() {
        platform::StagedFilePair files = platform::OpenStagedPair(m_gvPath, m_extPath);
        if (!files)
            return {SessionCopyResult::Refused, files.RefusedPath, 0};
        m_gv = std::move(files.First);
        m_ext = std::move(files.Second);
        const std::vector<std::uint8_t> gvHeader =
            EncodeSessionFileHeader(m_record, m_tables.Analog, m_tables.Digital);
        if (!m_gv.Write(gvHeader.data(), gvHeader.size()))
            return Failed(m_gvPath);
        const std::vector<std::uint8_t> extHeader = EncodeExtFileHeader(kGv3x, ExtFileHeaderOf(m_record));
        if (!m_ext.Write(extHeader.data(), extHeader.size()))
            return Failed(m_extPath);
        if (const std::string* failed = CopySamples())
            return Failed(*failed);
        if (m_written < m_record.SampleCount)
            if (const std::string* failed = StampShortCopy())
                return Failed(*failed);
        if (!m_gv.Close())
            return Failed(m_gvPath);
        if (!m_ext.Close())
            return Failed(m_extPath);
        // Another program may have cut the open .gv short under the copy, which then ends where the file
        // does: such a copy, however consistent its headers, is not the session the user saved.
        if (m_source.cutUnderneath && m_source.cutUnderneath())
            return {SessionCopyResult::SourceCut, {}, m_written};
        const platform::Placement placed = platform::PlaceTogether(m_gv, m_ext);
        if (placed.outcome == platform::Placement::Refused)
            return {SessionCopyResult::Refused, placed.path, 0};
        if (!placed)
            return Failed(placed.path);
        return {SessionCopyResult::Written, {}, m_written};
    }

private:
    SessionCopyResult Failed(const std::string& path) const {
        return {SessionCopyResult::WriteFailed, path, m_written};
    }

    // The path of the file whose write failed, or null. Stops early, without a failure, where a read of the
    // open .gv comes short.
    const std::string* CopySamples() {
        const std::int64_t size = m_source.sampleRecordSize;
        const int analogCount = m_record.AnalogChannelCount;
        const int digitalCount = m_record.DigitalChannelCount;
        const std::int64_t summarySize = ExtRecordSize(analogCount, digitalCount);
        const std::int64_t perChunk = std::max<std::int64_t>(1, kChunkBytes / size);
        std::vector<std::uint8_t> samples(static_cast<std::size_t>(perChunk * size));
        std::vector<std::uint8_t> summaries(
            static_cast<std::size_t>((perChunk / kSamplesPerExtRecord + 1) * summarySize));
        ExtRecordBuilder builder(analogCount, digitalCount);
        while (m_written < m_record.SampleCount) {
            const std::int64_t wanted = std::min(perChunk, m_record.SampleCount - m_written);
            const std::int64_t got = ReadAt(m_source.gvDescriptor, samples.data(), wanted * size,
                                            m_source.firstSampleOffset + m_written * size) /
                                     size;
            std::size_t summaryBytes = 0;
            for (std::int64_t i = 0; i < got; ++i) {
                builder.AddSampleRecord(samples.data() + i * size);
                if (builder.IsComplete()) {
                    builder.TakeRecord(summaries.data() + summaryBytes);
                    summaryBytes += static_cast<std::size_t>(summarySize);
                }
            }
            if (got > 0 && !m_gv.Write(samples.data(), static_cast<std::size_t>(got * size)))
                return &m_gvPath;
            if (summaryBytes > 0 && !m_ext.Write(summaries.data(), summaryBytes))
                return &m_extPath;
            m_written += got;
            if (got < wanted)
                break;
        }
        return nullptr;
    }

    // A read of the open .gv came short: both headers are made to tell the samples written, so that the pair
    // a read that failed leaves is a consistent one (one cut short by another program is not put in place).
    const std::string* StampShortCopy() {
        SessionRecord record = m_record;
        record.SampleCount = m_written;
        record.EndTime = record.StartTime + static_cast<double>(m_written) * record.SamplePeriod;
        if (!m_gv.WriteAt(&record, sizeof record, kSessionRecordOffset))
            return &m_gvPath;
        const std::vector<std::uint8_t> extHeader = EncodeExtFileHeader(kGv3x, ExtFileHeaderOf(record));
        if (!m_ext.WriteAt(extHeader.data(), extHeader.size(), 0))
            return &m_extPath;
        return nullptr;
    }

    const SessionCopySource& m_source;
    const SessionRecord& m_record;
    const ChannelSettingsBlocks& m_tables;
    const std::string& m_gvPath;
    const std::string& m_extPath;
    platform::StagedFile m_gv;
    platform::StagedFile m_ext;
    std::int64_t m_written = 0;
};

} // namespace

SessionCopyResult WriteSessionCopy(const SessionCopySource& source, const SessionCopyHeader& header,
                                   const std::string& gvPath, const std::string& extPath) {
    return SessionCopy(source, header, gvPath, extPath).Run();
}
