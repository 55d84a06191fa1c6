/*
 * Maps a .gv file and its .ext partner and builds a CSessionData over the two mappings.
 */
#include "tests/support/MappedSessionPair.h"

namespace testsupport {

MappedSessionPair::MappedSessionPair(const std::string& gvPath)
    : m_gv(platform::FileMapping::Open(gvPath)), m_ext(platform::FileMapping::Open(ExtPathOf(gvPath))) {
    // Version stays 0 when the .gv or its tag cannot be mapped; a file that fails to map is passed
    // as null.
    int version = 0;
    if (m_gv) {
        const platform::MappedView tag = m_gv.Map(0, kTagSize);
        if (tag)
            version = VersionFromTag(tag.Data());
    }
    m_session = std::make_unique<CSessionData>(version, m_gv ? &m_gv : nullptr, m_gv.FileSize(),
                                               m_ext ? &m_ext : nullptr, m_ext.FileSize());
}

} // namespace testsupport
