#pragma once

// What the tests of the analog and the digital block share: a block built over a pair on disk as a session
// builds it, and folds computed the plain way to compare the readers with.

#include "platform/core/FileMapping.h"
#include "session/file/SessionFileFormat.h"
#include "session/file/SessionHeader.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace blocktest {

template <typename Pair>
Pair Folded(Pair into, Pair item) {
    into.Max = std::max(into.Max, item.Max);
    into.Min = std::min(into.Min, item.Min);
    return into;
}

// A fold as the readers define it: item start, then every item of start .. start + count - 1.
template <typename Pair, typename Item>
Pair FoldOfRun(std::int64_t start, std::int64_t count, Item item) {
    Pair result = item(start);
    for (std::int64_t i = start; i < start + count; ++i)
        result = Folded(result, item(i));
    return result;
}

// A pair on disk, mapped, with the header and a block built over it as a session builds them.
template <typename ChannelBlock>
class MappedBlock {
public:
    MappedBlock(const std::string& gvPath, int version)
        : m_gv(platform::FileMapping::Open(gvPath)), m_ext(platform::FileMapping::Open(ExtPathOf(gvPath))),
          m_header(version, &m_gv, m_gv.FileSize()),
          m_block(&m_header, &m_gv, m_gv.FileSize(), &m_ext, m_ext.FileSize()) {}

    ChannelBlock& Block() { return m_block; }
    const platform::FileMapping& Gv() const { return m_gv; }
    const platform::FileMapping& Ext() const { return m_ext; }

private:
    platform::FileMapping m_gv;
    platform::FileMapping m_ext;
    CSessionHeader m_header;
    ChannelBlock m_block;
};

inline std::string WritePair(const testsupport::TempDir& dir, const testsupport::SessionPairRecipe& recipe) {
    const std::string path = dir.File("session.gv");
    testsupport::WriteSessionPair(path, recipe);
    return path;
}

inline std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace blocktest
