// Starting the viewer on a long session (N = 1e8, 32 analog and 64 digital channels, files in the page
// cache): from InitInstance to the end of the main graph's first complete paint, against building the
// session object alone in the same run, which is most of what the open costs. The start-up's excess over the
// build is what the viewer adds: checks, settings, windows, the open's own checks and the first paint. The
// whole process to its first paint (process start, Qt, fonts) is reported as well. Opening the session from
// the running viewer is timed the same way: its bars are built by then, so each of the open's progress
// positions repaints the status bar's progress, which a start with the session on the command line does
// before the bars exist.

#include "bench/BenchData.h"
#include "bench/FirstPaint.h"

#include "controls/KorvFlatSIRButton.h"
#include "platform/core/FileMapping.h"
#include "platform/ui/QtMessageDelivery.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/TavikDoc.h"
#include "session/samples/SessionData.h"
#include "shell/MainFrame.h"
#include "shell/TavikApp.h"
#include "shell/TavikStatusBar.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/ProcessEvents.h"

#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kBuildReference = "session-build";

void SessionBuild(benchmark::State& state) {
    const std::string gvPath = bench::PreparePair(state, bench::kSparse1e8);
    if (gvPath.empty())
        return;
    bench::ReadWholeFile(ExtPathOf(gvPath));
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        const platform::FileMapping gv = platform::FileMapping::Open(gvPath);
        const platform::FileMapping ext = platform::FileMapping::Open(ExtPathOf(gvPath));
        auto session = std::make_unique<CSessionData>(kGv3x, &gv, gv.FileSize(), &ext, ext.FileSize());
        watch.Stop();
        if (!session->IsOpen()) {
            state.SkipWithError("the session object did not open the pair");
            break;
        }
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    bench::RecordReferenceTime(kBuildReference,
                               watch.Nanoseconds() / static_cast<double>(state.iterations()));
}

void StartupToFirstPaint(benchmark::State& state) {
    const std::string gvPath = bench::PreparePair(state, bench::kSparse1e8);
    if (gvPath.empty())
        return;
    bench::ReadWholeFile(ExtPathOf(gvPath));
    testsupport::ViewerInstall install;
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        bench::FirstPaintWatch paint;
        auto app = std::make_unique<CTavikApp>(install.ExePath(), std::vector<std::string>{gvPath});
        const bool started = app->InitInstance() && app->GetDocument()->HasSession();
        if (started)
            paint.WaitForFirstPaint();
        watch.Stop();
        if (!started) {
            state.SkipWithError("the viewer did not start with the session");
            break;
        }
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    const double nanoseconds = watch.Nanoseconds() / static_cast<double>(state.iterations());
    bench::ReportRatioToReference(state, "x_session_build", kBuildReference, nanoseconds);
}

void OpenToFirstPaint(benchmark::State& state) {
    const std::string gvPath = bench::PreparePair(state, bench::kSparse1e8);
    if (gvPath.empty())
        return;
    bench::ReadWholeFile(ExtPathOf(gvPath));
    // As the program does, so that the bars' posted inits run.
    platform::InstallQtMessageDelivery();
    testsupport::ViewerInstall install;
    auto app = std::make_unique<CTavikApp>(install.ExePath(), std::vector<std::string>{});
    const auto barsBuilt = [&] {
        const CTavikStatusBar* bar = app->GetMainFrame()->StatusBar();
        return dynamic_cast<CKorvFlatSIRButton*>(bar->GetDlgItem(IDC_SB_MODE_SELECT)) != nullptr;
    };
    if (!app->InitInstance() || !testsupport::ProcessEventsUntil(barsBuilt)) {
        state.SkipWithError("the viewer did not start with its bars");
        return;
    }
    CTavikDoc& document = *app->GetDocument();
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        bench::FirstPaintWatch paint;
        document.OpenSession(gvPath);
        const bool opened = document.HasSession();
        if (opened)
            paint.WaitForFirstPaint();
        watch.Stop();
        if (!opened) {
            state.SkipWithError("the viewer did not open the session");
            break;
        }
        state.PauseTiming();
        document.CloseSession();
        state.ResumeTiming();
    }
    const double nanoseconds = watch.Nanoseconds() / static_cast<double>(state.iterations());
    bench::ReportRatioToReference(state, "x_session_build", kBuildReference, nanoseconds);
}

void WholeProcessToFirstPaint(benchmark::State& state) {
    const std::string gvPath = bench::PreparePair(state, bench::kSparse1e8);
    if (gvPath.empty())
        return;
    bench::ReadWholeFile(ExtPathOf(gvPath));
    const testsupport::ViewerInstall install;
    std::string program = TAVIK_FIRST_PAINT_PROGRAM;
    std::string exePath = install.ExePath();
    std::vector<char*> arguments{program.data(), exePath.data(), const_cast<char*>(gvPath.c_str()), nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments.data(), environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the viewer's process did not reach its first paint");
            break;
        }
    }
}

} // namespace

BENCHMARK(SessionBuild)
    ->Name("Viewer/N=1e8/session_build")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(StartupToFirstPaint)
    ->Name("Viewer/N=1e8/InitInstance_to_first_paint")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(OpenToFirstPaint)
    ->Name("Viewer/N=1e8/open_with_bars_to_first_paint")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(WholeProcessToFirstPaint)
    ->Name("Viewer/N=1e8/process_to_first_paint")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
