// The card format's file writer on a fresh 1 GiB card file, against writing the same number of zero bytes
// in 1 MiB chunks: the writer hands control back every 1,000 pages, and should stay within 1.5 times of the
// plain write (x_plain_write). Neither waits for the disk; the file is deleted before every run, outside the
// time, so that each run creates its file afresh.

#include "fwcard/CardFileWriter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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

// Deletes the file of the last run and lets the disk take every dirty page first, so that no run pays for
// the write-back of what came before it.
void StartClean(const std::string& path) {
    std::filesystem::remove(path);
    ::sync();
}

// The seconds of the plain write, per run, for the writer's ratio.
double g_plainWriteSeconds = 0;

template <typename Write>
double TimedSeconds(Write&& write) {
    const auto started = std::chrono::steady_clock::now();
    write();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void BM_PlainZeroWrite(benchmark::State& state) {
    const std::string path = FilePath("plain-zero-write.bin");
    const std::vector<char> zeros(kMegabyte);
    double total = 0;
    for (auto _ : state) {
        StartClean(path);
        const double seconds = TimedSeconds([&] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            bool written = fd >= 0;
            for (std::uint64_t i = 0; written && i < kFileMegabytes; ++i)
                written = ::write(fd, zeros.data(), zeros.size()) == static_cast<ssize_t>(zeros.size());
            written = ::close(fd) == 0 && written;
            if (!written)
                state.SkipWithError("the plain write failed");
        });
        state.SetIterationTime(seconds);
        total += seconds;
    }
    std::filesystem::remove(path);
    g_plainWriteSeconds = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileMegabytes * kMegabyte));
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
        StartClean(path);
        const double seconds = TimedSeconds([&] {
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
