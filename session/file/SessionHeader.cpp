/*
 * Builds the summary of an open session from its mapped .gv. The constructor maps only the tag and
 * the session record, decodes the record into the GV_3X form, and then derives the record sizes,
 * the sample count from the file size, and the end time. The GetSessionRecord methods hand out the
 * derived count and end time in place of the stored ones, and the V2 and V1 forms are converted
 * from that same full record.
 */
#include "session/file/SessionHeader.h"

#include "platform/core/FileMapping.h"

CSessionHeader::CSessionHeader(int version, const platform::FileMapping* gvMapping, std::uint64_t gvSize) {
    const std::int64_t recordEnd = kSessionRecordOffset + SessionRecordSize(version);
    // SessionRecordSize is 0 for a version that does not exist, so an unknown version or a null
    // mapping leaves the header empty, with version 0.
    if (!gvMapping || recordEnd == kSessionRecordOffset)
        return;
    const platform::MappedView view = gvMapping->Map(0, static_cast<std::uint64_t>(recordEnd));
    if (!view)
        return;
    const SessionRecord record = DecodeSessionRecord(version, view.Data() + kSessionRecordOffset);

    m_version = version;
    m_sessionId = record.SessionId;
    m_deviceId = record.DeviceId;
    m_storedSampleCount = record.SampleCount;
    m_analogCount = record.AnalogChannelCount;
    m_digitalCount = record.DigitalChannelCount;
    m_startTime = record.StartTime;
    m_storedEndTime = record.EndTime;
    m_samplePeriod = record.SamplePeriod;
    // Counts that do not fit the slots leave both sizes and N at 0, so nothing is ever located with them.
    m_sampleRecordSize = static_cast<int>(SampleRecordSize(m_analogCount, m_digitalCount));
    m_extRecordSize = static_cast<int>(ExtRecordSize(m_analogCount, m_digitalCount));
    // Counts only the whole sample records after the header, so a trailing partial record written
    // by an interrupted session is dropped.
    m_sampleCount = SampleCountOfFile(gvSize, version, m_sampleRecordSize);
    m_startTimeCopy = m_startTime;
    // The end time follows from the derived count, not the stored one; for example, start 1000 µs,
    // 250 samples and a 10 µs period give 3500 µs.
    m_endTime = m_startTime + static_cast<double>(m_sampleCount) * m_samplePeriod;
}

BOOL CSessionHeader::GetSessionRecord(SessionRecord* record) const {
    if (!record)
        return FALSE;
    *record = {m_sessionId,    m_deviceId,      m_sampleCount, m_analogCount,
               m_digitalCount, m_startTimeCopy, m_endTime,     m_samplePeriod};
    return TRUE;
}

BOOL CSessionHeader::GetSessionRecordV2(SessionRecordV2* record) const {
    SessionRecord full;
    if (!record || !GetSessionRecord(&full))
        return FALSE;
    *record = ToSessionRecordV2(full);
    return TRUE;
}

BOOL CSessionHeader::GetSessionRecordV1(SessionRecordV1* record) const {
    SessionRecord full;
    if (!record || !GetSessionRecord(&full))
        return FALSE;
    *record = ToSessionRecordV1(full);
    return TRUE;
}
