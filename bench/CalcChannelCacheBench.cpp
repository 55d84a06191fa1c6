// The cache of a calculated channel over a whole session of 10^7 written samples, on one thread:
//  - Build: CCalcChannel::BuildCache for every type, against two floors measured first in the same run:
//    reading the samples the type reads with CSessionData::GetChannelCode in a plain loop (for its number of
//    input channels), and reading the whole .gv with read() in 1 MiB chunks (x_read: the records the
//    channels' codes lie in, brought from the page cache); the running mean and RMS with windows of 20 and
//    20,000 samples, which must cost alike.
//  - Draw: CCalcChannel::Draw from a built cache into a 1920 x 1000 image through CPainterDC, for views of
//    10^3, 10^5 and 10^7 samples.

#include "bench/BenchData.h"

#include "platform/ui/PainterDC.h"
#include "session/calc/CalcChannel.h"
#include "session/samples/SessionData.h"
#include "tests/support/MappedSessionPair.h"

#include <QImage>

#include <array>
#include <memory>
#include <string>

namespace {

constexpr int kPlotWidth = 1920;
constexpr int kPlotHeight = 1000;

// The written session, mapped once for the whole run.
CSessionData* WrittenSession(benchmark::State& state) {
    static std::unique_ptr<testsupport::MappedSessionPair> pair;
    if (!pair) {
        const std::string path = bench::PreparePair(state, bench::kWritten1e7);
        if (path.empty())
            return nullptr;
        pair = std::make_unique<testsupport::MappedSessionPair>(path);
    }
    return &pair->Session();
}

std::string FloorKey(int inputs) {
    return "GetChannelCode/inputs=" + std::to_string(inputs);
}

constexpr const char* kReadFloorKey = "read()";

struct BuildCase {
    const char* name;
    CalcChannelType type;
    int inputs;      // channels the formula reads per sample
    int windowSize;  // samples in the window of the running mean and RMS; 0 for the other types
    const char* key; // under which the case is kept for a later one to compare with, or none
    const char* comparedWith = nullptr;
};

constexpr std::array kBuildCases{
    BuildCase{"copy", kCalcCopy, 1, 0, nullptr},
    BuildCase{"mean/n=20", kCalcMean, 1, 20, "mean/n=20"},
    BuildCase{"mean/n=20000", kCalcMean, 1, 20000, nullptr, "mean/n=20"},
    BuildCase{"rms/n=20", kCalcRms, 1, 20, "rms/n=20"},
    BuildCase{"rms/n=20000", kCalcRms, 1, 20000, nullptr, "rms/n=20"},
    BuildCase{"low_pass", kCalcLowPass, 1, 0, nullptr},
    BuildCase{"arithmetic", kCalcArithmetic, 1, 0, nullptr},
    BuildCase{"sum_of_two", kCalcAdd2, 2, 0, nullptr},
    BuildCase{"sum_of_three", kCalcAdd3, 3, 0, nullptr},
    BuildCase{"product_of_two", kCalcMul2, 2, 0, nullptr},
    BuildCase{"product_of_three", kCalcMul3, 3, 0, nullptr},
    BuildCase{"geometric_mean", kCalcGMean, 2, 0, nullptr},
    BuildCase{"integral", kCalcIntegral, 1, 0, nullptr},
    BuildCase{"active_power", kCalcActivePower, 2, 0, nullptr},
    BuildCase{"reactive_power", kCalcReactivePower, 2, 0, nullptr},
};

// A channel of the type over analog channels 0, 1 and 2 of the session, from the default definition.
void Define(CCalcChannel& channel, const CSessionData& session, const BuildCase& c) {
    CalcChannelRecord record{};
    GetDefaultCalcChannelRecord(&session, &record);
    channel.SetRecord(&record);
    channel.SetSession(&session);
    channel.SetType(c.type);
    const int period = static_cast<int>(c.windowSize * session.GetSamplePeriod());
    channel.SetMeanPeriod(period);
    channel.SetRmsPeriod(period);
    channel.SetAdd2Operand2(1);
    channel.SetAdd3Operand2(1);
    channel.SetAdd3Operand3(2);
    channel.SetMul2Operand2(1);
    channel.SetMul3Operand2(1);
    channel.SetMul3Operand3(2);
    channel.SetGMeanOperand2(1);
    channel.SetAPowerVoltageChannel(0);
    channel.SetAPowerCurrentChannel(1);
    channel.SetRPowerVoltageChannel(0);
    channel.SetRPowerCurrentChannel(1);
}

void ReadInputsWithGetChannelCode(benchmark::State& state, int inputs) {
    CSessionData* session = WrittenSession(state);
    if (!session)
        return;
    const std::int64_t count = session->GetSampleCount();
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        std::int64_t sum = 0;
        for (std::int64_t i = 0; i < count; ++i)
            for (int channel = 0; channel < inputs; ++channel)
                sum += session->GetChannelCode(channel, static_cast<double>(i));
        benchmark::DoNotOptimize(sum);
        watch.Stop();
    }
    const double perRun = watch.Nanoseconds() / static_cast<double>(state.iterations());
    bench::RecordReferenceTime(FloorKey(inputs), perRun);
    state.SetItemsProcessed(state.iterations() * count);
}

