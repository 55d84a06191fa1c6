// The card format's writer creating a fresh 1 GiB data.rgd, against writing the same number of zero bytes
// in 1 MiB chunks: the writer should stay within 1.5 times of the plain write (x_plain_write). Neither waits
// for the disk; the file is deleted before every run, outside the time, so that each run creates its file
// afresh. The worker runs on the benchmark's thread, so its messages to the stand-in dialog are direct calls.

#include "bench/BenchData.h"
#include "bench/PlainZeroWrite.h"
#include "card/CardFileSizes.h"
#include "card/CreateDataFile.h"
#include "card/format/RgdPages.h"
#include "tests/support/ResultReceiver.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kFileMegabytes = 1024;

std::string FilePath(const char* name) {
    const std::string folder = bench::DataFolder();
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

// The seconds of the plain write, per run, for the writer's ratio.
double g_plainWriteSeconds = 0;

void BM_PlainZeroWrite(benchmark::State& state) {
    g_plainWriteSeconds = bench::RunPlainZeroWrite(state, FilePath("plain-zero-write.bin"), kFileMegabytes);
}
BENCHMARK(BM_PlainZeroWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CreateDataFile(benchmark::State& state) {
    const std::string path = FilePath("data.rgd");
    const CardFileLayout layout{kFileMegabytes, false, 0, SessionTableSize::Sessions100, false, 0};
    double total = 0;
    for (auto _ : state) {
        bench::StartClean(path);
        testsupport::ResultReceiver<UM_FORMAT_DONE> dialog;
        const double seconds = bench::TimedSeconds([&] {
            CreateDataFileThread(std::make_unique<CreateDataFileJob>(CreateDataFileJob{
                &dialog, path, kFileMegabytes * kCardMegabyte, 0, SessionTableBytes(layout.Sessions), 0,
                DataRingPages(layout) * kRgdPageSize}));
        });
        if (dialog.Result != kFormatDone)
            state.SkipWithError("the writer did not finish the file");
        state.SetIterationTime(seconds);
        total += seconds;
    }
    std::filesystem::remove(path);
    const double seconds = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileMegabytes * kCardMegabyte));
    if (g_plainWriteSeconds > 0)
        state.counters["x_plain_write"] = seconds / g_plainWriteSeconds;
}
BENCHMARK(BM_CreateDataFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
