// Reading the codes of one analog channel from start to end of a session held in the page cache (N = 1e7,
// 32 analog and 64 digital channels: a 1.36 GB .gv of 136-byte records, which the sliding view crosses in
// several windows): a plain loop over one mapping of the whole file, then the run reader and the per-sample
// reader of the session. Each pass sums the codes it read and checks the sum against the codes written, so
// no read can be dropped or answered wrongly unnoticed.

#include "bench/BenchData.h"

#include "platform/core/FileMapping.h"
#include "session/AnalogChannelData.h"
#include "session/SessionHeader.h"
#include "tests/support/MappedSessionPair.h"
#include "tests/support/SessionPairWriter.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kSlot = 17;
constexpr std::int64_t kRunLength = 4096;
constexpr const char* kPlainReference = "codes-plain-mapping";
constexpr const char* kFreshReference = "codes-fresh-mapping";

const bench::BenchPair& kPair = bench::kWritten1e7;

std::int64_t ExpectedSum() {
    static const std::int64_t sum = [] {
        std::int64_t total = 0;
        for (std::int64_t k = 0; k < kPair.sampleCount; ++k)
            total += testsupport::DefaultCode(kSlot, k);
        return total;
    }();
    return sum;
}

// Runs one pass per iteration; pass returns the sum of the codes it read.
template <typename Pass>
double TimePasses(benchmark::State& state, Pass pass) {
    // One pass before timing, so that the first timed pass pays no more than the others.
    if (pass() != ExpectedSum()) {
        state.SkipWithError("the codes read are not the codes written");
        return 0;
    }
    platform::ResetPeakMappedBytes();
    bench::Stopwatch watch;
    std::int64_t sum = 0;
    for (auto _ : state) {
        watch.Start();
        sum = pass();
        benchmark::DoNotOptimize(sum);
        watch.Stop();
    }
    if (sum != ExpectedSum())
        state.SkipWithError("the codes read are not the codes written");
    state.SetItemsProcessed(state.iterations() * kPair.sampleCount);
    state.counters["time_per_sample"] =
        benchmark::Counter(static_cast<double>(kPair.sampleCount),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    return watch.Nanoseconds() / static_cast<double>(state.iterations() * kPair.sampleCount);
}

// What one session object may map (two windows of the .gv and two views of the whole .ext), against the
// most this reader mapped at once while reading.
void ReportMapped(benchmark::State& state, std::uint64_t extSize) {
    const double window = static_cast<double>(platform::CurrentMappingGeometry().WindowSize());
    state.counters["peak_mapped"] = bench::ByteCounter(static_cast<double>(platform::PeakMappedBytes()));
    state.counters["mapped_limit"] = bench::ByteCounter(2 * window + 2 * static_cast<double>(extSize));
}

// The codes of the channel read straight from a mapping of the whole .gv.
std::int64_t SumCodesOfMappedFile(const platform::MappedView& file) {
    const std::uint8_t* first = file.Data() + GvHeaderSize(kGv3x) + 4 * kSlot;
    const std::int64_t recordSize = SampleRecordSize(bench::kAnalogCount, bench::kDigitalCount);
    std::int64_t sum = 0;
    for (std::int64_t k = 0; k < kPair.sampleCount; ++k)
        sum += LoadInt32(first + k * recordSize);
    return sum;
}

// The baseline the readers are judged against: one mapping, made before timing, read by a plain loop.
void CodesPlainMapping(benchmark::State& state) {
    const std::string gvPath = bench::PreparePair(state, kPair);
    if (gvPath.empty())
        return;
    const platform::FileMapping gv = platform::FileMapping::Open(gvPath);
    const platform::MappedView file = gv.Map(0, gv.FileSize());
    if (!file) {
        state.SkipWithError("cannot map the .gv");
        return;
    }
    const double perSample = TimePasses(state, [&] { return SumCodesOfMappedFile(file); });
    bench::RecordReferenceTime(kPlainReference, perSample);
}

// The same loop over a mapping made afresh for every pass: what touching freshly mapped pages costs on this
// machine, which a sliding view pays for every window it maps, as each pass starts again at sample 0.
void CodesFreshMapping(benchmark::State& state) {
    const std::string gvPath = bench::PreparePair(state, kPair);
    if (gvPath.empty())
        return;
    const platform::FileMapping gv = platform::FileMapping::Open(gvPath);
    const double perSample = TimePasses(state, [&] {
        const platform::MappedView file = gv.Map(0, gv.FileSize());
        return file ? SumCodesOfMappedFile(file) : 0;
    });
    bench::RecordReferenceTime(kFreshReference, perSample);
    bench::ReportRatioToReference(state, "x_plain_mapping", kPlainReference, perSample);
}

// The readers run with the default geometry, where a pass crosses five windows and maps each afresh, and
// with one window larger than the .gv, mapped once before timing: the gap between the two is what moving the
// window costs, the gap from the second to the plain loop is what the reader's own code costs.
const platform::MappingGeometry kDefaultWindow{};
const platform::MappingGeometry kWholeFileWindow{65536, 25000};

void CodesRunReader(benchmark::State& state, const platform::MappingGeometry& geometry) {
    const std::string gvPath = bench::PreparePair(state, kPair);
    if (gvPath.empty())
        return;
    const platform::ScopedMappingGeometry scopedGeometry(geometry);
    const platform::FileMapping gv = platform::FileMapping::Open(gvPath);
    const platform::FileMapping ext = platform::FileMapping::Open(ExtPathOf(gvPath));
    const CSessionHeader header(kGv3x, &gv, gv.FileSize());
    const CAnalogChannelData analog(&header, &gv, gv.FileSize(), &ext, ext.FileSize());
    std::array<std::int32_t, kRunLength> codes{};
    const double perSample = TimePasses(state, [&] {
        std::int64_t sum = 0;
        for (std::int64_t start = 0; start < kPair.sampleCount; start += kRunLength) {
            const std::int64_t run = std::min(kRunLength, kPair.sampleCount - start);
            analog.ReadCodes(kSlot, start, run, codes.data());
            for (std::int64_t k = 0; k < run; ++k)
                sum += codes[k];
        }
        return sum;
    });
    bench::ReportRatioToReference(state, "x_plain_mapping", kPlainReference, perSample);
    bench::ReportRatioToReference(state, "x_fresh_mapping", kFreshReference, perSample);
    ReportMapped(state, ext.FileSize());
}

void CodesPerSample(benchmark::State& state, const platform::MappingGeometry& geometry) {
    const std::string gvPath = bench::PreparePair(state, kPair);
    if (gvPath.empty())
        return;
    const platform::ScopedMappingGeometry scopedGeometry(geometry);
    testsupport::MappedSessionPair mapped(gvPath);
    const CSessionData& session = mapped.Session();
    const double perSample = TimePasses(state, [&] {
        std::int64_t sum = 0;
        for (std::int64_t k = 0; k < kPair.sampleCount; ++k)
            sum += session.GetChannelCode(kSlot, static_cast<double>(k));
        return sum;
    });
    bench::ReportRatioToReference(state, "x_plain_mapping", kPlainReference, perSample);
    bench::ReportRatioToReference(state, "x_fresh_mapping", kFreshReference, perSample);
    ReportMapped(state, mapped.ExtMapping().FileSize());
}

} // namespace

BENCHMARK(CodesPlainMapping)
    ->Name("ReadCodes/N=1e7/baseline_plain_mapping")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(CodesFreshMapping)
    ->Name("ReadCodes/N=1e7/plain_loop_fresh_mapping_per_pass")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(CodesRunReader, default_window, kDefaultWindow)
    ->Name("ReadCodes/N=1e7/CAnalogChannelData::ReadCodes_runs_of_4096")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(CodesPerSample, default_window, kDefaultWindow)
    ->Name("ReadCodes/N=1e7/CSessionData::GetChannelCode")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(CodesRunReader, whole_file_window, kWholeFileWindow)
    ->Name("ReadCodes/N=1e7/CAnalogChannelData::ReadCodes_runs_of_4096/one_window_over_the_file")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(CodesPerSample, whole_file_window, kWholeFileWindow)
    ->Name("ReadCodes/N=1e7/CSessionData::GetChannelCode/one_window_over_the_file")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
