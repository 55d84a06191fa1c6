#include "card/DataFileSurvey.h"

#include "card/CardDataFile.h"
#include "card/RgdBlockStamp.h"
#include "card/RgdHeader.h"
#include "card/RgdSessionHeader.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/ShellServices.h"
#include "session/CannotOpenFileText.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr const char* kCaption = "TAVIK_3";

// Stamp reads in the data ring. A stamp that the file does not hold in full is nothing.
//
// The probes of the binary searches read single stamps. Stretches of empty blocks are crossed by reads of
// up to 1 MiB instead, and the last stretch found empty is remembered: on a freshly formatted card both
// searches step over the whole ring one page at a time and the walk crosses it once more, which would
// otherwise cost millions of small reads, or three reads of the whole ring.
class RingReader {
public:
    RingReader(const CardDataFile& file, const RgdHeader& header)
        : m_file(file), m_first(RgdRingPage(header, 0)), m_size(header.DatPages) {}

    std::uint64_t First() const { return m_first; }
    std::uint64_t Last() const { return m_first + m_size - 1; }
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
        std::uint64_t page = from;
        while (page < limit) {
            if (const std::uint64_t known = KnownEmptyFrom(page)) {
                page += known;
                continue;
            }
            const std::optional<RgdBlockStamp> stamp = ChunkedStamp(page, readAhead);
            if (!stamp)
                return std::nullopt;
            if (!IsEmptyRgdBlock(*stamp))
                return page;
            RememberEmpty(page);
            ++page;
            readAhead = std::min(readAhead * 2, kMaxChunkPages);
        }
        return limit;
    }

    // How many pages from page on are known to hold empty stamps; 0 when page lies outside the stretch
    // remembered.
    std::uint64_t KnownEmptyFrom(std::uint64_t page) const {
        return page >= m_emptyBegin && page < m_emptyEnd ? m_emptyEnd - page : 0;
    }

    // The most pages one read takes in: 1 MiB.
    static constexpr std::uint64_t kMaxChunkPages = 2048;

private:
    bool Buffered(std::uint64_t page) const {
        return !m_chunk.empty() && page >= m_chunkStart &&
               page - m_chunkStart < m_chunk.size() / kRgdPageSize;
    }

    void RememberEmpty(std::uint64_t page) {
        if (page == m_emptyEnd && m_emptyBegin < m_emptyEnd) {
            ++m_emptyEnd;
        } else {
            m_emptyBegin = page;
            m_emptyEnd = page + 1;
        }
    }

    const CardDataFile& m_file;
    std::uint64_t m_first;
    std::uint64_t m_size;
    std::vector<std::uint8_t> m_chunk;
    std::uint64_t m_chunkStart = 0;
    std::size_t m_chunkBytes = 0;
    std::uint64_t m_emptyBegin = 0;
    std::uint64_t m_emptyEnd = 0;
};

struct SearchRange {
    std::uint64_t Low;
    std::uint64_t High;
};

// One step of a binary search over the ring with the stamps at its low end (never empty), high end and
// middle.
using SearchStep = void (*)(const RgdBlockStamp& low, const RgdBlockStamp& high, const RgdBlockStamp& middle,
                            std::uint64_t mid, SearchRange& range);

// A search over the whole ring; nothing when the stamp at the low end or the middle cannot be read, so a
// file cut short before the middle of a probe is a read error rather than a smaller ring. An unreadable
// high end alone moves the high end down to the middle. An empty low end moves up one page at a time, in
// both searches, until a block is found or the range is down to two pages; since the high end was read,
// every page on the way is in the file.
std::optional<SearchRange> SearchRing(RingReader& ring, SearchStep step) {
    SearchRange range{ring.First(), ring.Last()};
    while (range.Low + 1 < range.High) {
        const std::uint64_t mid = (range.Low + range.High) / 2;
        const std::optional<RgdBlockStamp> low = ring.Stamp(range.Low);
        if (!low)
            return std::nullopt;
        const std::optional<RgdBlockStamp> high = ring.Stamp(range.High);
        const std::optional<RgdBlockStamp> middle = ring.Stamp(mid);
        if (!middle)
            return std::nullopt;
        if (!high) {
            range.High = mid;
            continue;
        }
        if (IsEmptyRgdBlock(*low)) {
            const std::optional<std::uint64_t> block = ring.FirstNonEmpty(range.Low, range.High - 1);
            if (!block)
                return std::nullopt;
            range.Low = *block;
            continue;
        }
        step(*low, *high, *middle, mid, range);
    }
    return range;
}

