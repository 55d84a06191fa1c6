#include "session/document/SessionPairHold.h"

#include "session/file/SessionPairCheck.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

// A read that fails is no file too short for a tag: a folder, say, opens for reading and fails its first
// read.
std::optional<int> ReadSessionFileVersion(const std::string& gvPath, int* error) {
    const int file = open(gvPath.c_str(), O_RDONLY | O_CLOEXEC);
    std::uint8_t tag[kTagSize];
    const ssize_t got = file < 0 ? -1 : pread(file, tag, sizeof tag, 0);
    const int failure = errno;
    if (file >= 0)
        close(file);
    if (got < 0) {
        if (error)
            *error = failure;
        return std::nullopt;
    }
    return got == static_cast<ssize_t>(sizeof tag) ? VersionFromTag(tag) : 0;
}

SessionPairHold::Outcome SessionPairHold::Open(int version, const std::string& gvPath) {
    Close();
    m_error = 0;
    const Outcome outcome = Hold(version, gvPath);
    if (outcome != Outcome::Opened)
        Close();
    return outcome;
}

// The pair is held from the checks on, so no writer that asks for the files first can change them between
// the checks and the mapping or while they are shown.
SessionPairHold::Outcome SessionPairHold::Hold(int version, const std::string& gvPath) {
    m_gvFile = platform::ExclusiveFile::OpenWritableIfPermitted(gvPath);
    if (!m_gvFile)
        return Unavailable(Outcome::GvUnavailable, m_gvFile.Error());
    // Once the .gv is write-protected the pair cannot be saved in place, so its .ext is only read.
    const std::string extPath = ExtPathOf(gvPath);
    m_extFile = m_gvFile.IsWritable() ? platform::ExclusiveFile::OpenWritableIfPermitted(extPath)
                                      : platform::ExclusiveFile::Open(extPath);
    if (!m_extFile)
        return Unavailable(Outcome::ExtUnavailable, m_extFile.Error());
    const SessionPairCheck check =
        ValidateSessionPair(version, m_gvFile.Descriptor(), m_extFile.Descriptor());
    if (!check.valid)
        return Outcome::BadFormat;
    // A checked pair is two regular files long enough for their headers, so a mapping fails only where the
    // system refuses a call, whose errno is left behind.
    m_gvMapping = platform::FileMapping::FromDescriptor(m_gvFile.Descriptor());
    if (!m_gvMapping)
        return Unavailable(Outcome::GvUnavailable, errno);
    m_extMapping = platform::FileMapping::FromDescriptor(m_extFile.Descriptor());
    if (!m_extMapping)
        return Unavailable(Outcome::ExtUnavailable, errno);
    m_session =
        std::make_unique<CSessionData>(version, &m_gvMapping, check.gvSize, &m_extMapping, check.extSize);
    if (!m_session->IsOpen() || m_session->GetSampleCount() < kFewestSessionSamples)
        return Outcome::BadSession;
    return Outcome::Opened;
}

SessionPairHold::Outcome SessionPairHold::Unavailable(Outcome outcome, int error) {
    m_error = error;
    return outcome;
}

void SessionPairHold::Close() {
    m_session.reset();
    m_gvMapping = {};
    m_gvFile.Close();
    m_extMapping = {};
    m_extFile.Close();
}
