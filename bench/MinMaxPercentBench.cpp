// The extremes of an analog channel over the visible range (CSessionData::GetChannelMinMax, which answers
// from CAnalogChannelData::GetMinMaxPercent): for a range of fixed width the cost must not grow with the
// session's length, and over a whole long session it must stay small enough to redraw a coarse curve.
//
// Every width is measured on a short session (N = 1e6) and then on a long one (N = 1e8); the long one
// reports its ratio to the short one. A call sets the visible range and asks for the extremes, either always
// at the middle of the session or at each of eight starts spread across it in turn, as a user jumping
// through the recording would. The widths that read raw codes are measured twice: with their runs read
// through the view, which moves to every start ("view_runs"), and with the path the window chooses, which
// copies the few records of a start it has not just read.

#include "bench/BenchData.h"

#include "session/samples/SampleWindow.h"
#include "tests/support/MappedSessionPair.h"

#include <array>
#include <string>

namespace {

constexpr int kChannel = 7;

enum class Starts { Middle, Spread };

struct MinMaxCase {
    double width; // last - first of the visible range
    const char* path;
    Starts starts;
    SampleRunPath runPath = SampleRunPath::Chosen;
};

// The part of the name both session lengths share, which is also the key of the short session's time.
std::string CaseName(const MinMaxCase& minMax) {
    return "width=" + std::to_string(static_cast<long long>(minMax.width)) +
           (minMax.starts == Starts::Middle ? "/middle" : "/spread") +
           (minMax.runPath == SampleRunPath::View ? "/view_runs" : "");
}

void ChannelMinMax(benchmark::State& state, const bench::BenchPair& pair, const MinMaxCase& minMax) {
    const std::string gvPath = bench::PreparePair(state, pair);
    if (gvPath.empty())
        return;
    const ScopedSampleRunPath runPath(minMax.runPath);
    testsupport::MappedSessionPair mapped(gvPath);
    CSessionData& session = mapped.Session();
    if (!session.IsOpen()) {
        state.SkipWithError("the session object did not open the pair");
        return;
    }
    constexpr int kSpreadStarts = 8;
    std::array<double, kSpreadStarts> starts{};
    const double room = static_cast<double>(pair.sampleCount) - 1 - minMax.width;
    for (int k = 0; k < kSpreadStarts; ++k)
        starts[k] = minMax.starts == Starts::Middle ? room / 2 : room * (2 * k + 1) / (2 * kSpreadStarts);

    bench::Stopwatch watch;
    std::size_t next = 0;
    watch.Start();
    for (auto _ : state) {
        const double first = starts[next];
        next = (next + 1) % starts.size();
        session.SetViewRange(first, first + minMax.width);
        double min = 0;
        double max = 0;
        benchmark::DoNotOptimize(session.GetChannelMinMax(kChannel, &min, &max));
        benchmark::DoNotOptimize(min);
        benchmark::DoNotOptimize(max);
    }
    watch.Stop();

    state.SetLabel(minMax.path);
    state.SetItemsProcessed(state.iterations());
    const double nanosecondsPerCall = watch.Nanoseconds() / static_cast<double>(state.iterations());
    if (pair.sampleCount == bench::kSparse1e6.sampleCount)
        bench::RecordReferenceTime(CaseName(minMax), nanosecondsPerCall);
    else
        bench::ReportRatioToReference(state, "x_N=1e6", CaseName(minMax), nanosecondsPerCall);
}

void WholeSessionMinMax(benchmark::State& state, const bench::BenchPair& pair) {
    const std::string gvPath = bench::PreparePair(state, pair);
    if (gvPath.empty())
        return;
    testsupport::MappedSessionPair mapped(gvPath);
    CSessionData& session = mapped.Session();
    if (!session.IsOpen()) {
        state.SkipWithError("the session object did not open the pair");
        return;
    }
    for (auto _ : state) {
        session.SetViewRange(0, static_cast<double>(pair.sampleCount - 1));
        double min = 0;
        double max = 0;
        benchmark::DoNotOptimize(session.GetChannelMinMax(kChannel, &min, &max));
        benchmark::DoNotOptimize(min);
        benchmark::DoNotOptimize(max);
    }
    state.SetLabel("level 10000");
    state.SetItemsProcessed(state.iterations());
}

const bool kRegistered = [] {
    constexpr std::array kCases{
        MinMaxCase{50, "codes", Starts::Middle, SampleRunPath::View},
        MinMaxCase{50, "codes", Starts::Spread, SampleRunPath::View},
        MinMaxCase{50, "codes", Starts::Middle},
        MinMaxCase{50, "codes", Starts::Spread},
        MinMaxCase{500, "level 100", Starts::Middle},
        MinMaxCase{500, "level 100", Starts::Spread},
        MinMaxCase{50000, "level 10000", Starts::Middle},
        MinMaxCase{50000, "level 10000", Starts::Spread},
    };
    for (const MinMaxCase& minMax : kCases) {
        for (const bench::BenchPair* pair : {&bench::kSparse1e6, &bench::kSparse1e8}) {
            const std::string name =
                std::string("MinMax/N=") + (pair == &bench::kSparse1e6 ? "1e6/" : "1e8/") + CaseName(minMax);
            benchmark::RegisterBenchmark(name.c_str(), ChannelMinMax, *pair, minMax)
                ->Unit(benchmark::kNanosecond)
                ->UseRealTime();
        }
    }
    benchmark::RegisterBenchmark("MinMax/N=1e8/whole_session", WholeSessionMinMax, bench::kSparse1e8)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    return true;
}();

} // namespace
