#include "card/DataFileSurvey.h"

#include "card/CardDataFile.h"
#include "card/RgdBlockStamp.h"
#include "card/RgdSessionHeader.h"
#include "card/format/RgdHeader.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/ShellServices.h"
#include "session/file/CannotOpenFileText.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr const char* kCaption = "TAVIK_3";

// Stamp reads in the data ring. A stamp that the file does not hold in full is nothing.
//
// The probes of the binary searches read single stamps. Stretches of empty or skipped blocks are crossed by
// reads of up to 1 MiB instead: on a freshly formatted card the search for the first block crosses the
// whole ring, which would otherwise cost millions of small reads.
class RingReader {
public:
    RingReader(const CardDataFile& file, const RgdHeader& header)
        : m_file(file), m_first(RgdRingPage(header, 0)), m_size(header.DatPages) {}

    std::uint64_t First() const { return m_first; }
    std::uint64_t Last() const { return m_first + m_size - 1; }
    std::uint64_t Middle() const { return m_first + (m_size - 1) / 2; }
    std::uint64_t Size() const { return m_size; }
    // The page index steps after start, wrapping from the last page to the first.
    std::uint64_t PageAfter(std::uint64_t start, std::uint64_t index) const {
        const std::uint64_t page = start + index;
        return page > Last() ? page - m_size : page;
    }

    std::optional<RgdBlockStamp> Stamp(std::uint64_t page) const {
        std::uint8_t bytes[kRgdBlockStampSize];
        if (m_file.ReadAt(RgdPageOffset(page), bytes, sizeof bytes) < sizeof bytes)
            return std::nullopt;
        return DecodeRgdBlockStamp(bytes);
    }

    std::optional<std::uint16_t> SessionId(std::uint64_t page) const {
        std::uint16_t id;
        std::uint8_t bytes[sizeof id];
        if (m_file.ReadAt(RgdPageOffset(page), bytes, sizeof bytes) < sizeof bytes)
            return std::nullopt;
        std::memcpy(&id, bytes, sizeof id);
        return id;
    }

    // The stamp of a page read together with the pages after it: a page outside the pages read last starts
    // a read of up to readAhead pages, never past the last page of the ring.
    std::optional<RgdBlockStamp> ChunkedStamp(std::uint64_t page, std::uint64_t readAhead) {
        if (!Buffered(page)) {
            const std::uint64_t pages = std::min(readAhead, Last() + 1 - page);
            m_chunk.resize(pages * kRgdPageSize);
            m_chunkStart = page;
            m_chunkBytes = m_file.ReadAt(RgdPageOffset(page), m_chunk.data(), m_chunk.size());
        }
        const std::uint64_t at = (page - m_chunkStart) * kRgdPageSize;
        if (at + kRgdBlockStampSize > m_chunkBytes)
            return std::nullopt;
        return DecodeRgdBlockStamp(m_chunk.data() + at);
    }

    // The first page from `from` on and before limit whose stamp is not empty, limit when every one is;
    // nothing when a stamp cannot be read.
    std::optional<std::uint64_t> FirstNonEmpty(std::uint64_t from, std::uint64_t limit) {
        std::uint64_t readAhead = 1;
        for (std::uint64_t page = from; page < limit; ++page) {
            const std::optional<RgdBlockStamp> stamp = ChunkedStamp(page, readAhead);
            if (!stamp)
                return std::nullopt;
            if (!IsEmptyRgdBlock(*stamp))
                return page;
            readAhead = std::min(readAhead * 2, kMaxChunkPages);
        }
        return limit;
    }

    // The most pages one read takes in: 1 MiB.
    static constexpr std::uint64_t kMaxChunkPages = 2048;

private:
    bool Buffered(std::uint64_t page) const {
        return !m_chunk.empty() && page >= m_chunkStart &&
               page - m_chunkStart < m_chunk.size() / kRgdPageSize;
    }

    const CardDataFile& m_file;
    std::uint64_t m_first;
    std::uint64_t m_size;
    std::vector<std::uint8_t> m_chunk;
    std::uint64_t m_chunkStart = 0;
    std::size_t m_chunkBytes = 0;
};

