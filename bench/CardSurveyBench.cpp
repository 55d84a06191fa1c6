// The survey the conversion dialog runs each time it opens a card data file, on two cards:
//
// - a full 4 GiB card whose ring has wrapped, ten sessions in sequence from the oldest block on: the survey
//   should find the ends of the ring and of every run by binary search, so it should read a few hundred
//   stamps and take at most 10 ms, and does not grow with the card (cold_ms: the first survey, with the
//   card dropped from the page cache; the table's time: the surveys after it);
// - a card of one session header and a 1 GiB ring that was never written, where the survey has to look at
//   every stamp: the survey against one sequential read of the same ring from the page cache, which it
//   should stay within 1.5 times of (x_read).
//
// The worker runs on the benchmark's thread, so its messages to the stand-in dialog are direct calls. The
// program is linked with pread wrapped, so that every read the survey makes is counted.

#include "bench/BenchData.h"

#include "card/DataFileSurvey.h"
#include "card/RgdBlockStamp.h"
#include "card/RgdSessionHeader.h"
#include "card/format/RgdHeader.h"
#include "platform/core/MessageTarget.h"
#include "tests/support/CardFileBuilder.h"
#include "tests/support/ResultReceiver.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What the survey has read since the counts were last reset: counted by the pread wrapper below.
struct ReadCounts {
    std::atomic<std::int64_t> Calls{0};
    std::atomic<std::int64_t> Bytes{0};
    // Ring pages whose stamp a read took in: one for a read shorter than a page, one per page otherwise.
    std::atomic<std::int64_t> RingPages{0};
    // Reads at or past this offset are reads of the ring.
    std::atomic<std::uint64_t> RingOffset{UINT64_MAX};

    void Reset(std::uint64_t ringOffset) {
        Calls = 0;
        Bytes = 0;
        RingPages = 0;
        RingOffset = ringOffset;
    }
};

ReadCounts g_reads;

} // namespace

// The linker sends every pread of the program here (-Wl,--wrap=pread), the survey's among them.
extern "C" ssize_t __real_pread(int fd, void* buffer, std::size_t size, off_t offset);
extern "C" ssize_t __wrap_pread(int fd, void* buffer, std::size_t size, off_t offset) {
    const ssize_t got = __real_pread(fd, buffer, size, offset);
    ++g_reads.Calls;
    if (got > 0)
        g_reads.Bytes += got;
    if (static_cast<std::uint64_t>(offset) >= g_reads.RingOffset)
        g_reads.RingPages += size < kRgdPageSize ? 1 : static_cast<std::int64_t>(size / kRgdPageSize);
    return got;
}

namespace {

using testsupport::CardFileBuilder;

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
constexpr std::uint32_t kFullCardSessions = 10;
constexpr std::uint16_t kFirstSessionId = 101;
// Blocks of the oldest session that the newest ones have overwritten.
constexpr std::uint32_t kOverwrittenBlocks = 50'000;
constexpr std::uint16_t kEmptyCardSessionId = 7;

// Stands in for the conversion dialog: keeps the result of the survey.
using SurveyDialog = testsupport::ResultReceiver<UM_INDEX_DONE>;

// The buffers the dialog hands the worker, allocated once and reused by every survey.
class Survey {
public:
    explicit Survey(std::string path) : m_path(std::move(path)) {}

    // Surveys the card on this thread; the result the dialog received.
    std::optional<LPARAM> Run() {
        m_entryCount = 0;
        m_runCount = 0;
        m_pairCount = 0;
        m_dialog.Result.reset();
        auto job = std::make_unique<IndexDataFileJob>();
        job->Dialog = &m_dialog;
        job->Path = m_path;
        job->Header = m_header.data();
        job->Table = m_table.data();
        job->EntryCount = &m_entryCount;
        job->Runs = m_runs.data();
        job->RunCount = &m_runCount;
        job->Pairs = m_pairs.data();
        job->PairCount = &m_pairCount;
        IndexDataFileThread(std::move(job));
        return m_dialog.Result;
    }

    std::int32_t RunCount() const { return m_runCount; }
    std::int32_t PairCount() const { return m_pairCount; }

private:
    std::string m_path;
    SurveyDialog m_dialog;
    std::vector<std::uint8_t> m_header = std::vector<std::uint8_t>(kRgdPageSize);
    std::vector<std::uint8_t> m_table = std::vector<std::uint8_t>(kSurveyCapacity * kRgdSessionHeaderSize);
    std::int32_t m_entryCount = 0;
    std::vector<SessionRun> m_runs = std::vector<SessionRun>(kSurveyCapacity);
    std::int32_t m_runCount = 0;
    std::vector<SessionRunPair> m_pairs = std::vector<SessionRunPair>(kSurveyCapacity);
    std::int32_t m_pairCount = 0;
};

RgdSessionHeader Session(std::uint16_t id) {
    RgdSessionHeader header = testsupport::ValidRgdSessionHeader();
    header.SessionId = id;
    return header;
}

class OpenFile {
public:
    OpenFile(const std::string& path, int flags) : m_fd(::open(path.c_str(), flags | O_CLOEXEC)) {
        if (m_fd < 0)
            throw std::runtime_error("cannot open " + path);
    }
    ~OpenFile() { ::close(m_fd); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// The card of the first measurement: ten table entries and a ring of about 8.4 million pages, every one
// holding a block. The oldest block lies 30 % into the ring; from there the ten sessions follow each other
// in equal stretches, the first one without its first blocks, which the last one has overwritten.
CardFileBuilder FullCard() {
    CardFileBuilder card = CardFileBuilder::Formatted(4 * kGiB, kFullCardSessions);
    for (std::uint32_t k = 0; k < kFullCardSessions; ++k)
        card.SessionHeader(k, Session(static_cast<std::uint16_t>(kFirstSessionId + k)));
    return card;
}

std::uint64_t OldestRingIndex(const RgdHeader& header) {
    return header.DatPages * std::uint64_t{3} / 10 + 12'345;
}

// The block on ring page q of the full card.
RgdBlockStamp FullCardStamp(const RgdHeader& header, std::uint64_t q) {
    const std::uint64_t pages = header.DatPages;
    const std::uint64_t age = (q + pages - OldestRingIndex(header)) % pages;
    const std::uint64_t session = age * kFullCardSessions / pages;
    // The smallest age of the session: ceil(session * pages / 10).
    const std::uint64_t sessionStart = (session * pages + kFullCardSessions - 1) / kFullCardSessions;
    const std::uint64_t number = age - sessionStart + (session == 0 ? kOverwrittenBlocks : 0);
    return {static_cast<std::uint16_t>(kFirstSessionId + session), static_cast<std::uint32_t>(number)};
}

// Stamps every page of the ring, 8 MiB at a time; the payloads stay zero.
void StampRing(const std::string& path, const RgdHeader& header) {
    const OpenFile file(path, O_WRONLY);
    constexpr std::uint64_t kChunkPages = 16'384;
    std::vector<std::uint8_t> chunk(kChunkPages * kRgdPageSize, 0);
    for (std::uint64_t q = 0; q < header.DatPages; q += kChunkPages) {
        const std::uint64_t pages = std::min<std::uint64_t>(kChunkPages, header.DatPages - q);
        for (std::uint64_t p = 0; p < pages; ++p)
            EncodeRgdBlockStamp(FullCardStamp(header, q + p), chunk.data() + p * kRgdPageSize);
        const std::size_t bytes = pages * kRgdPageSize;
        const auto offset = static_cast<off_t>(RgdPageOffset(RgdRingPage(header, q)));
        if (::pwrite(file.Fd(), chunk.data(), bytes, offset) != static_cast<ssize_t>(bytes))
            throw std::runtime_error("cannot write the ring of " + path);
    }
}

// The card of the second measurement: one table entry and a 1 GiB ring that is a hole, all stamps empty.
CardFileBuilder EmptyRingCard() {
    CardFileBuilder card = CardFileBuilder::Formatted(kRgdPageSize * (1 + kRgdSessionHeaderPages) + kGiB, 1);
    card.SessionHeader(0, Session(kEmptyCardSessionId));
    return card;
}

bool HasSize(const std::string& path, std::uint64_t size) {
    std::error_code error;
    return std::filesystem::file_size(path, error) == size && !error;
}

// The card's path in the data folder, after writing it unless a card of its size is already there. A card
// is written under a temporary name and renamed once complete, so an interrupted run leaves none behind
// that looks finished. Empty, with the benchmark skipped, when it cannot be written.
std::string PrepareCard(benchmark::State& state, const std::string& name, const CardFileBuilder& card,
                        bool stampRing) {
    const std::string path = bench::DataFolder() + "/" + name + ".rgd";
    try {
        if (!HasSize(path, card.FileBytes())) {
            std::filesystem::create_directories(bench::DataFolder());
            const std::string partial = bench::DataFolder() + "/" + name + ".partial.rgd";
            card.Write(partial);
            if (stampRing)
                StampRing(partial, card.Header());
            std::filesystem::rename(partial, path);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return {};
    }
    return path;
}

std::uint64_t RingOffset(const RgdHeader& header) {
    return RgdPageOffset(RgdRingPage(header, 0));
}

// Writes back and drops the card's pages from the page cache, so that the next survey reads from the disk.
void DropFromPageCache(const std::string& path) {
    const OpenFile file(path, O_RDONLY);
    ::fdatasync(file.Fd());
    ::posix_fadvise(file.Fd(), 0, 0, POSIX_FADV_DONTNEED);
}

// Reads the ring in 1 MiB chunks with read() and sums one byte of every 64, so every cache line is touched.
std::uint64_t ReadRing(const std::string& path, std::uint64_t ringOffset) {
    const OpenFile file(path, O_RDONLY);
    if (::lseek(file.Fd(), static_cast<off_t>(ringOffset), SEEK_SET) < 0)
        throw std::runtime_error("cannot seek in " + path);
    constexpr std::size_t kChunk = 1 << 20;
    static std::vector<std::uint8_t> buffer(kChunk);
    std::uint64_t sum = 0;
    for (;;) {
        const ssize_t got = ::read(file.Fd(), buffer.data(), kChunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw std::runtime_error("cannot read " + path);
        if (got == 0)
            return sum;
        for (ssize_t k = 0; k < got; k += 64)
            sum += buffer[static_cast<std::size_t>(k)];
    }
}

void ReportReads(benchmark::State& state) {
    state.counters["preads"] = static_cast<double>(g_reads.Calls.load());
    state.counters["ring_pages_read"] = static_cast<double>(g_reads.RingPages.load());
    state.counters["bytes_read"] = bench::ByteCounter(static_cast<double>(g_reads.Bytes.load()));
}

bool Expect(benchmark::State& state, std::optional<LPARAM> result, const Survey& survey, std::int32_t runs) {
    if (result != kIndexDone || survey.RunCount() != runs || survey.PairCount() != runs) {
        state.SkipWithError("the survey did not find the sessions written");
        return false;
    }
    return true;
}

void SurveyFullRing(benchmark::State& state) {
    const CardFileBuilder card = FullCard();
    const std::string path = PrepareCard(state, "card-4g-wrapped", card, true);
    if (path.empty())
        return;
    Survey survey(path);

    // The first survey reads from the disk, as the dialog does when the card was just put in.
    DropFromPageCache(path);
    const auto coldStart = std::chrono::steady_clock::now();
    if (!Expect(state, survey.Run(), survey, kFullCardSessions))
        return;
    const std::chrono::duration<double, std::milli> cold = std::chrono::steady_clock::now() - coldStart;

    std::optional<LPARAM> result;
    for (auto _ : state)
        result = survey.Run();
    if (!Expect(state, result, survey, kFullCardSessions))
        return;

    g_reads.Reset(RingOffset(card.Header()));
    survey.Run();
    ReportReads(state);
    state.counters["cold_ms"] = cold.count();
    state.counters["ring_pages"] = card.Header().DatPages;
}

// The reference the table shows next to the survey of the empty ring.
void ReadEmptyRing(benchmark::State& state) {
    const CardFileBuilder card = EmptyRingCard();
    const std::string path = PrepareCard(state, "card-1g-empty", card, false);
    if (path.empty())
        return;
    const std::uint64_t ringOffset = RingOffset(card.Header());
    ReadRing(path, ringOffset); // into the page cache
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadRing(path, ringOffset));
    const auto ringBytes = static_cast<std::int64_t>(RgdPageOffset(card.Header().DatPages));
    state.SetBytesProcessed(state.iterations() * ringBytes);
}

// Each iteration also reads the ring once, untimed by the benchmark, so that the ratio compares the survey
// with reads made at the same moments: measured apart, the read alone drifts by a fifth from run to run.
void SurveyEmptyRing(benchmark::State& state) {
    const CardFileBuilder card = EmptyRingCard();
    const std::string path = PrepareCard(state, "card-1g-empty", card, false);
    if (path.empty())
        return;
    const std::uint64_t ringOffset = RingOffset(card.Header());
    Survey survey(path);
    ReadRing(path, ringOffset); // into the page cache
    bench::Stopwatch surveyWatch;
    bench::Stopwatch readWatch;
    std::optional<LPARAM> result;
    for (auto _ : state) {
        surveyWatch.Start();
        result = survey.Run();
        surveyWatch.Stop();
        state.PauseTiming();
        readWatch.Start();
        benchmark::DoNotOptimize(ReadRing(path, ringOffset));
        readWatch.Stop();
        state.ResumeTiming();
    }
    if (!Expect(state, result, survey, 0))
        return;
    const auto ringBytes = static_cast<std::int64_t>(RgdPageOffset(card.Header().DatPages));
    state.SetBytesProcessed(state.iterations() * ringBytes);
    state.counters["x_read"] = surveyWatch.Nanoseconds() / readWatch.Nanoseconds();

    g_reads.Reset(ringOffset);
    survey.Run();
    ReportReads(state);
}

} // namespace

BENCHMARK(SurveyFullRing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadEmptyRing)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(SurveyEmptyRing)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
