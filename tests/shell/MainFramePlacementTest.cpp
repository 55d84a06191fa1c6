// Where the main window comes up and how its two panes share its height, from start to start, on the
// offscreen platform: its screen is the only one, and the window's menu bar takes its real height once the
// window is shown, as on a desktop.

#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"
#include "shell/MainFrame.h"
#include "shell/TavikApp.h"
#include "shell/TavikSplitterWnd.h"
#include "shell/TavikStatusBar.h"
#include "shell/TavikToolBar1.h"
#include "shell/TavikToolBar2.h"
#include "shell/TavikToolBar3.h"
#include "tests/shell/ViewerInstall.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>

#include <memory>
#include <utility>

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
        SavePlacement({40, 50, 1100, 700});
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
    ASSERT_GE(area.width(), 1200);
    ASSERT_GE(area.height(), 800);
    SavePlacement({40, 50, 1100, 700});
    Start();
    // What the frame adds to the window's size, and the title bar counted before the window has a frame.
    const QSize frame = Frame().frameGeometry().size() - Frame().size();
    const int titleBar = Frame().style()->pixelMetric(QStyle::PM_TitleBarHeight);
    struct Case {
        const char* name;
        QRect saved;
        QRect shown; // the frame's corner and the window's inside
    };
    const Case cases[] = {
        {"on the screen", {40, 50, 1100, 700}, {40, 50, 1100, 700}},
        {"nothing saved but the size: the frame's corner at the screen's",
         {0, 0, 1100, 700},
         {0, 0, 1100, 700}},
        {"on a screen to the right that is gone",
         {5000, 50, 1100, 700},
         {area.right() + 1 - 1100 - frame.width(), 50, 1100, 700}},
        {"title bar above the screen", {40, -10, 1100, 700}, {40, area.top(), 1100, 700}},
        {"below and left of the screen, a title bar above it",
         {-3000, 5000, 1100, 700},
         {area.left(), area.bottom() + 1 - 700 - titleBar, 1100, 700}},
        {"title bar wider than the screen",
         {40, 50, 3000, 700},
         {area.left(), 50, area.width() - frame.width(), 700}},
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

// Made as small as it goes, the window still shows every control of its bars whole, the tool bars over the
// graph and the status bar under it, and both panes keep their least height: the least size comes from the
// bars, so a larger font makes it larger.
TEST_F(MainFramePlacementTest, AtItsLeastSizeTheWindowShowsEveryControlOfItsBarsWhole) {
    const QFont applicationFont = QApplication::font();
    QFont largerFont = applicationFont;
    largerFont.setPixelSize(QFontInfo(applicationFont).pixelSize() * 3 / 2);
    QSize leastAtApplicationFont;
    for (const QFont& font : {applicationFont, largerFont}) {
        SCOPED_TRACE(font.pixelSize());
        QApplication::setFont(font);
        Start();
        Frame().resize(1, 1);
        Frame().layout()->activate();
        const QSize least = Frame().size();
        if (font == applicationFont)
            leastAtApplicationFont = least;
        else
            EXPECT_GT(least.width(), leastAtApplicationFont.width());
        const QRect splitter(Splitter().mapTo(&Frame(), QPoint(0, 0)), Splitter().size());
        const std::pair<const char*, const QWidget*> bars[] = {{"tool bar 1", Frame().ToolBar1()},
                                                               {"tool bar 2", Frame().ToolBar2()},
                                                               {"tool bar 3", Frame().ToolBar3()},
                                                               {"status bar", Frame().StatusBar()}};
        for (const auto& [name, bar] : bars) {
            SCOPED_TRACE(name);
            const QRect barArea(bar->mapTo(&Frame(), QPoint(0, 0)), bar->size());
            EXPECT_FALSE(barArea.intersects(splitter));
            for (const QWidget* control : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QRect area(control->mapTo(&Frame(), QPoint(0, 0)), control->size());
                EXPECT_TRUE(barArea.contains(area) && Frame().rect().contains(area))
                    << "a control at " << area.x() << "," << area.y() << " " << area.width() << "x"
                    << area.height() << " in a window of " << least.width() << "x" << least.height();
            }
        }
        for (const int pane : Splitter().sizes())
            EXPECT_GE(pane, 30);
        Close();
    }
    QApplication::setFont(applicationFont);
}

// At a screen scale of one and a half the smallest screen the viewer is made for, 1280 x 1024, is one of
// 853 x 682 of the program's pixels, on which the program's font and bars keep their sizes: the same as a
// font one and a half times as large on that screen. Made as small as it goes, the window fits such a screen:
// the status bar wraps its groups onto rows below, the tool bars take rows of their own.
TEST_F(MainFramePlacementTest, AtItsLeastSizeTheWindowFitsTheSmallestScreenAtAScaleOfOneAndAHalf) {
    const QFont applicationFont = QApplication::font();
    QFont scaledFont = applicationFont;
    scaledFont.setPixelSize(QFontInfo(applicationFont).pixelSize() * 3 / 2);
    QApplication::setFont(scaledFont);
    Start();
    Frame().resize(1, 1);
    Frame().layout()->activate();
    EXPECT_LE(Frame().width(), 1280 * 2 / 3);
    EXPECT_LE(Frame().height(), 1024 * 2 / 3);
    const CTavikStatusBar& statusBar = *Frame().StatusBar();
    EXPECT_GE(statusBar.height(), 2 * statusBar.sizeHint().height());
    const QRect barArea(statusBar.mapTo(&Frame(), QPoint(0, 0)), statusBar.size());
    for (const QWidget* control : statusBar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect area(control->mapTo(&Frame(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(barArea.contains(area) && Frame().rect().contains(area));
    }
    Close();
    QApplication::setFont(applicationFont);
}

} // namespace
