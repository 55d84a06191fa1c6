#include "bench/BenchData.h"

#include "platform/core/DeviceContext.h"
#include "session/file/SessionFileFormat.h"
#include "session/samples/MinMaxPair.h"
#include "tests/support/SessionPairWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <map>
#include <mutex>
#include <numbers>
#include <set>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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

// The drawn pairs read 10,000 codes as their nominal (Gain 1, Offset 0), so that with KY 0.25 a code is
// 0.0125 rows of a 1000-row plot, in percent and in physical units alike, and with KY 1 it is 0.05 rows.
constexpr double kDrawnNominal = 10000;
constexpr double kSineKY = 0.25;
constexpr double kNoiseKY = 1;
constexpr double kSineAmplitude = 8000; // 100 rows either side of the band's centre
constexpr double kSineNoise = 800;      // up to 10 rows either side of the sine
constexpr double kSinePeriods = 3;
constexpr double kFullHeightNoise = 9000; // up to 450 rows either side of mid-height

// A number in [0, 1) that is the same for the same arguments on every run (splitmix64 of them).
double Noise(std::int64_t record, int channel, int draw) {
    std::uint64_t z = static_cast<std::uint64_t>(record) * 256 + static_cast<std::uint64_t>(channel) * 2 +
                      static_cast<std::uint64_t>(draw) + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1p-53;
}

// Channel j toggles 3 + j % 13 times across the session, always between two records, so that a record
// holds one level and a column at full zoom-out either lies flat or steps once.
void WriteSlowToggles(std::int64_t record, std::int64_t records, std::uint8_t* digital) {
    for (int j = 0; j < kDigitalCount; ++j) {
        const std::int64_t toggles = 3 + j % 13;
        const auto level = static_cast<std::uint8_t>(record * toggles / records % 2);
        const BitPair pair{level, level};
        std::memcpy(digital + j * sizeof pair, &pair, sizeof pair);
    }
}

// Each extreme lies 75 % to 100 % of the noise away from the centre, so that the fold of any few records
// reaches nearly the whole noise: a column is as tall at full zoom-out on a short session as on a long one.
CodePair NoisyPair(double centre, double noise, std::int64_t record, int channel) {
    return {
        static_cast<std::int32_t>(std::lround(centre + noise * (0.75 + 0.25 * Noise(record, channel, 0)))),
        static_cast<std::int32_t>(std::lround(centre - noise * (0.75 + 0.25 * Noise(record, channel, 1))))};
}

std::function<void(std::int64_t, std::uint8_t*)> DrawnExtRecords(SummaryCurves curves, std::int64_t records) {
    return [curves, records](std::int64_t record, std::uint8_t* bytes) {
        for (int i = 0; i < kAnalogCount; ++i) {
            const double phase = 2 * std::numbers::pi * kSinePeriods * static_cast<double>(record) /
                                 static_cast<double>(records);
            const CodePair pair =
                curves == SummaryCurves::Sines
                    ? NoisyPair(kSineAmplitude * std::sin(phase + 0.4 * i), kSineNoise, record, i)
                    : NoisyPair(0, kFullHeightNoise, record, i);
            std::memcpy(bytes + i * sizeof pair, &pair, sizeof pair);
        }
        WriteSlowToggles(record, records, bytes + kAnalogCount * sizeof(CodePair));
    };
}

// Bands of the drawn pairs: the analog sines centred from row 100 to row 900 of a 1000-row plot, each 200
// rows tall, the noise all around mid-height; the digital traces from row 30 to row 970, a set bit 10 rows
// above the low level. Every line is one pixel wide and solid, each channel in a colour of its own.
std::function<void(AnalogSettingsBlock&, DigitalSettingsBlock&)> DrawnSettings(SummaryCurves curves) {
    return [curves](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
        testsupport::DefaultSettings(analog, digital);
        for (int i = 0; i < kAnalogSlots; ++i) {
            analog.LineWidth[i] = 1;
            analog.LineType[i] = PS_SOLID;
            analog.Color[i] = static_cast<std::int32_t>(
                RGB(static_cast<BYTE>(40 + 6 * i), static_cast<BYTE>(200 - 6 * i), static_cast<BYTE>(120)));
            analog.Nominal[i] = kDrawnNominal;
            analog.Gain[i] = 1;
            analog.Offset[i] = 0;
            analog.KY[i] = curves == SummaryCurves::Sines ? kSineKY : kNoiseKY;
            analog.KSeek[i] = curves == SummaryCurves::Sines ? 0.1 + 0.8 * i / (kAnalogSlots - 1) : 0.5;
        }
        for (int j = 0; j < kDigitalSlots; ++j) {
            digital.LineWidth[j] = 1;
            digital.LineType[j] = PS_SOLID;
            digital.Color[j] =
                static_cast<std::int32_t>(RGB(static_cast<BYTE>(200), static_cast<BYTE>(2 * j), 0));
            digital.Gain[j] = 0.02;
            digital.KY[j] = 1;
            digital.KSeek[j] = 0.03 + 0.94 * j / (kDigitalSlots - 1);
        }
    };
}

