/*
 * Loading releases any held pair, then opens one only for a readable, nonzero file version.
 */
#include "tools/SessionPreview.h"

bool SessionPreview::Load(const std::string& gvPath) {
    Close();
    const std::optional<int> version = ReadSessionFileVersion(gvPath);
    return version && *version != 0 && m_pair.Open(*version, gvPath) == SessionPairHold::Outcome::Opened;
}
