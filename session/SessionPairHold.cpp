#include "session/SessionPairHold.h"

#include "session/SessionPairCheck.h"

#include <fcntl.h>
#include <unistd.h>

std::optional<int> ReadSessionFileVersion(const std::string& gvPath) {
    const int file = open(gvPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    std::uint8_t tag[kTagSize];
    const ssize_t got = pread(file, tag, sizeof tag, 0);
    close(file);
    return got == static_cast<ssize_t>(sizeof tag) ? VersionFromTag(tag) : 0;
}

SessionPairHold::Outcome SessionPairHold::Open(int version, const std::string& gvPath) {
    Close();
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
        return Outcome::GvUnavailable;
    // Once the .gv is write-protected the pair cannot be saved in place, so its .ext is only read.
    const std::string extPath = ExtPathOf(gvPath);
    m_extFile = m_gvFile.IsWritable() ? platform::ExclusiveFile::OpenWritableIfPermitted(extPath)
                                      : platform::ExclusiveFile::Open(extPath);
    if (!m_extFile)
        return Outcome::ExtUnavailable;
    const SessionPairCheck check =
        ValidateSessionPair(version, m_gvFile.Descriptor(), m_extFile.Descriptor());
    if (!check.valid)
        return Outcome::BadFormat;
    m_gvMapping = platform::FileMapping::FromDescriptor(m_gvFile.Descriptor());
    if (!m_gvMapping)
        return Outcome::GvUnavailable;
    m_extMapping = platform::FileMapping::FromDescriptor(m_extFile.Descriptor());
    if (!m_extMapping)
        return Outcome::ExtUnavailable;
    m_session =
        std::make_unique<CSessionData>(version, &m_gvMapping, check.gvSize, &m_extMapping, check.extSize);
    if (!m_session->IsOpen() || m_session->GetSampleCount() < kFewestSessionSamples)
        return Outcome::BadSession;
    return Outcome::Opened;
}

void SessionPairHold::Close() {
    m_session.reset();
    m_gvMapping = {};
    m_gvFile.Close();
    m_extMapping = {};
    m_extFile.Close();
}
