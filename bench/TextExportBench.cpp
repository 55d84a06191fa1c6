// Exporting the written session of 10^7 samples as a text table with 8 of its 32 analog channels visible,
// its .gv in the page cache, against a baseline that formats the same lines from values already in memory
// with snprintf (the date text made once per second) and writes them 1 MiB per call. Each iteration runs
// both, so that the ratio (x_baseline, goal: at most 1.5) compares runs made at the same moments; between
// them the disk's dirty pages are written back and the outputs removed, outside both measurements.
//
// The baseline's values are the session's own for the first 65,536 samples, taken in turn; the worker runs on
// the benchmark's thread, so its messages to the stand-in dialog are direct calls.

#include "bench/BenchData.h"
#include "bench/WorkerOutcome.h"

#include "platform/core/MessageTarget.h"
#include "session/document/TavikDoc.h"
#include "session/export/TextExportThread.h"
#include "session/samples/SessionData.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kVisibleChannels = 8;
constexpr std::int64_t kValueRows = 65536;
constexpr std::size_t kChunk = std::size_t{1} << 20;

// The baseline: every line by snprintf from the values in memory, the buffer written out whenever the next
// line might not fit. Answers the bytes written, 0 when a write failed.
std::uint64_t WriteBaseline(const std::string& path, const CSessionData& session,
                            const std::vector<double>& values) {
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        return 0;
    std::vector<char> buffer(kChunk);
    std::size_t used = 0;
    std::uint64_t written = 0;
    bool ok = true;
    const auto flush = [&] {
        ok = ok && ::write(out, buffer.data(), used) == static_cast<ssize_t>(used);
        written += used;
        used = 0;
    };
    std::int64_t second = -1;
    char date[64] = "";
    const double start = session.GetStartTime();
    const double period = session.GetSamplePeriod();
    for (std::int64_t sample = 0; sample < session.GetSampleCount(); ++sample) {
        if (buffer.size() - used < 1024)
            flush();
        const double time = start + period * static_cast<double>(sample);
        const auto whole = static_cast<std::int64_t>(std::trunc(time / 1e6));
        if (whole != second) {
            second = whole;
            const auto seconds = static_cast<std::time_t>(whole);
            std::tm fields{};
            localtime_r(&seconds, &fields);
            std::strftime(date, sizeof date, "%m/%d/%y %H:%M:%S", &fields);
        }
        const double rest = time - static_cast<double>(whole) * 1e6;
        const int ms = static_cast<int>(rest / 1000);
        const int us = static_cast<int>(rest - ms * 1000);
        char* line = buffer.data() + used;
        int length = std::snprintf(line, 64, "%s %d:%d;", date, ms, us);
        const double* row = values.data() + (sample % kValueRows) * kVisibleChannels;
        for (int k = 0; k < kVisibleChannels; ++k)
            length += std::snprintf(line + length, 64, "%0.4f;", row[k]);
        line[length++] = '\n';
        used += static_cast<std::size_t>(length);
    }
    flush();
    ok = ::close(out) == 0 && ok;
    return ok ? written : 0;
}

void ExportText(benchmark::State& state) {
    const std::string input = bench::PreparePair(state, bench::kWritten1e7);
    if (input.empty())
        return;
    CTavikDoc doc;
    doc.OpenSession(input);
    if (!doc.HasSession()) {
        state.SkipWithError("the written session did not open");
        return;
    }
    CSessionData& session = *doc.GetSession();
    for (int number = 0; number < session.GetAnalogChannelCount(); ++number)
        session.SetChannelVisible(number, number < kVisibleChannels ? 1 : 0);
    std::vector<double> values;
    for (std::int64_t sample = 0; sample < kValueRows; ++sample)
        for (int k = 0; k < kVisibleChannels; ++k)
            values.push_back(session.GetChannelValue(k, static_cast<double>(sample)));
    const std::string output = bench::DataFolder() + "/text-export.txt";
    const std::string baseline = bench::DataFolder() + "/text-baseline.txt";
    const auto removeOutputs = [&] {
        std::filesystem::remove(output);
        std::filesystem::remove(baseline);
    };

    bench::WorkerOutcome<UM_EXPORT_DONE> dialog;
    bench::Stopwatch exportWatch;
    bench::Stopwatch baselineWatch;
    std::uint64_t exportBytes = 0;
    std::uint64_t baselineBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        removeOutputs();
        bench::WriteBackDataFolder();
        auto job = std::make_unique<TextExportJob>();
        job->Dialog = &dialog;
        job->Session = &session;
        job->Path = output;
        job->FreeSpace = nullptr;
        dialog.Result.reset();
        state.ResumeTiming();
        exportWatch.Start();
        ExportTextThread(std::move(job));
        exportWatch.Stop();

        state.PauseTiming();
        exportBytes = std::filesystem::file_size(output);
        bench::WriteBackDataFolder();
        baselineWatch.Start();
        baselineBytes = WriteBaseline(baseline, session, values);
        baselineWatch.Stop();
        state.ResumeTiming();
    }
    removeOutputs();
    if (dialog.Result != kTextExportDone || baselineBytes == 0) {
        state.SkipWithError("a table was not written");
        return;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * session.GetSampleCount());
    state.counters["table"] = bench::ByteCounter(static_cast<double>(exportBytes));
    state.counters["baseline_ms"] = baselineWatch.Nanoseconds() / 1e6 / iterations;
    state.counters["x_baseline"] = exportWatch.Nanoseconds() / baselineWatch.Nanoseconds();
}

BENCHMARK(ExportText)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
