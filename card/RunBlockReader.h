#pragma once

// Reads the blocks of one run of the data ring in order, many pages per read: a run is consecutive ring
// pages, wrapping from the ring's last page to its first, so one read takes in up to 1 MiB of them.

#include "card/CardDataFile.h"
#include "card/DataFileSurvey.h"
#include "card/format/RgdHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class RunBlockReader {
public:
    static constexpr std::uint64_t kPagesPerRead = 2048;

    RunBlockReader(const CardDataFile& file, const RgdHeader& ring, const SessionRun& run);

    // The kRgdPageSize bytes of block `index` of the run (0 for the run's first page), valid until the next
    // call; null when the file does not hold the whole block. Meant for indexes in ascending order: an index
    // outside the pages read last starts a read from its page on.
    const std::uint8_t* Block(std::uint64_t index);

private:
    // The absolute page of block `index`: the run's pages reduced by the ring's size once they pass its
    // last page.
    std::uint64_t PageOf(std::uint64_t index) const;

    const CardDataFile& m_file;
    std::uint64_t m_ringEnd; // the page after the ring's last
    std::uint64_t m_ringSize;
    std::uint64_t m_firstPage;
    std::uint64_t m_blockCount;
    std::vector<std::uint8_t> m_pages;
    std::uint64_t m_firstIndexRead = 0;
    std::uint64_t m_blocksRead = 0;
};
