#pragma once

// A session pair on disk mapped as the document maps it, with the session object built over it.

#include "platform/core/FileMapping.h"
#include "session/samples/SessionData.h"

#include <memory>
#include <string>

namespace testsupport {

class MappedSessionPair {
public:
    // Maps gvPath and its .ext and builds the session in the version named by the .gv's tag.
    explicit MappedSessionPair(const std::string& gvPath);

    CSessionData& Session() { return *m_session; }
    const platform::FileMapping& GvMapping() const { return m_gv; }
    const platform::FileMapping& ExtMapping() const { return m_ext; }

private:
    platform::FileMapping m_gv;
    platform::FileMapping m_ext;
    std::unique_ptr<CSessionData> m_session;
};

} // namespace testsupport
