// The viewer on a desktop like a user's: a real X server with a window manager that frames the window, puts
// a title bar over it and lets the menu bar take its real height. The viewer is started and closed with the
// title bar's close button again and again; where its window is shown and how high its graph pane is must
// come back exactly every time, with the title bar on the screen.

#include "session/SettingsFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProfileDatabase.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDesktop.h"

#include "resources/ResourcePaths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

namespace {

using testsupport::ChildProcess;
using testsupport::FramedWindow;
using testsupport::TempDir;
using testsupport::XvfbDesktop;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
// Bounds on the viewer showing its window and ending after the close, generous for the sanitizer builds.
constexpr auto kWindowLimit = std::chrono::seconds(60);
constexpr auto kExitLimit = std::chrono::seconds(60);

// The WindowSettings keys of the main window.
struct Placement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int row0Height = 0;
    bool operator==(const Placement&) const = default;
};

void PrintTo(const Placement& p, std::ostream* out) {
    *out << p.left << "," << p.top << " " << p.width << "x" << p.height << " row 0: " << p.row0Height;
}

class ViewerOnDesktop : public testing::Test {
protected:
    static void SetUpTestSuite() { s_desktop = new XvfbDesktop(kScreenWidth, kScreenHeight); }
    static void TearDownTestSuite() {
        delete s_desktop;
        s_desktop = nullptr;
    }

    void SetUp() override {
        if (!s_desktop->Running())
            GTEST_SKIP() << "No X server with a window manager could be started here, so the viewer was not "
                            "run on a desktop: "
                         << s_desktop->Failure();
        // The viewer finds its settings file and database beside its executable.
        std::filesystem::copy_file(TAVIK_VIEWER, m_install.File("TAVIK_3"));
        std::filesystem::copy_file(TAVIK_DEFAULT_INI, IniPath());
        testsupport::MakeProfileDatabase(m_install.File("TAVIK_3.mdb"));
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = 3;
        testsupport::WriteSessionPair(m_install.File("s.gv"), recipe);
    }

    std::string IniPath() const { return m_install.File("TAVIK_3.ini"); }

    void Save(const Placement& placement) const {
        IniWriteInt(IniPath(), "WindowSettings", "MainWndLeft", placement.left);
        IniWriteInt(IniPath(), "WindowSettings", "MainWndTop", placement.top);
        IniWriteInt(IniPath(), "WindowSettings", "MainWndWidth", placement.width);
        IniWriteInt(IniPath(), "WindowSettings", "MainWndHeight", placement.height);
        IniWriteInt(IniPath(), "WindowSettings", "Row0Height", placement.row0Height);
    }

    Placement Saved() const {
        return {IniReadInt(IniPath(), "WindowSettings", "MainWndLeft"),
                IniReadInt(IniPath(), "WindowSettings", "MainWndTop"),
                IniReadInt(IniPath(), "WindowSettings", "MainWndWidth"),
                IniReadInt(IniPath(), "WindowSettings", "MainWndHeight"),
                IniReadInt(IniPath(), "WindowSettings", "Row0Height")};
    }

    // Starts the viewer on the session, waits until the window manager shows its window, closes it as the
    // user does and waits for the viewer to end. Answers where the window was shown.
    std::optional<FramedWindow> StartAndClose() const {
        ChildProcess::Options options;
        options.environment = {"DISPLAY=" + s_desktop->Display(), "QT_QPA_PLATFORM=xcb"};
        ChildProcess viewer({m_install.File("TAVIK_3"), m_install.File("s.gv")}, options);
        if (!viewer.Started()) {
            ADD_FAILURE() << "the viewer could not be run";
            return std::nullopt;
        }
        const std::optional<FramedWindow> window =
            s_desktop->Windows().WaitForFramedWindow(viewer.Pid(), kWindowLimit);
        if (!window) {
            ADD_FAILURE() << "the viewer showed no window";
            return std::nullopt;
        }
        s_desktop->Windows().Close(window->id);
        const std::optional<int> status = viewer.WaitForExit(kExitLimit);
        if (!status)
            ADD_FAILURE() << "the viewer did not end when its window was closed";
        else if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
            ADD_FAILURE() << "the viewer ended with wait status " << *status;
        return window;
    }

    static XvfbDesktop* s_desktop;
    TempDir m_install;
};

XvfbDesktop* ViewerOnDesktop::s_desktop = nullptr;

// The window manager puts its title bar above where the window's inside would go: the saved position is the
// frame's, or every start would move the window down by the title bar's height; the menu bar takes the
// window's height, so a graph pane sized before it is there shrank by its height at every start.
TEST_F(ViewerOnDesktop, PlacementAndGraphPaneComeBackExactlyAfterFiveStartsAndCloses) {
    const Placement placement{120, 80, 1100, 700, 400};
    Save(placement);
    for (int start = 1; start <= 5; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        const std::optional<FramedWindow> window = StartAndClose();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->frame.left, placement.left);
        EXPECT_EQ(window->frame.top, placement.top);
        EXPECT_EQ(Saved(), placement);
    }
}

// A graph pane taller than the window leaves the lower pane its fallback height, and no saved height at all
// gives the graph its share: either way the height the first start settles on is kept from then on.
TEST_F(ViewerOnDesktop, AGraphPaneHeightThatDoesNotFitSettlesAtTheFirstStart) {
    for (const int row0Height : {2000, 0}) {
        SCOPED_TRACE(testing::Message() << "saved graph pane height " << row0Height);
        Save({120, 80, 1100, 700, row0Height});
        ASSERT_TRUE(StartAndClose());
        const Placement settled = Saved();
        EXPECT_GT(settled.row0Height, 0);
        EXPECT_LE(settled.row0Height, 700 - 130);
        for (int start = 2; start <= 3; ++start) {
            ASSERT_TRUE(StartAndClose());
            EXPECT_EQ(Saved(), settled) << "start " << start;
        }
    }
}

// The frame around the window is known only once the window manager has put it there, so the first start
// may still move the window by the width of the frame's borders; from the second start on the window comes
// up where it was, with its title bar and the whole window's width on the screen.
TEST_F(ViewerOnDesktop, AWindowOffTheScreenOrAtTheDefaultPlaceComesUpWithItsTitleBarOnTheScreen) {
    struct Case {
        const char* name;
        Placement saved;
    };
    const Case cases[] = {
        {"nothing saved: the window's corner at the screen's", {0, 0, 0, 0, 0}},
        {"on a screen to the right that is gone", {5000, 80, 1100, 700, 400}},
        {"title bar above the screen", {100, -300, 1100, 700, 400}},
        {"below the screen", {100, 3000, 1100, 700, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Save(c.saved);
        ASSERT_TRUE(StartAndClose());
        const Placement settled = Saved();
        const std::optional<FramedWindow> window = StartAndClose();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->frame.left, settled.left);
        EXPECT_EQ(window->frame.top, settled.top);
        EXPECT_EQ(Saved(), settled);
        EXPECT_GT(window->titleBarHeight, 0);
        EXPECT_GE(window->frame.top, 0);
        EXPECT_LE(window->frame.top + window->titleBarHeight, kScreenHeight);
        EXPECT_GE(window->frame.left, 0);
        EXPECT_LE(window->frame.left + window->frame.width, kScreenWidth);
    }
}

} // namespace
