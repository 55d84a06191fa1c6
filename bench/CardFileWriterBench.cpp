// The card format's file writer on a fresh 1 GiB card file, against writing the same number of zero bytes
// in 1 MiB chunks: the writer hands control back every 1,000 pages, and should stay within 1.5 times of the
// plain write (x_plain_write). Neither waits for the disk; the file is deleted before every run, outside the
// time, so that each run creates its file afresh.

#include "bench/PlainZeroWrite.h"
#include "fwcard/CardFileWriter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;
constexpr std::uint64_t kFileMegabytes = 1024;

// TAVIK_BENCH_DATA when set, else bench-data in the build folder: on the disk the other benchmarks use.
std::string FilePath(const char* name) {
    const char* folder = std::getenv("TAVIK_BENCH_DATA");
    const std::string path = folder && *folder ? folder : TAVIK_BENCH_DATA_DEFAULT;
    std::filesystem::create_directories(path);
    return path + "/" + name;
}

// The seconds of the plain write, per run, for the writer's ratio.
double g_plainWriteSeconds = 0;

void BM_PlainZeroWrite(benchmark::State& state) {
    g_plainWriteSeconds = bench::RunPlainZeroWrite(state, FilePath("plain-zero-write.bin"), kFileMegabytes);
}
BENCHMARK(BM_PlainZeroWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CardFileWriter(benchmark::State& state) {
    const std::string path = FilePath("data.rgd");
    // A card with far more room than the file: the file takes exactly the size asked for.
    const fwcard::CardFileWriter writer({kFileMegabytes, 64 * 1024 * kMegabyte, 100, 6});
    const std::atomic<bool> stop{false};
    std::uint64_t progressCalls = 0;
    double total = 0;
    for (auto _ : state) {
        bench::StartClean(path);
        const double seconds = bench::TimedSeconds([&] {
            if (writer.Write(path, stop, [&](std::uint64_t) { ++progressCalls; }) !=
                fwcard::CardFileOutcome::Completed)
                state.SkipWithError("the writer stopped");
        });
        state.SetIterationTime(seconds);
        total += seconds;
    }
    std::filesystem::remove(path);
    const double seconds = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * writer.FileBytes()));
    state.counters["progress_calls"] = static_cast<double>(progressCalls / state.iterations());
    if (g_plainWriteSeconds > 0)
        state.counters["x_plain_write"] = seconds / g_plainWriteSeconds;
}
BENCHMARK(BM_CardFileWriter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