void ReadWholeGv(benchmark::State& state) {
    const std::string path = bench::PreparePair(state, bench::kWritten1e7);
    if (path.empty())
        return;
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        benchmark::DoNotOptimize(bench::ReadWholeFile(path));
        watch.Stop();
    }
    bench::RecordReferenceTime(kReadFloorKey, watch.Nanoseconds() / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * bench::kWritten1e7.sampleCount);
}

void BuildWholeSession(benchmark::State& state, const BuildCase& c) {
    CSessionData* session = WrittenSession(state);
    if (!session)
        return;
    session->SetViewRange(0, static_cast<double>(session->GetSampleCount() - 1));
    CCalcChannel channel;
    Define(channel, *session, c);
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        const BOOL built = channel.BuildCache();
        watch.Stop();
        if (!built) {
            state.SkipWithError("the cache could not be built");
            return;
        }
    }
    const double perRun = watch.Nanoseconds() / static_cast<double>(state.iterations());
    bench::ReportRatioToReference(state, "x_GetChannelCode", FloorKey(c.inputs), perRun);
    bench::ReportRatioToReference(state, "x_read", kReadFloorKey, perRun);
    if (c.key)
        bench::RecordReferenceTime(c.key, perRun);
    if (c.comparedWith)
        bench::ReportRatioToReference(state, std::string("x_") + c.comparedWith, c.comparedWith, perRun);
    state.SetItemsProcessed(state.iterations() * session->GetSampleCount());
}

void DrawFromCache(benchmark::State& state, double samplesShown) {
    CSessionData* session = WrittenSession(state);
    if (!session)
        return;
    session->SetViewRange(0, samplesShown - 1);
    CCalcChannel channel;
    Define(channel, *session, kBuildCases[1]);
    if (!channel.BuildCache()) {
        state.SkipWithError("the cache could not be built");
        return;
    }
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        CPainterDC dc(image);
        channel.Draw(&dc, 0, 0, kPlotWidth, kPlotHeight, 0, samplesShown - 1, TRUE, FALSE, FALSE, TRUE, TRUE);
    }
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("CalcCache/N=1e7/floor/read()", ReadWholeGv)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const int inputs : {1, 2, 3})
        benchmark::RegisterBenchmark(("CalcCache/N=1e7/floor/" + FloorKey(inputs)).c_str(),
                                     ReadInputsWithGetChannelCode, inputs)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    for (const BuildCase& c : kBuildCases)
        benchmark::RegisterBenchmark((std::string("CalcCache/N=1e7/build/") + c.name).c_str(),
                                     BuildWholeSession, c)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    for (const auto& [name, samples] : {std::pair{"1e3", 1e3}, std::pair{"1e5", 1e5}, std::pair{"1e7", 1e7}})
        benchmark::RegisterBenchmark(
            (std::string("CalcCache/draw/1920x1000/CPainterDC/view=") + name).c_str(), DrawFromCache, samples)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace
