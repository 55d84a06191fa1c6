// The mouse over the main graph of the running viewer with both values tool windows shown (96 rows, every
// value text changing from one move to the next), against the same moves with the windows hidden, in the
// same run: from sending the move to the painted view and windows. The excess is what the windows add to a
// move.

#include "bench/BenchData.h"

#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "shell/GraphMouseRules.h"
#include "shell/MainFrame.h"
#include "shell/TavikAChannelValueDialog.h"
#include "shell/TavikApp.h"
#include "shell/TavikBChannelValueDialog.h"
#include "shell/TavikView1.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/SessionPairWriter.h"

#include <QApplication>
#include <QMouseEvent>

#include <filesystem>
#include <memory>

namespace {

constexpr std::int64_t kSampleCount = 100'000;
// The time of a move with the windows hidden, once measured in this run.
double g_hiddenMoveNanoseconds = 0;

// Every analog code and every digital bit changes from each sample to the next.
std::string PrepareChangingPair() {
    const std::string gvPath = bench::DataFolder() + "/values-96.gv";
    if (!std::filesystem::exists(gvPath) || !std::filesystem::exists(ExtPathOf(gvPath))) {
        std::filesystem::create_directories(bench::DataFolder());
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = bench::kAnalogCount;
        recipe.digitalCount = bench::kDigitalCount;
        recipe.sampleCount = kSampleCount;
        recipe.bit = [](int channel, std::int64_t sample) { return (sample + channel) % 2 == 1; };
        testsupport::WriteSessionPair(gvPath, recipe);
    }
    return gvPath;
}

struct RunningViewer {
    testsupport::ViewerInstall install;
    std::unique_ptr<CTavikApp> app;
};

// The viewer stays up on the session for the whole run, the graph showing one sample per pixel.
RunningViewer* Viewer(benchmark::State& state) {
    static std::unique_ptr<RunningViewer> viewer;
    if (!viewer) {
        std::string gvPath;
        try {
            gvPath = PrepareChangingPair();
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return nullptr;
        }
        viewer = std::make_unique<RunningViewer>();
        viewer->app =
            std::make_unique<CTavikApp>(viewer->install.ExePath(), std::vector<std::string>{gvPath});
        if (!viewer->app->InitInstance() || !viewer->app->GetDocument()->HasSession()) {
            viewer.reset();
            state.SkipWithError("the viewer did not start with the session");
            return nullptr;
        }
        CTavikView1& view = *viewer->app->GetMainFrame()->View1();
        viewer->app->GetDocument()->SetViewRange(0, view.width() - kPlotLeftOffset - 1);
        QApplication::processEvents();
    }
    return viewer.get();
}

void Send(QWidget& view, QPoint at) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(view.mapToGlobal(at)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

// Moves back and forth between two neighbouring samples, each move painted before the next.
double TimeMoves(benchmark::State& state, CMainFrame& frame, bool windowsShown) {
    CDialog* windows[] = {frame.AnalogValuesWindow(), frame.DigitalValuesWindow()};
    for (CDialog* window : windows)
        window->setVisible(windowsShown);
    QApplication::processEvents();
    CTavikView1& view = *frame.View1();
    const QPoint a{kPlotLeftOffset + 400, view.height() / 2};
    const QPoint b = a + QPoint(1, 0);
    Send(view, a);
    QApplication::processEvents();
    const std::string firstValue = frame.AnalogValuesWindow()->ValueList().GetItemText(0, 1);
    bench::Stopwatch watch;
    bool toB = true;
    for (auto _ : state) {
        watch.Start();
        Send(view, toB ? b : a);
        QApplication::processEvents();
        watch.Stop();
        toB = !toB;
    }
    Send(view, b);
    if (frame.AnalogValuesWindow()->ValueList().GetItemText(0, 1) == firstValue)
        state.SkipWithError("the move did not change the values shown");
    return watch.Nanoseconds() / static_cast<double>(state.iterations());
}

void MoveWindowsHidden(benchmark::State& state) {
    if (RunningViewer* viewer = Viewer(state))
        g_hiddenMoveNanoseconds = TimeMoves(state, *viewer->app->GetMainFrame(), false);
}

void MoveWindowsShown(benchmark::State& state) {
    RunningViewer* viewer = Viewer(state);
    if (!viewer)
        return;
    const double nanoseconds = TimeMoves(state, *viewer->app->GetMainFrame(), true);
    if (g_hiddenMoveNanoseconds > 0)
        state.counters["excess_ms"] = (nanoseconds - g_hiddenMoveNanoseconds) / 1e6;
}

} // namespace

BENCHMARK(MoveWindowsHidden)
    ->Name("ValuesWindows/96_channels/move_windows_hidden")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(MoveWindowsShown)
    ->Name("ValuesWindows/96_channels/move_windows_shown")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