// The pages of the ring that hold blocks: Count pages from the oldest block on, wrapping with the ring, the
// last of them the newest block; no pages when the ring holds no block.
struct WrittenStretch {
    std::uint64_t Oldest = 0;
    std::uint64_t Count = 0;
};

// The last page from `from` to `to` of a stretch that starts at `from` and along which holds is true, holds
// being false everywhere after it: by binary search.
template <typename Holds>
std::uint64_t StretchEnd(std::uint64_t from, std::uint64_t to, const Holds& holds) {
    if (holds(to))
        return to;
    std::uint64_t low = from;
    std::uint64_t high = to;
    while (low + 1 < high) {
        const std::uint64_t mid = low + (high - low) / 2;
        (holds(mid) ? low : high) = mid;
    }
    return low;
}

// The recorder writes the ring in order from wherever it began, wrapping from the last page to the first
// and overwriting its oldest blocks, so the pages holding blocks lie in one stretch along which the stamps
// grow, and the pages never written (zero, or erased to 0xFF) lie outside it: before it, after it, or, once
// it wraps, between its newest and its oldest block. The stamps of the first and the last page tell where
// the stretch begins. An empty first page: at the first block after it, and the stretch does not wrap. A
// block on the first page and an empty last page, or one holding a later block: on the first page. A last
// page holding an earlier block than the first: the stretch wraps, its newer part running from the first
// page for as long as the stamps stay at or above the first page's, and its oldest block is the first block
// after that part. The ends of the stretch and of its newer part are found by binary search, the empty pages
// before a block crossed in chunks. A file cut short inside the ring holds no block past its end, as long as
// it reaches the middle page of the ring; one cut before it is a read error rather than a smaller ring.
// Nothing when a stamp the search needs cannot be read.
std::optional<WrittenStretch> FindWrittenStretch(RingReader& ring) {
    const std::optional<RgdBlockStamp> last = ring.Stamp(ring.Last());
    if (!last && !ring.Stamp(ring.Middle()))
        return std::nullopt;
    const std::optional<RgdBlockStamp> first = ring.Stamp(ring.First());
    if (!first)
        return std::nullopt;
    const auto holdsBlock = [&ring](std::uint64_t page) {
        const std::optional<RgdBlockStamp> stamp = ring.Stamp(page);
        return stamp && !IsEmptyRgdBlock(*stamp);
    };
    const auto stretch = [&ring](std::uint64_t oldest, std::uint64_t newest) {
        const std::uint64_t pages = newest >= oldest ? newest - oldest : newest + ring.Size() - oldest;
        return WrittenStretch{oldest, pages + 1};
    };

    if (IsEmptyRgdBlock(*first)) {
        const std::optional<std::uint64_t> oldest = ring.FirstNonEmpty(ring.First(), ring.Last() + 1);
        if (!oldest)
            return std::nullopt;
        if (*oldest > ring.Last())
            return WrittenStretch{};
        return stretch(*oldest, StretchEnd(*oldest, ring.Last(), holdsBlock));
    }
    if (!last || IsEmptyRgdBlock(*last) || *first <= *last)
        return stretch(ring.First(), StretchEnd(ring.First(), ring.Last(), holdsBlock));

    const auto isNewer = [&ring, &first](std::uint64_t page) {
        const std::optional<RgdBlockStamp> stamp = ring.Stamp(page);
        return stamp && !IsEmptyRgdBlock(*stamp) && *stamp >= *first;
    };
    const std::uint64_t newest = StretchEnd(ring.First(), ring.Last(), isNewer);
    // The last page holds an older block, so a block follows the newest one.
    const std::optional<std::uint64_t> oldest = ring.FirstNonEmpty(newest + 1, ring.Last() + 1);
    if (!oldest)
        return std::nullopt;
    return stretch(*oldest, newest);
}

std::uint16_t EntrySessionId(const std::uint8_t* entry) {
    std::uint16_t id;
    std::memcpy(&id, entry, sizeof id);
    return id;
}

