// Reading the samples of a session from start to end, as a pass over it reads them (calculated channels, the
// text export, the raw per-column form), on a session held in the page cache: 32 analog and 64 digital
// channels, N = 1e7 with every sample written (a 1.36 GB .gv) and N = 1e8 as a hole (a 13.6 GB .gv). A
// sliding view crosses either in several windows.
//
// The baseline brings the same bytes from the page cache with read() in 1 MiB chunks and touches every cache
// line of them (bench::ReadWholeFile over the .gv). Against it: one analog channel (ReadCodes), one digital
// channel (ReadBits) and every channel of each record (SampleWindow::ReadRun over whole records), each in
// runs of 4096 samples, both with runs read through the view as a pass read them before ("view_runs") and
// with the path the window chooses ("chosen_runs"); and one analog channel sample by sample
// (CSessionData::GetChannelCode), pass after pass over one open session. The single reads of one analog
// channel (CAnalogChannelData::GetCode and CSessionData::GetChannelCode) and of one digital channel
// (CDigitalChannelData::GetBit) are also timed on the first pass after the session is opened, the pass a
// calculated channel or an export makes: nothing of the file is mapped or read through the session yet. Each
// pass sums what it read and counts the samples, and both are checked against what was written, so no read
// can be dropped or answered wrongly unnoticed. Beside them, single reads at random: the value of every
// channel at samples spread over the session, as the values windows read them at the cursor.

#include "bench/BenchData.h"

#include "platform/core/FileMapping.h"
#include "session/file/SessionHeader.h"
#include "session/samples/AnalogChannelData.h"
#include "session/samples/DigitalChannelData.h"
#include "session/samples/SampleWindow.h"
#include "tests/support/MappedSessionPair.h"
#include "tests/support/SessionPairWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSlot = 17;
constexpr int kBit = 41;
constexpr std::int64_t kRunLength = 4096;

// What a pass read: the sum of the values and the number of samples they came from.
struct PassResult {
    std::int64_t sum = 0;
    std::int64_t samples = 0;
    bool operator==(const PassResult&) const = default;
};

enum class Reader { OneAnalogChannel, OneDigitalChannel, EveryChannel };

// The sum of a pass of the reader over the pair, from the codes and bits the pair writer wrote (a sparse
// pair's samples are a hole: every code and bit 0).
std::int64_t ExpectedSum(const bench::BenchPair& pair, Reader reader) {
    static std::mutex lock;
    static std::map<std::pair<const bench::BenchPair*, Reader>, std::int64_t> sums;
    const std::lock_guard guard(lock);
    const auto [at, added] = sums.try_emplace({&pair, reader}, 0);
    if (!added || pair.sparseSamples)
        return at->second;
    std::int64_t sum = 0;
    for (std::int64_t k = 0; k < pair.sampleCount; ++k) {
        switch (reader) {
        case Reader::OneAnalogChannel:
            sum += testsupport::DefaultCode(kSlot, k);
            break;
        case Reader::OneDigitalChannel:
            sum += testsupport::DefaultBit(kBit, k) ? 1 : 0;
            break;
        case Reader::EveryChannel: {
            std::uint32_t codes = 0;
            for (int slot = 0; slot < bench::kAnalogCount; ++slot)
                codes += static_cast<std::uint32_t>(testsupport::DefaultCode(slot, k));
            sum += static_cast<std::int32_t>(codes);
            for (int bit = 0; bit < bench::kDigitalCount; ++bit)
                sum += testsupport::DefaultBit(bit, k) ? 1 : 0;
            break;
        }
        }
    }
    at->second = sum;
    return sum;
}

std::string ReferenceKey(const bench::BenchPair& pair) {
    return std::string("read-loop/") + pair.name;
}

