#include "bench/BenchData.h"

#include "session/MinMaxPair.h"
#include "session/SessionFileFormat.h"
#include "tests/support/SessionPairWriter.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

namespace {

std::uint64_t ExpectedGvSize(const BenchPair& pair) {
    return static_cast<std::uint64_t>(GvHeaderSize(kGv3x) +
                                      pair.sampleCount * SampleRecordSize(kAnalogCount, kDigitalCount));
}

std::uint64_t ExpectedExtSize(const BenchPair& pair) {
    return static_cast<std::uint64_t>(ExtHeaderSize(kGv3x) + pair.sampleCount / kSamplesPerExtRecord *
                                                                 ExtRecordSize(kAnalogCount, kDigitalCount));
}

bool HasSize(const std::string& path, std::uint64_t size) {
    std::error_code error;
    return std::filesystem::file_size(path, error) == size && !error;
}

// Record r of a sparse pair: every channel gets its own band that moves from record to record, so that the
// levels built from them differ from entry to entry and the folds cannot be answered from one repeated pair.
void WriteVaryingExtRecord(std::int64_t record, std::uint8_t* bytes) {
    for (int i = 0; i < kAnalogCount; ++i) {
        const auto centre = static_cast<std::int32_t>((record * 7919 + i * 104729) % 20001 - 10000);
        const auto spread = static_cast<std::int32_t>((record + 13 * i) % 500);
        const CodePair pair{centre + spread, centre - spread};
        std::memcpy(bytes + i * sizeof pair, &pair, sizeof pair);
    }
    std::uint8_t* digital = bytes + kAnalogCount * sizeof(CodePair);
    for (int j = 0; j < kDigitalCount; ++j) {
        const BitPair pair{1, static_cast<std::uint8_t>((record + j) % 3 == 0 ? 1 : 0)};
        std::memcpy(digital + j * sizeof pair, &pair, sizeof pair);
    }
}

// Writes under a temporary name and renames both files once complete, so that an interrupted run never
// leaves a pair of the right sizes with missing content.
void WritePair(const BenchPair& pair, const std::string& gvPath) {
    const std::string partialGv = DataFolder() + "/" + pair.name + ".partial.gv";
    testsupport::SessionPairRecipe fixture;
    fixture.version = kGv3x;
    fixture.analogCount = kAnalogCount;
    fixture.digitalCount = kDigitalCount;
    fixture.sampleCount = pair.sampleCount;
    if (pair.sparseSamples) {
        fixture.sparseSamples = true;
        fixture.extRecord = WriteVaryingExtRecord;
    }
    testsupport::WriteSessionPair(partialGv, fixture);
    std::filesystem::rename(ExtPathOf(partialGv), ExtPathOf(gvPath));
    std::filesystem::rename(partialGv, gvPath);
}

std::mutex g_referenceLock;
std::map<std::string, double> g_referenceTimes;

} // namespace

std::string DataFolder() {
    if (const char* folder = std::getenv("TAVIK_BENCH_DATA"); folder && *folder)
        return folder;
    return TAVIK_BENCH_DATA_DEFAULT;
}

std::string PreparePair(benchmark::State& state, const BenchPair& pair) {
    static std::mutex lock;
    static std::set<std::string> prepared;
    const std::string gvPath = DataFolder() + "/" + pair.name + ".gv";
    const std::lock_guard guard(lock);
    if (prepared.contains(gvPath))
        return gvPath;
    try {
        if (!HasSize(gvPath, ExpectedGvSize(pair)) || !HasSize(ExtPathOf(gvPath), ExpectedExtSize(pair))) {
            std::filesystem::create_directories(DataFolder());
            WritePair(pair, gvPath);
        }
        ReadWholeFile(ExtPathOf(gvPath));
        // A sparse .gv is only a hole: reading it would fill the page cache with zeros for nothing.
        if (!pair.sparseSamples)
            ReadWholeFile(gvPath);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return {};
    }
    prepared.insert(gvPath);
    return gvPath;
}

std::uint64_t ReadWholeFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    constexpr std::size_t kChunk = 1 << 20;
    static thread_local std::vector<std::uint8_t> buffer(kChunk);
    std::uint64_t sum = 0;
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), kChunk);
        if (got < 0) {
            close(fd);
            throw std::runtime_error("cannot read " + path);
        }
        if (got == 0)
            break;
        for (ssize_t k = 0; k < got; k += 64)
            sum += buffer[static_cast<std::size_t>(k)];
    }
    close(fd);
    return sum;
}

std::int64_t AllocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

void RecordReferenceTime(const std::string& key, double nanosecondsPerItem) {
    const std::lock_guard guard(g_referenceLock);
    g_referenceTimes[key] = nanosecondsPerItem;
}

void ReportRatioToReference(benchmark::State& state, const std::string& name, const std::string& key,
                            double nanosecondsPerItem) {
    const std::lock_guard guard(g_referenceLock);
    const auto reference = g_referenceTimes.find(key);
    if (reference != g_referenceTimes.end() && reference->second > 0)
        state.counters[name] = nanosecondsPerItem / reference->second;
}

benchmark::Counter ByteCounter(double bytes) {
    return benchmark::Counter(bytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

} // namespace bench
