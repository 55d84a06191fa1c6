// The viewer on a desktop like a user's: a real X server with a window manager that frames the window, puts
// a title bar over it and lets the menu bar take its real height. The viewer is started and closed with the
// title bar's close button again and again; where its window is shown and how high its graph pane is must
// come back exactly every time, with the title bar on the screen. Its tool windows come up on the screen,
// none over another, on the smallest screen it is made for and on a wide one, at the start and shown from
// its menu, at the desktop's scale and at one and a half times it; hidden and shown again, moved by the user,
// and started again and again while every core of the machine is busy, they come back where they were. The
// tests wait for what they look at, never for a fixed time: on a busy machine they only take longer.

#include "session/settings/SettingsFile.h"
#include "tests/support/BusyCores.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProfileDatabase.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDesktop.h"

#include "resources/ResourcePaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::ChildProcess;
using testsupport::FramedWindow;
using testsupport::ScreenRect;
using testsupport::TempDir;
using testsupport::XvfbDesktop;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
// Bounds on the viewer showing its window and ending after the close, generous for the sanitizer builds.
constexpr auto kWindowLimit = std::chrono::seconds(60);
constexpr auto kExitLimit = std::chrono::seconds(60);

// The viewer beside its settings file, as the program ships it, and its database, and a session to open.
void Install(const TempDir& install) {
    // The viewer finds its settings file and database beside its executable.
    std::filesystem::copy_file(TAVIK_VIEWER, install.File("TAVIK_3"));
    std::filesystem::copy_file(TAVIK_DEFAULT_INI, install.File("TAVIK_3.ini"));
    testsupport::MakeProfileDatabase(install.File("TAVIK_3.mdb"));
    testsupport::SessionPairRecipe recipe;
    recipe.analogCount = 3;
    testsupport::WriteSessionPair(install.File("s.gv"), recipe);
}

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
        Install(m_install);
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

// ---- The tool windows ----

struct ScreenSize {
    int width = 0;
    int height = 0;
};

void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

const char* const kMainWindow = "TAVIK_3";
const char* const kToolWindowTitles[] = {"Свойства активного канала", "Значения аналоговых каналов",
                                         "Значения цифровых каналов"};
// The "Вид" menu, second on the menu bar, lists the tool windows first, in the order of their titles.
constexpr int kViewMenu = 2;

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

