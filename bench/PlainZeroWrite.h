#pragma once

// The yardstick of the benchmarks that create a large file: writing the same number of zero bytes in 1 MiB
// chunks, with nothing waiting for the disk, and the per-run helpers both sides time themselves with.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

// Deletes the file of the last run and lets the disk take every dirty page first, so that no run pays for
// the write-back of what came before it.
inline void StartClean(const std::string& path) {
    std::filesystem::remove(path);
    ::sync();
}

template <typename Write>
double TimedSeconds(Write&& write) {
    const auto started = std::chrono::steady_clock::now();
    write();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// Runs the plain write of megabytes MiB of zeros into path for every iteration of state and answers its
// seconds per run; the file is gone afterwards.
inline double RunPlainZeroWrite(benchmark::State& state, const std::string& path, std::uint64_t megabytes) {
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    const std::vector<char> zeros(kChunk);
    double total = 0;
    for (auto _ : state) {
        StartClean(path);
        const double seconds = TimedSeconds([&] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            bool written = fd >= 0;
            for (std::uint64_t i = 0; written && i < megabytes; ++i)
                written = ::write(fd, zeros.data(), zeros.size()) == static_cast<ssize_t>(zeros.size());
            written = ::close(fd) == 0 && written;
            if (!written)
                state.SkipWithError("the plain write failed");
        });
        state.SetIterationTime(seconds);
        total += seconds;
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * megabytes * kChunk));
    return total / static_cast<double>(state.iterations());
}

} // namespace bench