void OldestBlockStep(const RgdBlockStamp& low, const RgdBlockStamp& high, const RgdBlockStamp& middle,
                     std::uint64_t mid, SearchRange& range) {
    if (IsEmptyRgdBlock(high))
        range.High = mid;
    else if (low < middle)
        (middle > high ? range.Low : range.High) = mid;
    else if (low == middle)
        range.Low = mid;
    else
        range.High = mid;
}

void NewestBlockStep(const RgdBlockStamp& low, const RgdBlockStamp& high, const RgdBlockStamp& middle,
                     std::uint64_t mid, SearchRange& range) {
    if (IsEmptyRgdBlock(high))
        (IsEmptyRgdBlock(middle) ? range.High : range.Low) = mid;
    else if (low <= middle)
        range.Low = mid;
    else
        range.High = mid;
}

// The search never lands on the first page of the ring: when the oldest block lies there it answers the
// second. Then the first page holds a block older than the one found.
bool OldestBlockIsOnFirstPage(const RingReader& ring, std::uint64_t found) {
    if (found != ring.First() + 1)
        return false;
    const std::optional<RgdBlockStamp> first = ring.Stamp(ring.First());
    const std::optional<RgdBlockStamp> second = ring.Stamp(found);
    return first && second && !IsEmptyRgdBlock(*first) && !IsEmptyRgdBlock(*second) && *first < *second;
}

std::optional<std::uint64_t> FindOldestBlock(RingReader& ring) {
    const std::optional<SearchRange> range = SearchRing(ring, &OldestBlockStep);
    if (!range)
        return std::nullopt;
    return OldestBlockIsOnFirstPage(ring, range->High) ? ring.First() : range->High;
}

std::optional<std::uint64_t> FindNewestBlock(RingReader& ring) {
    const std::optional<SearchRange> range = SearchRing(ring, &NewestBlockStep);
    if (!range)
        return std::nullopt;
    return range->Low;
}

std::uint16_t EntrySessionId(const std::uint8_t* entry) {
    std::uint16_t id;
    std::memcpy(&id, entry, sizeof id);
    return id;
}

// Walks count - 1 pages from the oldest block and records a run per stretch of blocks of one session; the
// end of a run is found by binary search on the session id, trusting the write order of the ring. The
// last page of the walk, the newest block, starts no run. Pages without a session are read in growing
// chunks, and those the searches found empty are not read again. False when a stamp cannot be read.
bool WalkRuns(RingReader& ring, std::uint64_t oldest, std::uint64_t count, const IndexDataFileJob& job) {
    std::uint64_t readAhead = 1;
    std::uint64_t i = 0;
    while (i + 1 < count && *job.RunCount < kSurveyCapacity) {
        const std::uint64_t page = ring.PageAfter(oldest, i);
        if (const std::uint64_t known = ring.KnownEmptyFrom(page)) {
            i = std::min(i + known, count - 1);
            continue;
        }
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
    const std::optional<std::uint64_t> oldest = FindOldestBlock(ring);
    if (!oldest)
        return kIndexReadError;
    const std::optional<std::uint64_t> newest = FindNewestBlock(ring);
    if (!newest || *oldest == *newest)
        return kIndexReadError;
    const std::uint64_t count = *oldest < *newest ? *newest - *oldest + 1 : ring.Size();
    if (!WalkRuns(ring, *oldest, count, job))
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
