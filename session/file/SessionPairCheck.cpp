/*
 * Checks a .gv/.ext pair by reading only their starts. It takes the sizes from fstat, then pread
 * reads the tag and session record and the .ext header. Every check is folded into one flag rather
 * than returning early. As a result, the sizes and the decoded record are filled in for the caller
 * even when the pair is invalid.
 */
#include "session/file/SessionPairCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// Gives 0 when fstat fails or the file is empty, so that the later length checks fail in both
// cases.
std::uint64_t SizeOf(int file) {
    struct stat status {};
    return fstat(file, &status) == 0 && status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

// Reads exactly size bytes from the start of the file.
bool ReadStart(int file, std::uint8_t* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        // Reading at an explicit offset leaves the descriptor's position alone. A return of 0
        // means the file ended before size bytes, which counts as a failure.
        const ssize_t got = pread(file, buffer + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

SessionPairCheck ValidateSessionPair(int version, int gvFile, int extFile) {
    SessionPairCheck check;
    const std::int64_t headerSize = GvHeaderSize(version);
    const std::int64_t extHeaderSize = ExtHeaderSize(version);
    // An unknown version returns the default check, which is invalid with both sizes at 0.
    if (headerSize == 0)
        return check;
    check.gvSize = SizeOf(gvFile);
    check.extSize = SizeOf(extFile);
    // The comparison is strict, so a .gv exactly as long as its header holds no sample and is
    // rejected.
    bool valid = check.gvSize > static_cast<std::uint64_t>(headerSize);

    std::vector<std::uint8_t> start(
        static_cast<std::size_t>(kSessionRecordOffset + SessionRecordSize(version)));
    if (ReadStart(gvFile, start.data(), start.size())) {
        valid = valid && VersionFromTag(start.data()) == version;
        // The record is decoded even when the tag is wrong, so the caller still sees what was
        // read.
        check.record = DecodeSessionRecord(version, start.data() + kSessionRecordOffset);
    } else {
        valid = false;
    }
    const SessionRecord& r = check.record;
    valid = valid && r.SessionId != 0 && r.DeviceId != 0 && r.SampleCount != 0 &&
            (r.AnalogChannelCount != 0 || r.DigitalChannelCount != 0) && r.StartTime != 0 && r.EndTime != 0 &&
            r.StartTime != r.EndTime && r.SamplePeriod != 0;
    // Counts beyond the slots would make every reader index outside its tables.
    valid = valid && ChannelCountsFit(r.AnalogChannelCount, r.DigitalChannelCount);

    std::vector<std::uint8_t> extHeader(static_cast<std::size_t>(extHeaderSize));
    // The size test comes first, so a .ext shorter than its header is never read.
    if (check.extSize >= static_cast<std::uint64_t>(extHeaderSize) &&
        ReadStart(extFile, extHeader.data(), extHeader.size()) && HasExtTag(extHeader.data())) {
        const ExtFileHeader ext = DecodeExtFileHeader(version, extHeader.data());
        valid = valid && ext.SessionId == r.SessionId && ext.DeviceId == r.DeviceId &&
                ext.SampleCount == r.SampleCount && ext.AnalogChannelCount == r.AnalogChannelCount &&
                ext.DigitalChannelCount == r.DigitalChannelCount;
    } else {
        valid = false;
    }
    check.valid = valid;
    return check;
}
