// Where the main window comes up and how its two panes share its height, from start to start, on the
// offscreen platform: its screen is the only one, and the window's menu bar takes its real height once the
// window is shown, as on a desktop.

#include "session/ProgramGlobals.h"
#include "session/SettingsFile.h"
#include "shell/MainFrame.h"
#include "shell/TavikApp.h"
#include "shell/TavikSplitterWnd.h"
#include "tests/shell/ViewerInstall.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace {

using testsupport::ViewerInstall;

class MainFramePlacementTest : public testing::Test {
protected:
    MainFramePlacementTest() { g_strIniPath = m_install.IniPath(); }

    void Start() {
        m_app.reset();
        m_app = std::make_unique<CTavikApp>(m_install.ExePath(), std::vector<std::string>{});
        ASSERT_EQ(m_app->InitInstance(), TRUE);
    }
    void Close() { m_app->GetMainFrame()->close(); }
    CMainFrame& Frame() const { return *m_app->GetMainFrame(); }
    CTavikSplitterWnd& Splitter() const { return *Frame().Splitter(); }
    // The height the two panes share, without the bar between them.
    int PanesHeight() const { return Splitter().height() - Splitter().handleWidth(); }

    static void SavePlacement(const QRect& placement) {
        WriteMainWndLeft(placement.left());
        WriteMainWndTop(placement.top());
        WriteMainWndWidth(placement.width());
        WriteMainWndHeight(placement.height());
    }

    ViewerInstall m_install;
    std::unique_ptr<CTavikApp> m_app;
};

// The saved graph pane height is the pane's own: the lower pane gets the rest of the splitter, or 130 pixels
// when the graph pane would not leave it any; without a saved height the graph gets three quarters.
TEST_F(MainFramePlacementTest, ThePanesShareTheSplitterByTheirRulesAndComeBackTheSame) {
    struct Case {
        const char* name;
        int savedRow0Height;
    };
    const Case cases[] = {{"fits the window", 300}, {"taller than the window", 2000}, {"none saved", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavePlacement({40, 50, 700, 540});
        WriteRow0Height(c.savedRow0Height);
        Start();
        const QList<int> sizes = Splitter().sizes();
        ASSERT_EQ(sizes.size(), 2);
        EXPECT_EQ(sizes[0] + sizes[1], PanesHeight());
        if (c.savedRow0Height == 300)
            EXPECT_EQ(sizes[0], 300);
        else if (c.savedRow0Height == 2000)
            EXPECT_EQ(sizes[1], 130);
        else
            EXPECT_NEAR(sizes[0], PanesHeight() * 0.75, 1.0);
        for (int restart = 1; restart <= 3; ++restart) {
            Close();
            EXPECT_EQ(ReadRow0Height(), sizes[0]);
            Start();
            EXPECT_EQ(Splitter().sizes(), sizes) << "restart " << restart;
        }
    }
}

// The saved position is the frame's corner, the size the window's inside; the frame around it is known once
// the window is shown, and then the whole title bar must be on the screen.
TEST_F(MainFramePlacementTest, AWindowWhoseTitleBarWouldBeOffTheScreenIsMovedOntoIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(area.width(), 800);
    ASSERT_GE(area.height(), 600);
    SavePlacement({40, 50, 700, 540});
    Start();
    // What the frame adds to the window's size.
    const QSize frame = Frame().frameGeometry().size() - Frame().size();
    struct Case {
        const char* name;
        QRect saved;
        QRect shown; // the frame's corner and the window's inside
    };
    const Case cases[] = {
        {"on the screen", {40, 50, 700, 540}, {40, 50, 700, 540}},
        {"nothing saved but the size: the frame's corner at the screen's",
         {0, 0, 700, 540},
         {0, 0, 700, 540}},
        {"on a screen to the right that is gone",
         {5000, 50, 700, 540},
         {area.right() + 1 - 700 - frame.width(), 50, 700, 540}},
        {"title bar above the screen", {40, -10, 700, 540}, {40, area.top(), 700, 540}},
        {"below and left of the screen",
         {-3000, 5000, 700, 540},
         {area.left(), area.bottom() + 1 - 540, 700, 540}},
        {"title bar wider than the screen",
         {40, 50, 3000, 540},
         {area.left(), 50, area.width() - frame.width(), 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavePlacement(c.saved);
        Start();
        EXPECT_EQ(Frame().pos(), c.shown.topLeft());
        EXPECT_EQ(Frame().size(), c.shown.size());
        // Saved where it was shown.
        Close();
        EXPECT_EQ(QRect(ReadMainWndLeft(), ReadMainWndTop(), ReadMainWndWidth(), ReadMainWndHeight()),
                  c.shown);
    }
}

} // namespace
