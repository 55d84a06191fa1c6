// Opening a long session: building the session object over the mapped pair (N = 1e8, 32 analog and 64
// digital channels, a 384 MB .ext), against reading that .ext once from the page cache, which is the least
// any build that looks at every .ext record can cost. Both read the .ext from the page cache only.

#include "bench/BenchData.h"

#include "platform/core/FileMapping.h"
#include "session/samples/SessionData.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

constexpr const char* kExtReadReference = "ext-read";
constexpr const char* kTwoViewsReference = "two-ext-views";

// The bytes the built levels must hold: levels 1000, 10000 and 100000 with one pair per channel slot per
// entry (8-byte pairs for the 32 analog slots, 2-byte pairs for the 64 digital ones).
double BuiltLevelBytes(std::int64_t sampleCount) {
    const std::int64_t entries = sampleCount / 1000 + sampleCount / 10000 + sampleCount / 100000;
    return static_cast<double>(entries * (kAnalogSlots * sizeof(CodePair) + kDigitalSlots * sizeof(BitPair)));
}

void ExtReadBaseline(benchmark::State& state) {
    const std::string gvPath = bench::PreparePair(state, bench::kSparse1e8);
    if (gvPath.empty())
        return;
    const std::string extPath = ExtPathOf(gvPath);
    // Read once before timing, so that every timed read finds the whole file in the page cache.
    bench::ReadWholeFile(extPath);
    const auto extSize = static_cast<std::int64_t>(std::filesystem::file_size(extPath));
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        benchmark::DoNotOptimize(bench::ReadWholeFile(extPath));
        watch.Stop();
    }
    state.SetBytesProcessed(state.iterations() * extSize);
    bench::RecordReferenceTime(kExtReadReference,
                               watch.Nanoseconds() / static_cast<double>(state.iterations()));
}

// For comparison, what reading the .ext through views costs: the analog and the digital block would each map
// the whole .ext, read in at once, and read it from end to end; here each view is only touched once per cache
// line. Where setting up a view's pages costs more than copying them, this is why the build copies the
// records in chunks instead.
void TwoExtViews(benchmark::State& state) {
    const std::string gvPath = bench::PreparePair(state, bench::kSparse1e8);
    if (gvPath.empty())
        return;
    const platform::FileMapping ext = platform::FileMapping::Open(ExtPathOf(gvPath));
    bench::ReadWholeFile(ExtPathOf(gvPath));
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        for (int block = 0; block < 2; ++block) {
            const platform::MappedView view = ext.Map(0, ext.FileSize(), true);
            if (!view) {
                state.SkipWithError("cannot map the .ext");
                break;
            }
            std::uint64_t sum = 0;
            for (std::uint64_t k = 0; k < view.Length(); k += 64)
                sum += view.Data()[k];
            benchmark::DoNotOptimize(sum);
        }
        watch.Stop();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(ext.FileSize()));
    bench::RecordReferenceTime(kTwoViewsReference,
                               watch.Nanoseconds() / static_cast<double>(state.iterations()));
    bench::ReportRatioToReference(state, "x_ext_read", kExtReadReference,
                                  watch.Nanoseconds() / static_cast<double>(state.iterations()));
}

void SessionBuild(benchmark::State& state) {
    const std::string gvPath = bench::PreparePair(state, bench::kSparse1e8);
    if (gvPath.empty())
        return;
    const platform::FileMapping gv = platform::FileMapping::Open(gvPath);
    const platform::FileMapping ext = platform::FileMapping::Open(ExtPathOf(gvPath));
    if (!gv || !ext) {
        state.SkipWithError("cannot open the session pair");
        return;
    }
    // The baseline's conditions: the .ext in the page cache before the first build.
    bench::ReadWholeFile(ExtPathOf(gvPath));

    bench::Stopwatch watch;
    std::int64_t heldBytes = 0;
    platform::ResetPeakMappedBytes();
    for (auto _ : state) {
        state.PauseTiming();
        const std::int64_t before = bench::AllocatedBytes();
        state.ResumeTiming();

        watch.Start();
        auto session = std::make_unique<CSessionData>(kGv3x, &gv, gv.FileSize(), &ext, ext.FileSize());
        watch.Stop();

        state.PauseTiming();
        const std::int64_t built = bench::AllocatedBytes();
        const bool open = session->IsOpen() && session->GetSampleCount() == bench::kSparse1e8.sampleCount;
        state.ResumeTiming();
        if (!open) {
            state.SkipWithError("the session object did not open the pair");
            break;
        }

        watch.Start();
        session.reset();
        watch.Stop();
        heldBytes = std::max(heldBytes, built - before);
    }

    const auto extSize = static_cast<std::int64_t>(ext.FileSize());
    const double nanosecondsPerBuild = watch.Nanoseconds() / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * extSize);
    bench::ReportRatioToReference(state, "x_ext_read", kExtReadReference, nanosecondsPerBuild);
    bench::ReportRatioToReference(state, "x_two_ext_views", kTwoViewsReference, nanosecondsPerBuild);
    // Address space: the most mapped at once while building, against what one session object may map (two
    // windows of the .gv and two views of the whole .ext).
    const double window = static_cast<double>(platform::CurrentMappingGeometry().WindowSize());
    state.counters["peak_mapped"] = bench::ByteCounter(static_cast<double>(platform::PeakMappedBytes()));
    state.counters["mapped_limit"] = bench::ByteCounter(2 * window + 2 * static_cast<double>(extSize));
    // The heap the built object holds (its levels, tables and texts), to compare with levels_size, the bytes
    // the levels must hold.
    state.counters["heap_held"] = bench::ByteCounter(static_cast<double>(heldBytes));
    state.counters["levels_size"] = bench::ByteCounter(BuiltLevelBytes(bench::kSparse1e8.sampleCount));
}

} // namespace

BENCHMARK(ExtReadBaseline)
    ->Name("Build/N=1e8/baseline_read_ext")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(TwoExtViews)
    ->Name("Build/N=1e8/two_ext_views_touched")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK(SessionBuild)
    ->Name("Build/N=1e8/CSessionData")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
