// The card writer on a desktop like a user's: a real X server with a window manager that frames its window
// and shows its title in the title bar. The title bar must read the form's own title and nothing more: the
// program's name, which captions its message boxes, is not added to it.

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDesktop.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

using testsupport::ChildProcess;
using testsupport::FramedWindow;
using testsupport::TempDir;
using testsupport::XvfbDesktop;

// Bounds on the card writer showing its window and ending after the close, generous for the sanitizer builds.
constexpr auto kWindowLimit = std::chrono::seconds(60);
constexpr auto kExitLimit = std::chrono::seconds(60);

TEST(CardWriterOnDesktop, TheTitleBarShowsTheFormsTitleAlone) {
    XvfbDesktop desktop(1280, 1024);
    if (!desktop.Running())
        GTEST_SKIP() << "No X server with a window manager could be started here, so the card writer was not "
                        "run on a desktop: "
                     << desktop.Failure();
    // Its settings go into a home of the test's own.
    TempDir home;
    ChildProcess::Options options;
    options.environment = {"DISPLAY=" + desktop.Display(), "QT_QPA_PLATFORM=xcb", "HOME=" + home.Path(),
                           "XDG_CONFIG_HOME=" + home.File("config")};
    ChildProcess writer({TAVIK_CARD_WRITER}, options);
    ASSERT_TRUE(writer.Started()) << "the card writer could not be run";

    const std::optional<FramedWindow> window =
        desktop.Windows().WaitForFramedWindow(writer.Pid(), kWindowLimit);
    ASSERT_TRUE(window) << "the card writer showed no window";
    EXPECT_EQ("Firmware Updater v.1.0", window->title);

    desktop.Windows().Close(window->id);
    const std::optional<int> status = writer.WaitForExit(kExitLimit);
    ASSERT_TRUE(status) << "the card writer did not end when its window was closed";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
}

} // namespace
