/*
 * Serves a run's blocks from a buffer of pages read together, reading again only when the asked
 * index lies outside the last read.
 */
#include "card/RunBlockReader.h"

#include <algorithm>

RunBlockReader::RunBlockReader(const CardDataFile& file, const RgdHeader& ring, const SessionRun& run)
    : m_file(file), m_ringEnd(RgdRingPage(ring, ring.DatPages)), m_ringSize(ring.DatPages),
      m_firstPage(run.FirstPage), m_blockCount(run.BlockCount) {}

std::uint64_t RunBlockReader::PageOf(std::uint64_t index) const {
    const std::uint64_t page = m_firstPage + index;
    // With a ring end of 101 and a ring size of 100, page 103 becomes page 3.
    return page >= m_ringEnd ? page - m_ringSize : page;
}

const std::uint8_t* RunBlockReader::Block(std::uint64_t index) {
    if (index < m_firstIndexRead || index - m_firstIndexRead >= m_blocksRead) {
        const std::uint64_t page = PageOf(index);
        // Up to the ring's end, where the run goes on at the ring's first page.
        const std::uint64_t toRingEnd = page < m_ringEnd ? m_ringEnd - page : 1;
        const std::uint64_t pages =
            std::min({kPagesPerRead, m_blockCount > index ? m_blockCount - index : 1, toRingEnd});
        m_pages.resize(pages * kRgdPageSize);
        m_firstIndexRead = index;
        // A short read counts only its whole pages, so a partial last page is treated as not held.
        m_blocksRead = m_file.ReadAt(RgdPageOffset(page), m_pages.data(), m_pages.size()) / kRgdPageSize;
        if (m_blocksRead == 0)
            return nullptr;
    }
    return m_pages.data() + (index - m_firstIndexRead) * kRgdPageSize;
}
