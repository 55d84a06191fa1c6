#pragma once

// The summary of an open session: the session record of the .gv, with the sample count and the end time
// derived from the file's size. The stored count and end time are kept for the open checks only.

#include "session/file/SessionFileFormat.h"

#include <cstdint>

namespace platform {
class FileMapping;
}

class CSessionHeader {
public:
    CSessionHeader() = default;
    // Reads the session record of a .gv of the given version and size; stays empty when it cannot be mapped.
    CSessionHeader(int version, const platform::FileMapping* gvMapping, std::uint64_t gvSize);

    void Reset() { *this = CSessionHeader(); }

    int GetVersion() const { return m_version; }
    std::int32_t GetSessionId() const { return m_sessionId; }
    std::int32_t GetDeviceId() const { return m_deviceId; }
    std::int64_t GetStoredSampleCount() const { return m_storedSampleCount; }
    std::int32_t GetAnalogChannelCount() const { return m_analogCount; }
    std::int32_t GetDigitalChannelCount() const { return m_digitalCount; }
    double GetStoredEndTime() const { return m_storedEndTime; }
    double GetSamplePeriod() const { return m_samplePeriod; }
    int GetSampleRecordSize() const { return m_sampleRecordSize; }
    int GetExtRecordSize() const { return m_extRecordSize; }
    std::int64_t GetSampleCount() const { return m_sampleCount; }
    double GetStartTime() const { return m_startTimeCopy; }
    double GetEndTime() const { return m_endTime; }

    // False when the counts do not fit the channel slots; such a session cannot be shown.
    bool ChannelCountsFit() const { return ::ChannelCountsFit(m_analogCount, m_digitalCount); }

    // The session record with the derived count and end time, in the form of each version.
    BOOL GetSessionRecordV1(SessionRecordV1* record) const;
    BOOL GetSessionRecordV2(SessionRecordV2* record) const;
    BOOL GetSessionRecord(SessionRecord* record) const;

private:
    int m_version = 0;
    std::int32_t m_sessionId = 0;
    std::int32_t m_deviceId = 0;
    std::int64_t m_storedSampleCount = 0;
    std::int32_t m_analogCount = 0;
    std::int32_t m_digitalCount = 0;
    double m_startTime = 0;
    double m_storedEndTime = 0;
    double m_samplePeriod = 0;
    int m_sampleRecordSize = 0;
    int m_extRecordSize = 0;
    std::int64_t m_sampleCount = 0;
    double m_startTimeCopy = 0;
    double m_endTime = 0;
};
