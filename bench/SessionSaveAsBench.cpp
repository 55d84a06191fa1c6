// "Сохранить сессию как..." of the whole written session of 10^7 samples (a 1.36 GB .gv in the page cache)
// against copying the same bytes, .gv and .ext, with read() and write() in 1 MiB chunks, each file synced to
// the disk at its end as the saved pair is.
// Each iteration does both, the copy untimed by the framework, so that the ratio (x_copy, goal: at most 1.5)
// compares runs made at the same moments; between them the disk's dirty pages are written back and the
// outputs removed, outside both measurements. A third figure copies the samples one record at a time, as a
// plain reading of saving would, to show what the large chunks save.

#include "bench/BenchData.h"

#include "platform/core/MainWindow.h"
#include "platform/core/MessageTarget.h"
#include "session/document/DocumentDialogs.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "session/file/SessionFileFormat.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Save As needs a main window; its status messages are dropped.
class SilentMainWindow : public CMessageTarget {
public:
    SilentMainWindow() { SetMainWindow(this); }
    ~SilentMainWindow() override { SetMainWindow(nullptr); }
    LRESULT WindowProc(UINT, WPARAM, LPARAM) override { return 0; }
};

class WholeSessionTarget : public DocumentDialogs {
public:
    explicit WholeSessionTarget(std::string path) : m_path(std::move(path)) { InstallDocumentDialogs(this); }
    ~WholeSessionTarget() override { InstallDocumentDialogs(nullptr); }
    bool ChooseSessionToOpen(const std::string&, std::string*) override { return false; }
    bool ChooseSaveAsTarget(const std::string&, CSessionData*, std::string* path, bool* fragment) override {
        *path = m_path;
        *fragment = false;
        return true;
    }

private:
    std::string m_path;
};

// Copies from to to, chunk bytes per read and write.
void CopyFile(const std::string& from, const std::string& to, std::size_t chunk) {
    std::vector<std::uint8_t> buffer(chunk);
    const int in = ::open(from.c_str(), O_RDONLY);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0)
        throw std::runtime_error("cannot copy " + from);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0)
            throw std::runtime_error("cannot read " + from);
        if (got == 0)
            break;
        if (::write(out, buffer.data(), static_cast<std::size_t>(got)) != got)
            throw std::runtime_error("cannot write " + to);
    }
    if (::fsync(out) != 0)
        throw std::runtime_error("cannot sync " + to);
    ::close(in);
    ::close(out);
}

void SaveWholeSessionAs(benchmark::State& state) {
    const std::string input = bench::PreparePair(state, bench::kWritten1e7);
    if (input.empty())
        return;
    SilentMainWindow mainWindow;
    CTavikDoc doc;
    doc.OpenSession(input);
    if (!doc.HasSession()) {
        state.SkipWithError("the written session did not open");
        return;
    }
    const std::string output = bench::DataFolder() + "/saved-as";
    const std::string copy = bench::DataFolder() + "/copied";
    const auto removeOutputs = [&] {
        for (const std::string& prefix : {output, copy}) {
            std::filesystem::remove(prefix + ".gv");
            std::filesystem::remove(prefix + ".ext");
        }
    };
    WholeSessionTarget target(output + ".gv");
    bench::Stopwatch saveWatch;
    bench::Stopwatch copyWatch;
    bool sameSizes = true;
    for (auto _ : state) {
        state.PauseTiming();
        removeOutputs();
        bench::WriteBackDataFolder();
        state.ResumeTiming();
        saveWatch.Start();
        doc.SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        saveWatch.Stop();

        state.PauseTiming();
        bench::WriteBackDataFolder();
        copyWatch.Start();
        CopyFile(input, copy + ".gv", std::size_t{1} << 20);
        CopyFile(ExtPathOf(input), copy + ".ext", std::size_t{1} << 20);
        copyWatch.Stop();
        sameSizes =
            sameSizes && std::filesystem::exists(output + ".gv") &&
            std::filesystem::file_size(output + ".gv") == std::filesystem::file_size(input) &&
            std::filesystem::file_size(output + ".ext") == std::filesystem::file_size(ExtPathOf(input));
        state.ResumeTiming();
    }
    removeOutputs();
    if (!sameSizes) {
        state.SkipWithError("the session was not saved whole");
        return;
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(input)));
    state.counters["copy_ms"] = copyWatch.Nanoseconds() / 1e6 / static_cast<double>(state.iterations());
    state.counters["x_copy"] = saveWatch.Nanoseconds() / copyWatch.Nanoseconds();
}

BENCHMARK(SaveWholeSessionAs)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same bytes of the .gv copied one sample record per read and write.
void CopyRecordByRecord(benchmark::State& state) {
    const std::string input = bench::PreparePair(state, bench::kWritten1e7);
    if (input.empty())
        return;
    const std::string copy = bench::DataFolder() + "/copied-by-record.gv";
    const auto recordSize =
        static_cast<std::size_t>(SampleRecordSize(bench::kAnalogCount, bench::kDigitalCount));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(copy);
        bench::WriteBackDataFolder();
        state.ResumeTiming();
        CopyFile(input, copy, recordSize);
    }
    std::filesystem::remove(copy);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(input)));
}

BENCHMARK(CopyRecordByRecord)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
