// The main of benchmark programs that paint: the application object exists, without a display; the images
// are drawn in memory either way. Programs that run the viewer's windows build it with TAVIK_BENCH_WIDGETS,
// which makes the application object one for widgets.

#include <benchmark/benchmark.h>

#ifdef TAVIK_BENCH_WIDGETS
#include <QApplication>
using BenchApplication = QApplication;
#else
#include <QGuiApplication>
using BenchApplication = QGuiApplication;
#endif

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    BenchApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
