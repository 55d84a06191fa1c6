#pragma once

// A session pair held open for showing: the .gv and its .ext held without sharing, checked, mapped, and the
// session built over the mappings. The document holds the pair it shows this way, and so does the open
// dialog's preview, each with a hold of its own: a pair held by one cannot be held by the other.
//
// The files are held read-write where both permit writing, so that the document can save the pair in place
// through its own hold; a write-protected pair (or one on a read-only medium) is held read-only and is still
// shown, only it cannot be saved in place.

#include "platform/core/ExclusiveFile.h"
#include "platform/core/FileMapping.h"
#include "session/samples/SessionData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Sessions shorter than this are not shown: nothing useful can be drawn of them.
inline constexpr std::int64_t kFewestSessionSamples = 10;

// The version named by the tag at the start of the .gv at gvPath, 0 when it names none or the file is
// shorter than a tag; nothing when the file cannot be opened or read, with *error (when given) set to the
// errno of the call that failed. The file is closed again on every path.
std::optional<int> ReadSessionFileVersion(const std::string& gvPath, int* error = nullptr);

class SessionPairHold {
public:
    enum class Outcome {
        Opened,
        GvUnavailable,  // the .gv did not open, is held already, or could not be mapped
        ExtUnavailable, // the same for the .ext
        BadFormat,      // the pair failed the header checks
        BadSession,     // no session could be built, or it has fewer than kFewestSessionSamples samples
    };

    SessionPairHold() = default;
    ~SessionPairHold() { Close(); }
    SessionPairHold(const SessionPairHold&) = delete;
    SessionPairHold& operator=(const SessionPairHold&) = delete;

    // Releases what was held, then holds the pair of the .gv at gvPath (its .ext is ExtPathOf) in the tag's
    // version. Anything other than Opened leaves nothing held.
    Outcome Open(int version, const std::string& gvPath);
    // Why the last Open found its file unavailable (GvUnavailable, ExtUnavailable): ExclusiveFile::Error of
    // the file, or the errno of its mapping; 0 after any other outcome.
    int Error() const { return m_error; }
    // The session first, then the mappings, then the files.
    void Close();

    // The session while the pair is held, else null.
    CSessionData* Session() const { return m_session.get(); }
    // Whether both files are held read-write, so that the pair can be saved in place. A pair that is not
    // may still hold one of its files read-write; nothing is to be written to either then.
    bool IsWritable() const { return m_gvFile.IsWritable() && m_extFile.IsWritable(); }
    // Whether path names the .gv or the .ext held, however it is spelt; false while no pair is held.
    bool Holds(const std::string& path) const { return m_gvFile.IsFileAt(path) || m_extFile.IsFileAt(path); }
    // Whether path names the .gv held, however it is spelt; false while no pair is held.
    bool HoldsGv(const std::string& path) const { return m_gvFile.IsFileAt(path); }
    // The held files, for writing the pair's headers back in place; empty while no pair is held.
    platform::ExclusiveFile& GvFile() { return m_gvFile; }
    platform::ExclusiveFile& ExtFile() { return m_extFile; }
    // Whether a read has found the file cut short underneath since it was mapped.
    bool GvCutUnderneath() const { return m_gvMapping.CutUnderneath(); }
    bool ExtCutUnderneath() const { return m_extMapping.CutUnderneath(); }
    // Whether either file is shorter now than when it was mapped, as a reader past the cut would find; for
    // writing the headers back, which reads nothing of the files.
    bool CheckCutUnderneath() const {
        const bool gvCut = m_gvMapping.CheckCut();
        return m_extMapping.CheckCut() || gvCut;
    }

private:
    Outcome Hold(int version, const std::string& gvPath);
    // Keeps why a file is unavailable, for Error.
    Outcome Unavailable(Outcome outcome, int error);

    platform::ExclusiveFile m_gvFile;
    platform::FileMapping m_gvMapping;
    platform::ExclusiveFile m_extFile;
    platform::FileMapping m_extMapping;
    std::unique_ptr<CSessionData> m_session;
    int m_error = 0;
};
