// Saving four calculated channels of the written session of 10^7 samples as a new session pair (about 160 MB
// of .gv), on one thread, against two floors of that work: building the four channels' caches over the whole
// session and writing as many bytes into two files, 1 MiB per call, neither with fsync (x_floor, goal: at
// most 1.5); and reading the source .gv with read() in 1 MiB chunks and writing the same bytes as the save
// (x_read_write, goal: at most 2). Each iteration does all three, the floors untimed by the framework, so
// that the ratios compare runs made at the same moments; between them the disk's dirty pages are written back
// and the outputs removed, outside every measurement. The channels are a copy, an arithmetic channel, a sum
// of two and an active power: one, one, two and two input channels per sample.
//
// The worker runs on the benchmark's thread, so its messages to the stand-in dialog are direct calls.

#include "bench/BenchData.h"
#include "bench/WorkerOutcome.h"

#include "platform/core/MessageTarget.h"
#include "session/document/TavikDoc.h"
#include "session/export/CalcSessionWriter.h"
#include "session/file/SessionFileFormat.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kChannels = 4;
constexpr std::size_t kChunk = std::size_t{1} << 20;

void DefineChannels(CTavikDoc& doc) {
    doc.SetCalcChannelCount(kChannels);
    doc.SetCalcChannelType(0, kCalcCopy);
    doc.SetCalcChannelType(1, kCalcArithmetic);
    doc.SetCalcChannelArithmeticK(1, 2);
    doc.SetCalcChannelArithmeticB(1, 1);
    doc.SetCalcChannelType(2, kCalcAdd2);
    doc.SetCalcChannelAdd2Operand2(2, 1);
    doc.SetCalcChannelType(3, kCalcActivePower);
    doc.SetCalcChannelAPowerVoltageChannel(3, 0);
    doc.SetCalcChannelAPowerCurrentChannel(3, 1);
}

void WriteChunks(const std::string& path, std::uint64_t bytes) {
    static const std::vector<std::uint8_t> chunk(kChunk, 0x5a);
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        throw std::runtime_error("cannot create " + path);
    for (std::uint64_t written = 0; written < bytes;) {
        const std::size_t size = std::min<std::uint64_t>(kChunk, bytes - written);
        if (::write(out, chunk.data(), size) != static_cast<ssize_t>(size))
            throw std::runtime_error("cannot write " + path);
        written += size;
    }
    ::close(out);
}

// The floor: the four caches over the whole session, freed afterwards, and the pair's bytes in chunks.
void BuildCachesAndWriteChunks(CTavikDoc& doc, const std::string& prefix, std::uint64_t gvBytes,
                               std::uint64_t extBytes) {
    doc.GetSession()->SetViewRange(0, static_cast<double>(doc.GetSampleCount() - 1));
    for (int i = 0; i < kChannels; ++i)
        if (!doc.BuildCalcChannelCache(i))
            throw std::runtime_error("a cache could not be built");
    WriteChunks(prefix + ".gv", gvBytes);
    WriteChunks(prefix + ".ext", extBytes);
}

// The other floor: the source's bytes brought in as a pass over them would, and the pair's bytes written.
void ReadSourceAndWriteChunks(const std::string& source, const std::string& prefix, std::uint64_t gvBytes,
                              std::uint64_t extBytes) {
    benchmark::DoNotOptimize(bench::ReadWholeFile(source));
    WriteChunks(prefix + ".gv", gvBytes);
    WriteChunks(prefix + ".ext", extBytes);
}

void SaveCalcSession(benchmark::State& state) {
    const std::string input = bench::PreparePair(state, bench::kWritten1e7);
    if (input.empty())
        return;
    CTavikDoc doc;
    doc.OpenSession(input);
    if (!doc.HasSession()) {
        state.SkipWithError("the written session did not open");
        return;
    }
    DefineChannels(doc);
    const std::string output = bench::DataFolder() + "/calc-session";
    const std::string floor = bench::DataFolder() + "/calc-floor";
    const auto removeOutputs = [&] {
        for (const std::string& prefix : {output, floor}) {
            std::filesystem::remove(prefix + ".gv");
            std::filesystem::remove(prefix + ".ext");
        }
    };

    bench::WorkerOutcome<UM_CALC_SESSION_DONE> dialog;
    bench::Stopwatch saveWatch;
    bench::Stopwatch floorWatch;
    bench::Stopwatch readWriteWatch;
    std::uint64_t gvBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        removeOutputs();
        bench::WriteBackDataFolder();
        auto job = std::make_unique<CalcSessionJob>();
        job->Dialog = &dialog;
        job->Path = output + ".gv";
        job->Document = &doc;
        job->FreeSpace = nullptr;
        dialog.Result.reset();
        state.ResumeTiming();
        saveWatch.Start();
        WriteCalcSessionThread(std::move(job));
        saveWatch.Stop();

        state.PauseTiming();
        gvBytes = std::filesystem::file_size(output + ".gv");
        const std::uint64_t extBytes = std::filesystem::file_size(output + ".ext");
        bench::WriteBackDataFolder();
        floorWatch.Start();
        BuildCachesAndWriteChunks(doc, floor, gvBytes, extBytes);
        floorWatch.Stop();
        for (int i = 0; i < kChannels; ++i)
            doc.FreeCalcChannelCache(i);
        removeOutputs();
        bench::WriteBackDataFolder();
        readWriteWatch.Start();
        ReadSourceAndWriteChunks(input, floor, gvBytes, extBytes);
        readWriteWatch.Stop();
        state.ResumeTiming();
    }
    removeOutputs();
    const std::int64_t rows = bench::kWritten1e7.sampleCount;
    if (dialog.Result != kCalcSessionDone ||
        gvBytes != static_cast<std::uint64_t>(GvHeaderSize(kGv3x) + rows * SampleRecordSize(kChannels, 0))) {
        state.SkipWithError("the session was not written");
        return;
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["floor_ms"] = floorWatch.Nanoseconds() / 1e6 / static_cast<double>(state.iterations());
    state.counters["x_floor"] = saveWatch.Nanoseconds() / floorWatch.Nanoseconds();
    state.counters["read_write_ms"] =
        readWriteWatch.Nanoseconds() / 1e6 / static_cast<double>(state.iterations());
    state.counters["x_read_write"] = saveWatch.Nanoseconds() / readWriteWatch.Nanoseconds();
}

BENCHMARK(SaveCalcSession)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