bool Contains(const ScreenRect& outer, const ScreenRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

// The viewer's windows by their titles, the main window's by the program's name its title starts with.
using WindowsByTitle = std::map<std::string, FramedWindow>;

WindowsByTitle ByTitle(std::vector<FramedWindow> windows) {
    WindowsByTitle shown;
    for (FramedWindow& window : windows)
        shown.emplace(window.title.starts_with(kMainWindow) ? kMainWindow : window.title, std::move(window));
    return shown;
}

// What is wrong with where the windows are: a frame off the screen, or tool windows over one another.
std::vector<std::string> PlacementFaults(const WindowsByTitle& shown, const ScreenRect& screen) {
    std::vector<std::string> faults;
    for (const auto& [title, window] : shown) {
        if (!Contains(screen, window.frame))
            faults.push_back(title + " off the screen at " + testing::PrintToString(window.frame));
        for (const auto& [other, otherWindow] : shown)
            if (title < other && title != kMainWindow && other != kMainWindow &&
                Overlap(window.frame, otherWindow.frame))
                faults.push_back(title + " " + testing::PrintToString(window.frame) + " over " + other + " " +
                                 testing::PrintToString(otherWindow.frame));
    }
    return faults;
}

// The titles whose frames differ between two sights of the windows, or that are in one of them only.
std::vector<std::string> MovedWindows(const WindowsByTitle& before, const WindowsByTitle& after) {
    std::vector<std::string> moved;
    for (const auto& [title, window] : before) {
        const auto now = after.find(title);
        if (now == after.end())
            moved.push_back(title + " gone");
        else if (!(now->second.frame == window.frame))
            moved.push_back(title + " from " + testing::PrintToString(window.frame) + " to " +
                            testing::PrintToString(now->second.frame));
    }
    for (const auto& [title, window] : after)
        if (!before.contains(title))
            moved.push_back(title + " come up");
    return moved;
}

// The viewer installed anew for each test, on a desktop of the screen size the test's parameter gives: one
// desktop for each size, shared by the suite's tests and stopped after its last one. The viewer is run at
// the scale the parameter gives.
template <class Param>
class ViewerOnScreenSize : public testing::TestWithParam<Param> {
protected:
    static void TearDownTestSuite() {
        for (auto& [size, desktop] : s_desktops)
            delete desktop;
        s_desktops.clear();
    }

    void SetUp() override {
        const ScreenSize size = SizeOf(this->GetParam());
        XvfbDesktop*& desktop = s_desktops[{size.width, size.height}];
        if (!desktop)
            desktop = new XvfbDesktop(size.width, size.height);
        m_desktop = desktop;
        if (!m_desktop->Running())
            GTEST_SKIP() << "No X server with a window manager could be started here, so the viewer was not "
                            "run on a desktop: "
                         << m_desktop->Failure();
        Install(m_install);
    }

    std::string IniPath() const { return m_install.File("TAVIK_3.ini"); }
    ScreenRect Screen() const {
        const ScreenSize size = SizeOf(this->GetParam());
        return {0, 0, size.width, size.height};
    }

    std::unique_ptr<ChildProcess> Start() const {
        ChildProcess::Options options;
        options.environment = {"DISPLAY=" + m_desktop->Display(), "QT_QPA_PLATFORM=xcb",
                               std::string("QT_SCALE_FACTOR=") + ScaleOf(this->GetParam())};
        auto viewer = std::make_unique<ChildProcess>(
            std::vector<std::string>{m_install.File("TAVIK_3"), m_install.File("s.gv")}, options);
        if (!viewer->Started())
            ADD_FAILURE() << "the viewer could not be run";
        return viewer;
    }

    // The viewer's windows once the window manager shows that many of them framed, where the viewer leaves
    // them; none when it does not.
    WindowsByTitle Settled(const ChildProcess& viewer, std::size_t windows) const {
        WindowsByTitle shown =
            ByTitle(m_desktop->Windows().WaitForFramedWindows(viewer.Pid(), windows, kWindowLimit));
        if (shown.size() != windows)
            ADD_FAILURE() << "the viewer did not settle with " << windows << " windows shown: "
                          << testing::PrintToString(
                                 ByTitle(m_desktop->Windows().FramedWindowsOf(viewer.Pid())));
        return shown;
    }

    // Shows the tool window of the "Вид" menu's item (1 the active channel's, 2 the analog values, 3 the
    // digital values) when it is hidden and hides it when it is shown, as the user does with the keyboard.
    void ToggleFromTheViewMenu(const ChildProcess& viewer, std::uint32_t mainWindow, int item) const {
        if (!m_desktop->Windows().ChooseMenuItem(viewer.Pid(), mainWindow, kViewMenu, item, kWindowLimit))
            ADD_FAILURE() << "the viewer did not take item " << item << " of its \"Вид\" menu";
    }

    void CloseAndWait(ChildProcess& viewer, std::uint32_t mainWindow) const {
        m_desktop->Windows().Close(mainWindow);
        if (!viewer.WaitForExit(kExitLimit))
            ADD_FAILURE() << "the viewer did not end when its window was closed";
    }

    static inline std::map<std::pair<int, int>, XvfbDesktop*> s_desktops;
    XvfbDesktop* m_desktop = nullptr;
    TempDir m_install;
};

ScreenSize SizeOf(const ScreenSize& size) {
    return size;
}

const char* ScaleOf(const ScreenSize&) {
    return "1";
}

class ToolWindowsOnDesktop : public ViewerOnScreenSize<ScreenSize> {
protected:
    void ShowToolWindowsAtStart(int shown) const {
        for (const char* key : {"ShowActiveChannelSettingDialog", "ShowAChValueDialog", "ShowBChValueDialog"})
            IniWriteInt(IniPath(), "WindowSettings", key, shown);
    }
    // As the program ships its settings file: without the values windows' sizes, which the main window
    // writes with every window's place.
    void ForgetToolWindowPlaces() const {
        for (const char* key :
             {"AChValueDialogWidth", "AChValueDialogHeight", "BChValueDialogWidth", "BChValueDialogHeight"})
            IniWriteInt(IniPath(), "WindowSettings", key, 0);
    }
    void CheckToolWindowsComeUpApart() const;

    // Starts the viewer on the session, waits until the window manager shows that many of its windows (the
    // main window and the tool windows shown) where the viewer leaves them, closes the main window as the
    // user does and waits for the viewer to end. Answers the windows by their titles.
    WindowsByTitle StartAndClose(std::size_t windows = 4) const {
        const std::unique_ptr<ChildProcess> viewer = Start();
        if (!viewer->Started())
            return {};
        const WindowsByTitle shown = Settled(*viewer, windows);
        if (const auto main = shown.find(kMainWindow); main != shown.end())
            CloseAndWait(*viewer, main->second.id);
        return shown;
    }
};

// The settings file as the program ships it holds no place for the tool windows: they come up whole on the
// screen, none over another, beside the main window where the screen is wide enough for both; from then on
// they come back where they were closed. A start that does not show them saves the places they would have
// taken.
TEST_P(ToolWindowsOnDesktop, WithoutSavedPlacesTheWindowsComeUpOnTheScreenNoneOverAnother) {
    for (const bool shownAtFirst : {true, false}) {
        SCOPED_TRACE(shownAtFirst ? "shown at the first start" : "shown after a start without them");
        ForgetToolWindowPlaces();
        if (!shownAtFirst) {
            ShowToolWindowsAtStart(0);
            StartAndClose(1);
        }
        ShowToolWindowsAtStart(1);
        CheckToolWindowsComeUpApart();
    }
}

void ToolWindowsOnDesktop::CheckToolWindowsComeUpApart() const {
    const WindowsByTitle first = StartAndClose();
    ASSERT_EQ(first.size(), 4U);
    EXPECT_THAT(PlacementFaults(first, Screen()), testing::IsEmpty());
    const ScreenRect& mainWindow = first.at(kMainWindow).frame;
    if (Screen().width - mainWindow.width >= 352) {
        for (const char* title : kToolWindowTitles)
            EXPECT_FALSE(Overlap(first.at(title).frame, mainWindow)) << title << " over the main window";
    }
    EXPECT_THAT(MovedWindows(first, StartAndClose()), testing::IsEmpty());
}

// Five starts in a row while every core is busy, as when other programs build and test on the machine: the
// viewer and the window manager answer late, frames are told after the windows are placed, and the windows
// must still come back exactly where they were, apart. A window that is never shown is saved, start after
// start, at the place it was given before its frame was known, and comes up there clear of the others.
TEST_P(ToolWindowsOnDesktop, FiveStartsInARowOnABusyMachineBringTheWindowsBackWhereTheyWere) {
    const testsupport::BusyCores busy;
    ForgetToolWindowPlaces();
    ShowToolWindowsAtStart(1);
    IniWriteInt(IniPath(), "WindowSettings", "ShowAChValueDialog", 0);
    const auto analogPlace = [this] {
        return std::pair(IniReadInt(IniPath(), "WindowSettings", "AChValueDialogLeft"),
                         IniReadInt(IniPath(), "WindowSettings", "AChValueDialogTop"));
    };
    const WindowsByTitle first = StartAndClose(3);
    ASSERT_EQ(first.size(), 3U);
    EXPECT_THAT(PlacementFaults(first, Screen()), testing::IsEmpty());
    const auto analogSaved = analogPlace();
    for (int start = 2; start <= 5; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        EXPECT_THAT(MovedWindows(first, StartAndClose(3)), testing::IsEmpty());
        EXPECT_EQ(analogPlace(), analogSaved) << "the place saved for the window never shown";
    }
    IniWriteInt(IniPath(), "WindowSettings", "ShowAChValueDialog", 1);
    const WindowsByTitle all = StartAndClose(4);
    ASSERT_EQ(all.size(), 4U);
    EXPECT_THAT(PlacementFaults(all, Screen()), testing::IsEmpty());
    EXPECT_EQ(std::pair(all.at(kToolWindowTitles[1]).frame.left, all.at(kToolWindowTitles[1]).frame.top),
              analogSaved);
}

// A window the user has dragged elsewhere stays there, hidden and shown again and from start to start; the
// others, shown after it, come up clear of it where the screen has room for them.
TEST_P(ToolWindowsOnDesktop, AWindowTheUserMovedKeepsItsPlaceAndTheOthersComeUpClearOfIt) {
    ForgetToolWindowPlaces();
    ShowToolWindowsAtStart(0);
    const std::unique_ptr<ChildProcess> viewer = Start();
    ASSERT_TRUE(viewer->Started());
    const std::uint32_t mainWindow = Settled(*viewer, 1).at(kMainWindow).id;
    ToggleFromTheViewMenu(*viewer, mainWindow, 1);
    const FramedWindow active = Settled(*viewer, 2).at(kToolWindowTitles[0]);
    // Down over the place the analog values window would take under it, and a little to the left.
    const ScreenRect moved{active.frame.left - 40, active.frame.top + 250, active.frame.width,
                           active.frame.height};
    m_desktop->Windows().MoveFrame(active.id, moved.left, moved.top);
    const bool movedThere = !m_desktop->Windows()
                                 .WaitForSettledWindows(
                                     viewer->Pid(),
                                     [&](const std::vector<FramedWindow>& windows) {
                                         return ByTitle(windows).at(kToolWindowTitles[0]).frame == moved;
                                     },
                                     kWindowLimit)
                                 .empty();
    ASSERT_TRUE(movedThere) << "the window manager did not move the window";
    ToggleFromTheViewMenu(*viewer, mainWindow, 2);
    Settled(*viewer, 3);
    ToggleFromTheViewMenu(*viewer, mainWindow, 3);
    const WindowsByTitle all = Settled(*viewer, 4);
    ASSERT_EQ(all.size(), 4U);
    EXPECT_THAT(PlacementFaults(all, Screen()), testing::IsEmpty());
    EXPECT_EQ(all.at(kToolWindowTitles[0]).frame, moved);

    ToggleFromTheViewMenu(*viewer, mainWindow, 1);
    Settled(*viewer, 3);
    ToggleFromTheViewMenu(*viewer, mainWindow, 1);
    EXPECT_THAT(MovedWindows(all, Settled(*viewer, 4)), testing::IsEmpty()) << "hidden and shown again";
    CloseAndWait(*viewer, mainWindow);

    ShowToolWindowsAtStart(1);
    EXPECT_THAT(MovedWindows(all, StartAndClose()), testing::IsEmpty()) << "started again";
}

// A place on a screen that is gone, or with the title bar above or below the screen, brings the window back
// with its whole title bar on the screen.
TEST_P(ToolWindowsOnDesktop, AWindowSavedOffTheScreenComesBackWithItsTitleBarOnIt) {
    const std::pair<const char*, int> saved[] = {
        {"ActiveChannelSettingDialogLeft", 5000},
        {"ActiveChannelSettingDialogTop", 100},
        {"AChValueDialogLeft", -3000},
        {"AChValueDialogTop", -200},
        {"AChValueDialogWidth", 260},
        {"AChValueDialogHeight", 300},
        {"BChValueDialogLeft", 300},
        {"BChValueDialogTop", 3000},
        {"BChValueDialogWidth", 260},
        {"BChValueDialogHeight", 300},
    };
    for (const auto& [key, value] : saved)
        IniWriteInt(IniPath(), "WindowSettings", key, value);
    ShowToolWindowsAtStart(1);
    const WindowsByTitle shown = StartAndClose();
    ASSERT_EQ(shown.size(), 4U);
    for (const char* title : kToolWindowTitles) {
        SCOPED_TRACE(title);
        const FramedWindow& window = shown.at(title);
        const ScreenRect titleBar{window.frame.left, window.frame.top, window.frame.width,
                                  window.titleBarHeight};
        EXPECT_GT(window.titleBarHeight, 0);
        EXPECT_TRUE(Contains(Screen(), titleBar)) << testing::PrintToString(window.frame);
    }
}

// The smallest screen the viewer is made for, and a wide one on which the tool windows fit beside the main
// window.
INSTANTIATE_TEST_SUITE_P(Screens, ToolWindowsOnDesktop,
                         testing::Values(ScreenSize{1280, 1024}, ScreenSize{1600, 1000}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// ---- The tool windows shown from "Вид", at screen scales ----

// A screen, the scale the viewer is run at on it, and the order in which the "Вид" menu shows its three
// tool windows (1 the active channel's, 2 the analog values, 3 the digital values).
struct ScaledScreen {
    ScreenSize size;
    const char* scale = "1";
    std::vector<int> order;
};

void PrintTo(const ScaledScreen& screen, std::ostream* out) {
    *out << screen.size.width << "x" << screen.size.height << " at " << screen.scale;
}

ScreenSize SizeOf(const ScaledScreen& screen) {
    return screen.size;
}

const char* ScaleOf(const ScaledScreen& screen) {
    return screen.scale;
}

class ViewerAtAScale : public ViewerOnScreenSize<ScaledScreen> {
protected:
    // Shows the three tool windows in the parameter's order, each settled before the next.
    void ShowAll(const ChildProcess& viewer, std::uint32_t mainWindow) const {
        for (std::size_t step = 0; step < GetParam().order.size(); ++step) {
            ToggleFromTheViewMenu(viewer, mainWindow, GetParam().order[step]);
            Settled(viewer, step + 2);
        }
    }
};

// Shown one after another with a session open, each tool window takes its place by the frames the window
// manager puts round it and the others: no title bar covers the window above it, no border the one beside
// it, and all of them are whole on the screen, as is the main window with its status bar.
TEST_P(ViewerAtAScale, ToolWindowsShownOneAfterAnotherFromTheViewMenuCoverNoneOfEachOther) {
    const std::unique_ptr<ChildProcess> viewer = Start();
    ASSERT_TRUE(viewer->Started());
    const std::uint32_t mainWindow = Settled(*viewer, 1).at(kMainWindow).id;
    for (std::size_t step = 0; step < GetParam().order.size(); ++step) {
        const int item = GetParam().order[step];
        SCOPED_TRACE(testing::Message() << "after the window of item " << item);
        ToggleFromTheViewMenu(*viewer, mainWindow, item);
        const WindowsByTitle shown = Settled(*viewer, step + 2);
        ASSERT_EQ(shown.size(), step + 2);
        EXPECT_THAT(PlacementFaults(shown, Screen()), testing::IsEmpty());
    }
    CloseAndWait(*viewer, mainWindow);
}

// The window manager takes the frame away from a window that is hidden, and tells a frame of nothing for
// it: each tool window, hidden and shown again from "Вид" again and again, alone or all three, comes back
// exactly where it was, and none of the others moves meanwhile.
TEST_P(ViewerAtAScale, ToolWindowsHiddenAndShownAgainFromTheViewMenuComeBackWhereTheyWere) {
    const std::unique_ptr<ChildProcess> viewer = Start();
    ASSERT_TRUE(viewer->Started());
    const std::uint32_t mainWindow = Settled(*viewer, 1).at(kMainWindow).id;
    ShowAll(*viewer, mainWindow);
    const WindowsByTitle placed = Settled(*viewer, 4);
    ASSERT_EQ(placed.size(), 4U);
    EXPECT_THAT(PlacementFaults(placed, Screen()), testing::IsEmpty());
    for (int round = 1; round <= 2; ++round) {
        for (const int item : {2, 3, 1}) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", the window of item " << item);
            ToggleFromTheViewMenu(*viewer, mainWindow, item);
            WindowsByTitle others = placed;
            others.erase(kToolWindowTitles[item - 1]);
            EXPECT_THAT(MovedWindows(others, Settled(*viewer, 3)), testing::IsEmpty()) << "hidden";
            ToggleFromTheViewMenu(*viewer, mainWindow, item);
            EXPECT_THAT(MovedWindows(placed, Settled(*viewer, 4)), testing::IsEmpty()) << "shown again";
        }
        SCOPED_TRACE(testing::Message() << "round " << round << ", all three");
        for (std::size_t hidden = 1; hidden <= 3; ++hidden) {
            ToggleFromTheViewMenu(*viewer, mainWindow, static_cast<int>(hidden));
            Settled(*viewer, 4 - hidden);
        }
        ShowAll(*viewer, mainWindow);
        EXPECT_THAT(MovedWindows(placed, Settled(*viewer, 4)), testing::IsEmpty()) << "all shown again";
    }
    CloseAndWait(*viewer, mainWindow);
}

// The main window's first size, and a size saved on a screen larger than this one, fit the screen with the
// whole frame, so that neither the title bar nor the status bar lies off it.
TEST_P(ViewerAtAScale, TheMainWindowFitsTheScreen) {
    const std::pair<const char*, int> saved[] = {{"nothing saved", 0},
                                                 {"saved larger than the screen", 1400}};
    for (const auto& [name, width] : saved) {
        SCOPED_TRACE(name);
        IniWriteInt(IniPath(), "WindowSettings", "MainWndWidth", width);
        IniWriteInt(IniPath(), "WindowSettings", "MainWndHeight", width * 3 / 4);
        const std::unique_ptr<ChildProcess> viewer = Start();
        ASSERT_TRUE(viewer->Started());
        // Where the window settles, once the viewer has fitted it into the frame the window manager put round
        // it.
        const WindowsByTitle shown = Settled(*viewer, 1);
        ASSERT_EQ(shown.size(), 1U) << "the viewer showed no window";
        const FramedWindow& window = shown.at(kMainWindow);
        EXPECT_TRUE(Contains(Screen(), window.frame)) << testing::PrintToString(window.frame);
        CloseAndWait(*viewer, window.id);
    }
}

// The smallest screen the viewer is made for and a wide one, at the scale of their desktop and at one and a
// half times it.
INSTANTIATE_TEST_SUITE_P(Screens, ViewerAtAScale,
                         testing::Values(ScaledScreen{{1600, 1000}, "1", {1, 2, 3}},
                                         ScaledScreen{{1600, 1000}, "1.5", {2, 3, 1}},
                                         ScaledScreen{{1280, 1024}, "1", {2, 3, 1}},
                                         ScaledScreen{{1280, 1024}, "1.5", {1, 2, 3}}),
                         [](const testing::TestParamInfo<ScaledScreen>& info) {
                             std::string scale = info.param.scale;
                             std::replace(scale.begin(), scale.end(), '.', '_');
                             return std::to_string(info.param.size.width) + "x" +
                                    std::to_string(info.param.size.height) + "_at_" + scale;
                         });

} // namespace
