#pragma once

// The session pairs the benchmarks read, and what the benchmark programs share to report their figures.
//
// The pairs are never checked in: each is written into the data folder the first time a benchmark asks for
// it and reused while both of its files have the sizes of their kind. Every pair has 32 analog and 64
// digital channels in the GV_3X layout.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace bench {

inline constexpr int kAnalogCount = 32;
inline constexpr int kDigitalCount = 64;

// What the .ext records of a pair with sparse samples hold.
enum class SummaryCurves {
    // Every channel in a band that moves from record to record.
    Varying,
    // Curves laid out for a 1920 x 1000 plot: each analog channel a sine of three periods across the session
    // in a band of its own, with noise that makes a column about 20 rows tall at full zoom-out; digital
    // channels toggling a few times across the session. The channel tables place the bands.
    Sines,
    // The same digital channels, and analog channels of pure noise whose columns span about 90 % of the
    // plot's height.
    FullHeightNoise,
};

struct BenchPair {
    const char* name; // file name without the extension
    std::int64_t sampleCount;
    // The samples are a hole in the .gv (all codes 0, no disk space) and the .ext records are written
    // directly; otherwise every sample is written and the .ext folded from them.
    bool sparseSamples;
    SummaryCurves curves = SummaryCurves::Varying;
};

inline constexpr BenchPair kSparse1e6{"sparse-1e6", 1'000'000, true};
inline constexpr BenchPair kSparse1e7{"sparse-1e7", 10'000'000, true};
inline constexpr BenchPair kSparse1e8{"sparse-1e8", 100'000'000, true};
// A .gv of about 136 GB that is all hole, with an .ext of about 3.8 GB of real records: the file system must
// hold sparse files that large, and the data folder needs the .ext's bytes free.
inline constexpr BenchPair kSparse1e9{"sparse-1e9", 1'000'000'000, true};
inline constexpr BenchPair kWritten1e7{"written-1e7", 10'000'000, false};
inline constexpr BenchPair kSines1e6{"sines-1e6", 1'000'000, true, SummaryCurves::Sines};
inline constexpr BenchPair kSines1e8{"sines-1e8", 100'000'000, true, SummaryCurves::Sines};
inline constexpr BenchPair kFullHeightNoise1e8{"noise-1e8", 100'000'000, true,
                                               SummaryCurves::FullHeightNoise};

// TAVIK_BENCH_DATA when set, else bench-data in the build folder.
std::string DataFolder();
// Writes back the dirty pages of the data folder's file system, so that a timed run does not pay for the
// write-back of what came before it.
void WriteBackDataFolder();

// The .gv path of the pair, after writing the pair unless it is already there. The files that hold real
// bytes are read once per process, so that the benchmarks find them in the page cache. When the pair cannot
// be written or read (the data folder lacks the free space, or its file system cannot hold the sparse .gv),
// the benchmark is skipped with the reason and the path is empty.
std::string PreparePair(benchmark::State& state, const BenchPair& pair);

// Reads the whole file with read() in 1 MiB chunks and sums one byte of every 64, so that every cache line
// of it is touched; throws std::runtime_error when it cannot be read.
std::uint64_t ReadWholeFile(const std::string& path);

// Bytes the process holds from the allocator right now (small blocks and large mapped ones alike), so that
// the heap an object keeps can be measured whatever the allocator keeps cached.
std::int64_t AllocatedBytes();

// Wall-clock time of the measured parts of a benchmark's loop, for the ratios the table reports.
class Stopwatch {
public:
    void Start() { m_started = Clock::now(); }
    void Stop() { m_elapsed += Clock::now() - m_started; }
    double Nanoseconds() const { return std::chrono::duration<double, std::nano>(m_elapsed).count(); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_started;
    Clock::duration m_elapsed{};
};

// The time per item of a reference case (a baseline, or the same case on a shorter session), kept under a
// key so that a case measured after it in the same run can report its ratio to it.
void RecordReferenceTime(const std::string& key, double nanosecondsPerItem);
// Sets counter name to nanosecondsPerItem divided by the reference's time; nothing when the reference was
// not measured in this run (a filter left it out).
void ReportRatioToReference(benchmark::State& state, const std::string& name, const std::string& key,
                            double nanosecondsPerItem);

// Bytes as a counter printed with binary prefixes (Mi, Gi).
benchmark::Counter ByteCounter(double bytes);

} // namespace bench