// Runs one pass per iteration after one untimed pass (which also brings a hole's pages into the page cache),
// and answers the time per sample; the benchmark is skipped when a pass read anything but expected.
template <typename Pass>
double TimePasses(benchmark::State& state, const bench::BenchPair& pair, const PassResult& expected,
                  Pass pass) {
    if (pass() != expected) {
        state.SkipWithError("the samples read are not the samples written");
        return 0;
    }
    bench::Stopwatch watch;
    PassResult result;
    for (auto _ : state) {
        watch.Start();
        result = pass();
        benchmark::DoNotOptimize(result);
        watch.Stop();
    }
    if (result != expected)
        state.SkipWithError("the samples read are not the samples written");
    state.SetItemsProcessed(state.iterations() * pair.sampleCount);
    state.counters["time_per_sample"] =
        benchmark::Counter(static_cast<double>(pair.sampleCount),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    return watch.Nanoseconds() / static_cast<double>(state.iterations() * pair.sampleCount);
}

void ReportAgainstBaseline(benchmark::State& state, const bench::BenchPair& pair, double perSample) {
    bench::ReportRatioToReference(state, "x_read_loop", ReferenceKey(pair), perSample);
    state.counters["peak_mapped"] = bench::ByteCounter(static_cast<double>(platform::PeakMappedBytes()));
}

// The baseline: the bytes of the whole .gv through read(), which every reader must bring from the same pages.
void ReadLoop(benchmark::State& state, const bench::BenchPair& pair) {
    const std::string gvPath = bench::PreparePair(state, pair);
    if (gvPath.empty())
        return;
    bench::ReadWholeFile(gvPath);
    const double perSample = TimePasses(state, pair, {0, pair.sampleCount}, [&] {
        benchmark::DoNotOptimize(bench::ReadWholeFile(gvPath));
        return PassResult{0, pair.sampleCount};
    });
    bench::RecordReferenceTime(ReferenceKey(pair), perSample);
}

// Calls read(first, count) for the session in runs of kRunLength.
template <typename Read>
void InRuns(std::int64_t sampleCount, Read read) {
    for (std::int64_t start = 0; start < sampleCount; start += kRunLength)
        read(start, std::min(kRunLength, sampleCount - start));
}

// The codes of every analog channel, added with the wrap of 32-bit arithmetic as a plain loop over them adds
// them fastest, and the set bits of every digital channel of one record.
std::int64_t SumOfRecord(const std::uint8_t* bytes) {
    std::array<std::uint32_t, bench::kAnalogCount> codes;
    std::memcpy(codes.data(), bytes, sizeof codes);
    std::uint32_t sum = 0;
    for (const std::uint32_t code : codes)
        sum += code;
    std::uint64_t bits = 0;
    static_assert(bench::kDigitalCount == 64);
    std::memcpy(&bits, bytes + sizeof codes, sizeof bits);
    return static_cast<std::int32_t>(sum) + std::popcount(bits);
}

void RunReader(benchmark::State& state, const bench::BenchPair& pair, Reader reader, SampleRunPath path) {
    const std::string gvPath = bench::PreparePair(state, pair);
    if (gvPath.empty())
        return;
    const ScopedSampleRunPath scopedPath(path);
    const platform::FileMapping gv = platform::FileMapping::Open(gvPath);
    const platform::FileMapping ext = platform::FileMapping::Open(ExtPathOf(gvPath));
    const CSessionHeader header(kGv3x, &gv, gv.FileSize());
    const CAnalogChannelData analog(&header, &gv, gv.FileSize(), &ext, ext.FileSize());
    const CDigitalChannelData digital(&header, &gv, gv.FileSize(), &ext, ext.FileSize());
    SampleWindow window;
    window.Attach(&gv, gv.FileSize());
    const SampleRecords records = SampleRecords::Of(header);
    const PassResult expected{ExpectedSum(pair, reader), pair.sampleCount};
    platform::ResetPeakMappedBytes();

    std::array<std::int32_t, kRunLength> codes{};
    std::array<std::uint8_t, kRunLength> bits{};
    const double perSample = TimePasses(state, pair, expected, [&] {
        PassResult result;
        InRuns(pair.sampleCount, [&](std::int64_t start, std::int64_t run) {
            switch (reader) {
            case Reader::OneAnalogChannel:
                analog.ReadCodes(kSlot, start, run, codes.data());
                for (std::int64_t k = 0; k < run; ++k)
                    result.sum += codes[k];
                break;
            case Reader::OneDigitalChannel:
                digital.ReadBits(kBit, start, run, bits.data());
                for (std::int64_t k = 0; k < run; ++k)
                    result.sum += bits[k];
                break;
            case Reader::EveryChannel:
                window.ReadRun(
                    records, start, start + run, 0, static_cast<std::uint32_t>(records.recordSize),
                    [&](std::int64_t, const std::uint8_t* bytes) { result.sum += SumOfRecord(bytes); });
                break;
            }
            result.samples += run;
        });
        return result;
    });
    ReportAgainstBaseline(state, pair, perSample);
}

void PerSample(benchmark::State& state, const bench::BenchPair& pair,
               const platform::MappingGeometry& geometry) {
    const std::string gvPath = bench::PreparePair(state, pair);
    if (gvPath.empty())
        return;
    const platform::ScopedMappingGeometry scopedGeometry(geometry);
    testsupport::MappedSessionPair mapped(gvPath);
    const CSessionData& session = mapped.Session();
    const PassResult expected{ExpectedSum(pair, Reader::OneAnalogChannel), pair.sampleCount};
    platform::ResetPeakMappedBytes();
    const double perSample = TimePasses(state, pair, expected, [&] {
        PassResult result;
        for (std::int64_t k = 0; k < pair.sampleCount; ++k)
            result.sum += session.GetChannelCode(kSlot, static_cast<double>(k));
        result.samples = pair.sampleCount;
        return result;
    });
    ReportAgainstBaseline(state, pair, perSample);
}

enum class SingleRead { SessionChannelCode, AnalogCode, DigitalBit };

// One pass of single reads per iteration, each on a session opened for it: the open is not timed, and the
// untimed pass before the first only brings the pages into the page cache.
void FirstPassAfterOpen(benchmark::State& state, const bench::BenchPair& pair, SingleRead read,
                        const platform::MappingGeometry& geometry) {
    const std::string gvPath = bench::PreparePair(state, pair);
    if (gvPath.empty())
        return;
    const platform::ScopedMappingGeometry scopedGeometry(geometry);
    const Reader reader =
        read == SingleRead::DigitalBit ? Reader::OneDigitalChannel : Reader::OneAnalogChannel;
    const PassResult expected{ExpectedSum(pair, reader), pair.sampleCount};
    const auto openAndPass = [&] {
        testsupport::MappedSessionPair mapped(gvPath);
        const platform::FileMapping& gv = mapped.GvMapping();
        const platform::FileMapping& ext = mapped.ExtMapping();
        const CSessionData& session = mapped.Session();
        const CSessionHeader header(kGv3x, &gv, gv.FileSize());
        const CAnalogChannelData analog(&header, &gv, gv.FileSize(), &ext, ext.FileSize());
        const CDigitalChannelData digital(&header, &gv, gv.FileSize(), &ext, ext.FileSize());
        platform::ResetPeakMappedBytes();
        bench::Stopwatch watch;
        watch.Start();
        PassResult result;
        for (std::int64_t k = 0; k < pair.sampleCount; ++k) {
            switch (read) {
            case SingleRead::SessionChannelCode:
                result.sum += session.GetChannelCode(kSlot, static_cast<double>(k));
                break;
            case SingleRead::AnalogCode:
                result.sum += analog.GetCode(kSlot, k);
                break;
            case SingleRead::DigitalBit:
                result.sum += digital.GetBit(kBit, k);
                break;
            }
        }
        result.samples = pair.sampleCount;
        watch.Stop();
        return std::pair{result, watch.Nanoseconds()};
    };
    if (openAndPass().first != expected) {
        state.SkipWithError("the samples read are not the samples written");
        return;
    }
    double nanoseconds = 0;
    for (auto _ : state) {
        const auto [result, passNanoseconds] = openAndPass();
        if (result != expected) {
            state.SkipWithError("the samples read are not the samples written");
            return;
        }
        state.SetIterationTime(passNanoseconds * 1e-9);
        nanoseconds += passNanoseconds;
    }
    state.SetItemsProcessed(state.iterations() * pair.sampleCount);
    ReportAgainstBaseline(state, pair,
                          nanoseconds / static_cast<double>(state.iterations() * pair.sampleCount));
}

// The values of every channel at samples spread at random over the session, as the values windows read them
// at the cursor: one position after another, each a single read of every channel at one sample. The time is
// per position.
void ValuesAtRandomSamples(benchmark::State& state, const bench::BenchPair& pair) {
    const std::string gvPath = bench::PreparePair(state, pair);
    if (gvPath.empty())
        return;
    testsupport::MappedSessionPair mapped(gvPath);
    const CSessionData& session = mapped.Session();
    constexpr int kPositions = 1000;
    std::vector<double> positions;
    std::uint64_t state64 = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < kPositions; ++i) {
        state64 = state64 * 6364136223846793005u + 1442695040888963407u;
        positions.push_back(
            static_cast<double>((state64 >> 11) % static_cast<std::uint64_t>(pair.sampleCount)));
    }
    const auto readAll = [&] {
        std::int64_t sum = 0;
        for (const double x : positions) {
            for (int number = 0; number < bench::kAnalogCount; ++number)
                sum += session.GetChannelCode(number, x);
            for (int bit = 0; bit < bench::kDigitalCount; ++bit)
                sum += session.GetChannelCode(kFirstDigitalChannel + bit, x);
        }
        return sum;
    };
    const std::int64_t expected = readAll();
    for (auto _ : state)
        if (readAll() != expected)
            state.SkipWithError("the samples read differ from one pass to the next");
    state.SetItemsProcessed(state.iterations() * kPositions);
    state.counters["time_per_position"] = benchmark::Counter(
        kPositions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const platform::MappingGeometry kDefaultWindow{};
const platform::MappingGeometry kWholeFileWindow{65536, 25000};

const bool kRegistered = [] {
    struct RunCase {
        const char* name;
        Reader reader;
    };
    constexpr std::array kRunCases{
        RunCase{"CAnalogChannelData::ReadCodes", Reader::OneAnalogChannel},
        RunCase{"CDigitalChannelData::ReadBits", Reader::OneDigitalChannel},
        RunCase{"SampleWindow::ReadRun_every_channel", Reader::EveryChannel},
    };
    struct FirstPassCase {
        const char* name;
        SingleRead read;
        const platform::MappingGeometry* geometry;
    };
    const std::array kFirstPassCases{
        FirstPassCase{"CSessionData::GetChannelCode", SingleRead::SessionChannelCode, &kDefaultWindow},
        FirstPassCase{"CAnalogChannelData::GetCode", SingleRead::AnalogCode, &kDefaultWindow},
        FirstPassCase{"CDigitalChannelData::GetBit", SingleRead::DigitalBit, &kDefaultWindow},
        // A window that maps the whole .gv at once, its pages touched for the first time by the pass.
        FirstPassCase{"CSessionData::GetChannelCode/one_window_over_the_file", SingleRead::SessionChannelCode,
                      &kWholeFileWindow},
    };
    for (const bench::BenchPair* pair : {&bench::kWritten1e7, &bench::kSparse1e8}) {
        const std::string prefix = std::string("SampleRead/") + pair->name + "/";
        // A pass over the long session takes seconds: one per repetition is enough.
        const auto configure = [&](benchmark::internal::Benchmark* benchmark) {
            benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
            if (pair->sampleCount > bench::kWritten1e7.sampleCount)
                benchmark->Iterations(1);
        };
        configure(benchmark::RegisterBenchmark((prefix + "baseline_read_loop").c_str(), ReadLoop, *pair));
        for (const RunCase& run : kRunCases)
            for (const auto& [path, pathName] : {std::pair{SampleRunPath::View, "/view_runs"},
                                                 std::pair{SampleRunPath::Chosen, "/chosen_runs"}})
                configure(
                    benchmark::RegisterBenchmark((prefix + run.name + "_runs_of_4096" + pathName).c_str(),
                                                 RunReader, *pair, run.reader, path));
        configure(benchmark::RegisterBenchmark((prefix + "CSessionData::GetChannelCode").c_str(), PerSample,
                                               *pair, kDefaultWindow));
        // With one window larger than the .gv, whose pages the untimed pass has touched: what single reads
        // cost besides mapping each window and touching its pages for the first time.
        if (pair == &bench::kWritten1e7)
            configure(benchmark::RegisterBenchmark(
                (prefix + "CSessionData::GetChannelCode/one_window_over_the_file").c_str(), PerSample, *pair,
                kWholeFileWindow));
        if (pair != &bench::kWritten1e7)
            continue;
        configure(benchmark::RegisterBenchmark(
            (prefix + "CSessionData::GetChannelCode/every_channel_at_random_samples").c_str(),
            ValuesAtRandomSamples, *pair));
        for (const FirstPassCase& first : kFirstPassCases)
            benchmark::RegisterBenchmark((prefix + first.name + "/first_pass_after_open").c_str(),
                                         FirstPassAfterOpen, *pair, first.read, *first.geometry)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
    }
    return true;
}();

} // namespace
