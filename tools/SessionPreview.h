#pragma once

// The session the open dialog previews: the pair of the .gv under the cursor, held as the document holds the
// pair it shows, so that neither can hold a pair the other holds, and only while it stays worth showing.
// Reports nothing: whatever cannot be previewed is simply not shown.

#include "session/document/SessionPairHold.h"

#include <string>

class SessionPreview {
public:
    // Releases the previous session, then holds the pair of gvPath when its tag names a session version, it
    // passes the checks and it holds more than 9 samples; true when there is a session to show.
    bool Load(const std::string& gvPath);
    // Releases the session and every file it held.
    void Close() { m_pair.Close(); }
    // The session loaded, or null.
    CSessionData* Session() const { return m_pair.Session(); }

private:
    SessionPairHold m_pair;
};
