// Starts the viewer as its executable does, offscreen, and ends as soon as the main graph has been painted
// with the session open: the whole process's time to the first picture, for the start-up benchmark.
//
// Usage: viewer_first_paint <executable path in an installed folder> <session .gv>

#include "bench/FirstPaint.h"
#include "platform/ui/NumericLocale.h"
#include "platform/ui/QtMessageDelivery.h"
#include "shell/TavikApp.h"
#include "shell/TavikShellServices.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <executable path> <session .gv>\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    platform::UseCNumericLocale();
    platform::InstallQtMessageDelivery();
    CTavikShellServices services;
    services.SetAutomaticAnswer(IDOK);
    platform::InstallShellServices(&services);

    bench::FirstPaintWatch watch;
    CTavikApp app(argv[1], {argv[2]});
    if (!app.InitInstance())
        return 1;
    watch.WaitForFirstPaint();
    platform::InstallShellServices(nullptr);
    return services.AutomaticallyAnswered().empty() ? 0 : 1;
}