std::string GigabytesText(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

// Whether the data folder's file system keeps a hole as a hole: a probe file with a byte written 64 MiB
// past its start must hold far fewer blocks than its length.
bool KeepsHoles(const std::string& folder) {
    const std::string probe = folder + "/sparse-probe.tmp";
    const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    constexpr off_t kHole = 64 << 20;
    const std::uint8_t zero = 0;
    struct stat status {};
    const bool written = ::pwrite(fd, &zero, 1, kHole) == 1 && ::fstat(fd, &status) == 0;
    ::close(fd);
    std::filesystem::remove(probe);
    return written && status.st_blocks * 512 < kHole / 2;
}

// Throws with the reason when the data folder cannot take the pair: too little free space for the bytes
// that are written, a file system whose files cannot be that long, or one that fills holes.
void CheckRoomFor(const BenchPair& pair) {
    const std::string folder = DataFolder();
    const std::uint64_t realBytes = ExpectedExtSize(pair) + (pair.sparseSamples ? 0 : ExpectedGvSize(pair));
    // Room to spare, so that the pair never fills the disk the other programs on this machine use.
    constexpr std::uint64_t kSpare = 2'000'000'000;
    struct statvfs space {};
    if (::statvfs(folder.c_str(), &space) != 0)
        throw std::runtime_error("cannot find the free space of " + folder);
    const std::uint64_t available = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
    if (available < realBytes + kSpare)
        throw std::runtime_error(std::string(pair.name) + " needs " + GigabytesText(realBytes) +
                                 " of free space (and " + GigabytesText(kSpare) + " to spare) in " + folder +
                                 ", which has " + GigabytesText(available));
    if (!pair.sparseSamples)
        return;
    const long sizeBits = ::pathconf(folder.c_str(), _PC_FILESIZEBITS);
    const std::uint64_t gvSize = ExpectedGvSize(pair);
    if (sizeBits > 0 && sizeBits < 64 && gvSize >= (std::uint64_t{1} << (sizeBits - 1)))
        throw std::runtime_error("the file system of " + folder + " cannot hold a file of " +
                                 GigabytesText(gvSize) + " (the .gv of " + pair.name + ")");
    if (!KeepsHoles(folder))
        throw std::runtime_error("the file system of " + folder + " does not keep sparse files, so the " +
                                 GigabytesText(gvSize) + " .gv of " + pair.name +
                                 " would take its full size");
}

// Writes under a temporary name and renames both files once complete, so that an interrupted run never
// leaves a pair of the right sizes with missing content; a failed write leaves nothing behind.
void WritePair(const BenchPair& pair, const std::string& gvPath) {
    CheckRoomFor(pair);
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
    if (pair.curves != SummaryCurves::Varying) {
        fixture.extRecord = DrawnExtRecords(pair.curves, pair.sampleCount / kSamplesPerExtRecord);
        fixture.settings = DrawnSettings(pair.curves);
    }
    try {
        testsupport::WriteSessionPair(partialGv, fixture);
    } catch (const std::exception&) {
        std::error_code ignored;
        std::filesystem::remove(partialGv, ignored);
        std::filesystem::remove(ExtPathOf(partialGv), ignored);
        throw;
    }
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

void WriteBackDataFolder() {
    const int folder = ::open(DataFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        throw std::runtime_error("cannot open " + DataFolder());
    ::syncfs(folder);
    ::close(folder);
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