// Walks count - 1 pages from the oldest block and records a run per stretch of blocks of one session; the
// end of a run is found by binary search on the session id, trusting the write order of the ring. The
// last page of the walk, the newest block, starts no run. Pages without a session are read in growing
// chunks. False when a stamp cannot be read.
bool WalkRuns(RingReader& ring, std::uint64_t oldest, std::uint64_t count, const IndexDataFileJob& job) {
    std::uint64_t readAhead = 1;
    std::uint64_t i = 0;
    while (i + 1 < count && *job.RunCount < kSurveyCapacity) {
        const std::uint64_t page = ring.PageAfter(oldest, i);
        const std::optional<RgdBlockStamp> stamp = ring.ChunkedStamp(page, readAhead);
        if (!stamp)
            return false;
        if (IsSkippedRgdBlock(*stamp)) {
            readAhead = std::min(readAhead * 2, RingReader::kMaxChunkPages);
            ++i;
            continue;
        }
        readAhead = 1;
        std::uint64_t lo = i;
        std::uint64_t hi = count - 1;
        while (lo + 1 < hi) {
            const std::uint64_t mid = (lo + hi) / 2;
            const std::optional<std::uint16_t> id = ring.SessionId(ring.PageAfter(oldest, mid));
            if (!id)
                return false;
            (*id == stamp->SessionId ? lo : hi) = mid;
        }
        job.Runs[(*job.RunCount)++] = {stamp->SessionId, stamp->BlockNumber, static_cast<std::uint32_t>(page),
                                       static_cast<std::uint32_t>(lo - i + 1)};
        i = hi;
    }
    return true;
}

void PairRuns(const IndexDataFileJob& job, std::int32_t entryCount) {
    for (std::int32_t r = 0; r < *job.RunCount && *job.PairCount < kSurveyCapacity; ++r) {
        const SessionRun& run = job.Runs[r];
        for (std::int32_t e = 0; e < entryCount; ++e) {
            const std::uint8_t* entry = job.Table + static_cast<std::size_t>(e) * kRgdSessionHeaderSize;
            if (EntrySessionId(entry) == run.SessionId) {
                job.Pairs[(*job.PairCount)++] = {entry, &run};
                break;
            }
        }
    }
}

IndexResult SurveyDataFile(const IndexDataFileJob& job) {
    const CardDataFile file(job.Path);
    if (!file) {
        platform::Shell().MessageBox(CannotOpenFileText(job.Path, file.Error()), kCaption,
                                     MB_OK | MB_ICONERROR);
        return kIndexCannotOpen;
    }
    if (file.ReadAt(0, job.Header, kRgdPageSize) < kRgdPageSize)
        return kIndexReadError;
    const std::optional<RgdHeader> header = DecodeRgdHeader(job.Header);
    if (!header || RgdSessionCapacity(*header) == 0)
        return kIndexBadHeader;

    const auto entryCount = static_cast<std::int32_t>(
        std::min<std::uint32_t>(RgdSessionCapacity(*header), static_cast<std::uint32_t>(kSurveyCapacity)));
    *job.EntryCount = entryCount;
    const std::size_t tableBytes = static_cast<std::size_t>(entryCount) * kRgdSessionHeaderSize;
    if (file.ReadAt(RgdSessionHeaderOffset(*header, 0), job.Table, tableBytes) < tableBytes)
        return kIndexReadError;
    bool anySession = false;
    for (std::int32_t e = 0; e < entryCount && !anySession; ++e)
        anySession = EntrySessionId(job.Table + static_cast<std::size_t>(e) * kRgdSessionHeaderSize) != 0;
    if (!anySession)
        return kIndexDone;
    std::fill_n(job.Runs, entryCount, SessionRun{});

    RingReader ring(file, *header);
    // A ring of one page cannot tell its oldest block from its newest.
    if (ring.Size() < 2)
        return kIndexReadError;
    const std::optional<WrittenStretch> written = FindWrittenStretch(ring);
    if (!written || !WalkRuns(ring, written->Oldest, written->Count, job))
        return kIndexReadError;
    PairRuns(job, entryCount);
    return kIndexDone;
}

void SendStatus(CMessageTarget& dialog, const std::string& text) {
    dialog.SendMessage(UM_FILE_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace

int IndexDataFileThread(std::unique_ptr<IndexDataFileJob> job) {
    SendStatus(*job->Dialog, "Read " + job->Path);
    const IndexResult result = SurveyDataFile(*job);
    SendStatus(*job->Dialog, "");
    job->Dialog->SendMessage(UM_INDEX_DONE, 0, result);
    return 0;
}
