// The main window's bars: the status bar on its own, telling a recording main window what its buttons ask;
// the tool bars inside the running viewer, showing the session and changing it; and the frame that builds
// them, feeds them and ends the start when one cannot be built.

#include "controls/KorvChannelFlatComboBox.h"
#include "controls/KorvFlatColorButton.h"
#include "controls/KorvFlatEdit.h"
#include "controls/KorvFlatFREditWithSpin.h"
#include "controls/KorvFlatSIButton.h"
#include "controls/KorvFlatSICButton.h"
#include "controls/KorvFlatSIRButton.h"
#include "controls/KorvFlatSpinButtonCtrl.h"
#include "controls/KorvLineStyleFlatComboBox.h"
#include "controls/KorvLineWidthFlatComboBox.h"
#include "messages/PrivateMessages.h"
#include "platform/core/MainWindow.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/QtMessageDelivery.h"
#include "platform/ui/controls/ProgressCtrl.h"
#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/BarTemplates.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "resources/images/ProgramImages.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"
#include "shell/MainFrame.h"
#include "shell/ReBarLayout.h"
#include "shell/ShellFunctions.h"
#include "shell/TavikApp.h"
#include "shell/TavikSplitterWnd.h"
#include "shell/TavikStatusBar.h"
#include "shell/TavikToolBar1.h"
#include "shell/TavikToolBar2.h"
#include "shell/TavikToolBar3.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/CutTexts.h"
#include "tests/support/FakeTimers.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/RecordingMainWindow.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/WidgetEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QSplitterHandle>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::MainWindowMessage;
using testsupport::SessionPairRecipe;
using testsupport::ViewerInstall;

// The bar's control of that id once the bar's init has bound it; null before.
template <typename Control>
Control* BoundItem(const CWnd& bar, int id) {
    return dynamic_cast<Control*>(bar.GetDlgItem(id));
}

template <typename Control>
Control& Item(const CWnd& bar, int id) {
    auto* control = BoundItem<Control>(bar, id);
    EXPECT_NE(control, nullptr) << id;
    return *control;
}

void Press(QWidget& widget) {
    testsupport::SendMouse(widget, QEvent::MouseButtonPress, widget.rect().center(), Qt::LeftButton,
                           Qt::LeftButton);
}

void Release(QWidget& widget) {
    testsupport::SendMouse(widget, QEvent::MouseButtonRelease, widget.rect().center(), Qt::LeftButton,
                           Qt::NoButton);
}

void Click(QWidget& widget) {
    Press(widget);
    Release(widget);
}

// ---- The status bar on its own ----

class StatusBarTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::InstallQtMessageDelivery();
        RegisterProgramTemplates();
        RegisterProgramImages();
    }

    void SetUp() override { ASSERT_TRUE(m_bar.Create(&m_parent)); }

    // Runs the posted init.
    void Init() {
        ASSERT_TRUE(testsupport::ProcessEventsUntil(
            [&] { return BoundItem<CKorvFlatSIRButton>(m_bar, IDC_SB_MODE_SELECT) != nullptr; }));
    }

    std::vector<UINT> Sent() const {
        std::vector<UINT> messages;
        for (const MainWindowMessage& received : m_mainWindow.Received())
            messages.push_back(received.message);
        return messages;
    }

    std::vector<bool> CheckedModes() const {
        std::vector<bool> checked;
        for (int id = IDC_SB_MODE_SELECT; id <= IDC_SB_MODE_MEASURE; ++id)
            checked.push_back(Item<CKorvFlatSIRButton>(m_bar, id).GetState() != FALSE);
        return checked;
    }

    testsupport::FakeTimers m_timers;
    testsupport::RecordingMainWindow m_mainWindow{UM_STATUSBAR_TEXT};
    testsupport::RecordingWindow m_parent;
    CTavikStatusBar m_bar;
};

// Until its posted init has run the bar shows nothing and sends nothing; the init checks the selection mode
// and tells the main window.
TEST_F(StatusBarTest, IsInertUntilItsInitAndThenSelectsTheFirstMode) {
    m_bar.ShowMeasure(1500);
    m_bar.SetStatusText("Чтение");
    EXPECT_EQ(m_bar.GetDlgItemText(IDC_SB_PERIOD), "");
    EXPECT_EQ(m_bar.GetDlgItemText(IDC_SB_STATUS_TEXT), "");
    EXPECT_TRUE(Sent().empty());

    Init();
    EXPECT_THAT(m_mainWindow.Received(),
                testing::ElementsAre(MainWindowMessage{UM_SET_MOUSE_MODE, 1, 0, {}}));
    EXPECT_THAT(CheckedModes(), testing::ElementsAre(true, false, false, false, false));
    auto& home = Item<CKorvFlatSIButton>(m_bar, IDC_SB_GO_HOME);
    EXPECT_EQ(home.GetToolTip().GetToolText(&home, 101), "В начало сессии...");
}

TEST_F(StatusBarTest, ShowsTheMeasuredIntervalExactlyAndItsFrequency) {
    Init();
    struct Case {
        std::int64_t microseconds;
        const char* period;
        const char* frequency;
    };
    const Case cases[] = {
        {9'605'250'000, "02:40:05:250:000", "0.000"},
        {0, "00:00:00:000:000", "0.000"},
        {1'500, "00:00:00:001:500", "666.667"},
        // Beyond 32 bits: 2^32 + 1 microseconds.
        {4'294'967'297, "01:11:34:967:297", "0.000"},
        {100'000'000'000'000, "27777:46:40:000:000", "0.000"},
    };
    auto& period = Item<CKorvFlatEdit>(m_bar, IDC_SB_PERIOD);
    auto& frequency = Item<CKorvFlatEdit>(m_bar, IDC_SB_FREQUENCY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.microseconds);
        m_bar.ClearMeasure();
        EXPECT_FALSE(period.IsWindowEnabled());
        EXPECT_EQ(period.GetWindowText(), "");
        m_bar.ShowMeasure(c.microseconds);
        EXPECT_EQ(period.GetWindowText(), c.period);
        EXPECT_EQ(frequency.GetWindowText(), c.frequency);
        EXPECT_TRUE(period.IsWindowEnabled());
        EXPECT_TRUE(frequency.IsWindowEnabled());
    }
}

TEST_F(StatusBarTest, ShowsTheStatusTextAndTheProgress) {
    Init();
    m_bar.SetStatusText("Открытие сессии");
    EXPECT_EQ(m_bar.GetDlgItemText(IDC_SB_STATUS_TEXT), "Открытие сессии");
    m_bar.SetProgressRange(2000);
    m_bar.SetProgressPos(1500);
    auto& progress = Item<CProgressCtrl>(m_bar, IDC_SB_PROGRESS);
    int lower = -1;
    int upper = -1;
    progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 2000);
    EXPECT_EQ(progress.GetPos(), 1500);
}

// A mode button asks for its mode and stays the only one checked; the frame's mode checks its button, and a
// mode that has none checks the selection's.
TEST_F(StatusBarTest, TheModeButtonsAskForTheirModeAndShowTheFramesMode) {
    Init();
    m_mainWindow.Clear();
    Click(Item<CKorvFlatSIRButton>(m_bar, IDC_SB_MODE_SELECT + 2));
    EXPECT_THAT(m_mainWindow.Received(),
                testing::ElementsAre(MainWindowMessage{UM_SET_MOUSE_MODE, 3, 0, {}}));
    EXPECT_THAT(CheckedModes(), testing::ElementsAre(false, false, true, false, false));
    m_bar.SetMouseMode(5);
    EXPECT_THAT(CheckedModes(), testing::ElementsAre(false, false, false, false, true));
    m_bar.SetMouseMode(7);
    EXPECT_THAT(CheckedModes(), testing::ElementsAre(true, false, false, false, false));
}

TEST_F(StatusBarTest, TheNavigationButtonsAskTheMainWindowToMove) {
    Init();
    m_mainWindow.Clear();
    for (const int id : {IDC_SB_GO_HOME, IDC_SB_PAGE_LEFT, IDC_SB_PAGE_RIGHT, IDC_SB_GO_END,
                         IDC_SB_PREV_LABEL, IDC_SB_NEXT_LABEL})
        Click(Item<CKorvFlatSIButton>(m_bar, id));
    EXPECT_THAT(Sent(), testing::ElementsAre(UM_GO_HOME, UM_PAGE_LEFT, UM_PAGE_RIGHT, UM_GO_END,
                                             UM_PREV_LABEL, UM_NEXT_LABEL));
}

// The rewind buttons move while held, every 100 ms, and never on a click alone.
TEST_F(StatusBarTest, TheRewindButtonsMoveOnlyWhileHeld) {
    Init();
    auto& back = Item<CKorvFlatSIButton>(m_bar, IDC_SB_SCROLL_BACK);
    auto& forward = Item<CKorvFlatSIButton>(m_bar, IDC_SB_SCROLL_FORWARD);
    m_mainWindow.Clear();
    Click(back);
    Click(forward);
    m_timers.Advance(1s);
    EXPECT_TRUE(Sent().empty());

    Press(back);
    m_timers.Advance(350ms);
    Release(back);
    m_timers.Advance(1s);
    EXPECT_THAT(Sent(), testing::ElementsAre(UM_SCROLL_BACK, UM_SCROLL_BACK, UM_SCROLL_BACK));

    m_mainWindow.Clear();
    Press(forward);
    m_timers.Advance(150ms);
    QEvent ungrab(QEvent::UngrabMouse);
    QApplication::sendEvent(&forward, &ungrab);
    m_timers.Advance(1s);
    EXPECT_THAT(Sent(), testing::ElementsAre(UM_SCROLL_FORWARD));
}

// ---- The tool bars in the running viewer ----

class ToolBarsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { platform::InstallQtMessageDelivery(); }
    ToolBarsTest() { g_strIniPath = m_install.IniPath(); }

    // Starts the viewer, on a session written from the recipe when there is one, and lets the bars' inits
    // and the session's second announcement run.
    void Start(const std::optional<SessionPairRecipe>& recipe = std::nullopt) {
        m_app.reset();
        std::vector<std::string> arguments;
        if (recipe) {
            testsupport::WriteSessionPair(m_install.File("s.gv"), *recipe);
            arguments.push_back(m_install.File("s.gv"));
        }
        m_app = std::make_unique<CTavikApp>(m_install.ExePath(), arguments);
        ASSERT_EQ(m_app->InitInstance(), TRUE);
        ASSERT_TRUE(testsupport::ProcessEventsUntil([&] {
            return BoundItem<CKorvFlatSICButton>(*Frame().ToolBar3(), IDC_TB_CHANNEL_VISIBLE) != nullptr;
        }));
        DocNotifySessionAttached();
    }
    CMainFrame& Frame() const { return *m_app->GetMainFrame(); }
    CTavikDoc& Document() const { return *m_app->GetDocument(); }
    const CTavikToolBar1& Bar1() const { return *Frame().ToolBar1(); }
    const CTavikToolBar2& Bar2() const { return *Frame().ToolBar2(); }
    const CTavikToolBar3& Bar3() const { return *Frame().ToolBar3(); }

    std::vector<bool> SessionButtonsEnabled() const {
        std::vector<bool> enabled;
        for (const int id :
             {IDC_TB_FILE_SAVE, IDC_TB_SESSION_INFO, IDC_TB_CENTER_ACTIVE_CHANNEL, IDC_TB_CENTER_ALL_CHANNELS,
              IDC_TB_AUTOSCALE, IDC_TB_CHANNEL_PROPERTIES, IDC_TB_CALC_CHANNELS})
            enabled.push_back(Item<CKorvFlatSIButton>(Bar1(), id).IsWindowEnabled() != FALSE);
        return enabled;
    }

    ViewerInstall m_install;
    std::unique_ptr<CTavikApp> m_app;
};

TEST_F(ToolBarsTest, TheSessionCommandsAreEnabledOnlyWithASession) {
    Start();
    EXPECT_THAT(SessionButtonsEnabled(), testing::Each(false));
    EXPECT_TRUE(Item<CKorvFlatSIButton>(Bar1(), IDC_TB_FILE_OPEN).IsWindowEnabled());
    EXPECT_TRUE(Item<CKorvFlatSIButton>(Bar1(), IDC_TB_PROFILES).IsWindowEnabled());

    Start(SessionPairRecipe{});
    EXPECT_THAT(SessionButtonsEnabled(), testing::Each(true));
    SendToMainWindow(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_THAT(SessionButtonsEnabled(), testing::Each(false));
}

// A pressed channel toggle stands for hidden curves: a session whose analog curves are all hidden presses
// it, and a click shows them all; a session without digital channels leaves that toggle released and
// disabled.
TEST_F(ToolBarsTest, TheChannelTogglesShowWhetherEveryCurveIsHidden) {
    SessionPairRecipe recipe;
    recipe.analogCount = 3;
    recipe.digitalCount = 0;
    recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
        testsupport::DefaultSettings(analog, digital);
        for (int channel = 0; channel < 3; ++channel)
            analog.Visible[channel] = 0;
    };
    Start(recipe);
    auto& hideAnalog = Item<CKorvFlatSICButton>(Bar2(), IDC_TB_HIDE_ANALOG);
    auto& hideDigital = Item<CKorvFlatSICButton>(Bar2(), IDC_TB_HIDE_DIGITAL);
    EXPECT_TRUE(hideAnalog.GetState());
    EXPECT_TRUE(hideAnalog.IsWindowEnabled());
    EXPECT_FALSE(hideDigital.GetState());
    EXPECT_FALSE(hideDigital.IsWindowEnabled());

    Click(hideAnalog);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(Document().GetChannelVisible(channel), 1) << channel;
    EXPECT_FALSE(hideAnalog.GetState());
}

TEST_F(ToolBarsTest, TheRulerToggleSwitchesThePercentRuler) {
    Start(SessionPairRecipe{});
    auto& percent = Item<CKorvFlatSICButton>(Bar2(), IDC_TB_PERCENT_RULER);
    const BOOL realRuler = g_bRealVRule;
    EXPECT_EQ(percent.GetState(), realRuler ? FALSE : TRUE);
    Click(percent);
    EXPECT_EQ(g_bRealVRule, realRuler ? FALSE : TRUE);
    EXPECT_EQ(percent.GetState(), realRuler ? TRUE : FALSE);
}

// Without the curves' own styles the bar shows one pixel, solid, and lets neither be chosen.
TEST_F(ToolBarsTest, TheActiveChannelsLookShowsPlainWithoutTheCurvesOwnStyles) {
    WriteUseGraphStyle(0);
    SessionPairRecipe recipe;
    recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
        testsupport::DefaultSettings(analog, digital);
        analog.LineWidth[0] = 3;
        analog.LineType[0] = 2;
        analog.Color[0] = static_cast<std::int32_t>(RGB(1, 2, 3));
    };
    Start(recipe);
    ASSERT_EQ(Document().GetActiveChannel(), 0);
    auto& width = Item<CKorvLineWidthFlatComboBox>(Bar3(), IDC_TB_LINE_WIDTH);
    auto& style = Item<CKorvLineStyleFlatComboBox>(Bar3(), IDC_TB_LINE_STYLE);
    EXPECT_EQ(width.GetLineWidth(), 1);
    EXPECT_EQ(style.GetLineStyle(), 0);
    EXPECT_FALSE(width.IsWindowEnabled());
    EXPECT_FALSE(style.IsWindowEnabled());
    EXPECT_EQ(Item<CKorvFlatColorButton>(Bar3(), IDC_TB_CHANNEL_COLOR).GetColor(), RGB(1, 2, 3));

    SendToMainWindow(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_EQ(Item<CKorvFlatColorButton>(Bar3(), IDC_TB_CHANNEL_COLOR).GetColor(),
              GetSysColor(COLOR_GRAYTEXT));
    EXPECT_FALSE(Item<CKorvFlatFREditWithSpin>(Bar3(), IDC_TB_CHANNEL_SCALE).IsWindowEnabled());
}

// With the curves' own styles the bar shows the active channel's and follows its changes.
TEST_F(ToolBarsTest, TheActiveChannelsLookShowsItsOwnStyleWhenTheCurvesUseTheirs) {
    WriteUseGraphStyle(1);
    SessionPairRecipe recipe;
    recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
        testsupport::DefaultSettings(analog, digital);
        analog.LineWidth[0] = 3;
        analog.LineType[0] = 2;
    };
    Start(recipe);
    auto& width = Item<CKorvLineWidthFlatComboBox>(Bar3(), IDC_TB_LINE_WIDTH);
    auto& style = Item<CKorvLineStyleFlatComboBox>(Bar3(), IDC_TB_LINE_STYLE);
    EXPECT_TRUE(width.IsWindowEnabled());
    EXPECT_TRUE(style.IsWindowEnabled());
    EXPECT_EQ(width.GetLineWidth(), 3);
    EXPECT_EQ(style.GetLineStyle(), 2);
    SendToMainWindow(UM_SET_LINE_WIDTH, 5);
    SendToMainWindow(UM_SET_CHANNEL_VISIBLE, 0);
    EXPECT_EQ(width.GetLineWidth(), 5);
    EXPECT_FALSE(Item<CKorvFlatSICButton>(Bar3(), IDC_TB_CHANNEL_VISIBLE).GetState());
}

// The scale shown after an announcement that changed nothing is the first step of the next spin click, and
// the user's typing is never written over by the value coming back.
TEST_F(ToolBarsTest, TheScaleStepsFromWhatItShowsAndKeepsTheUsersText) {
    SessionPairRecipe recipe;
    recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
        testsupport::DefaultSettings(analog, digital);
        analog.KY[0] = 1.2345;
    };
    Start(recipe);
    auto& scale = Item<CKorvFlatFREditWithSpin>(Bar3(), IDC_TB_CHANNEL_SCALE);
    EXPECT_EQ(scale.GetWindowText(), "1.23");
    DocNotifyChannelsChanged();
    testsupport::ClickUpArrow(Item<CKorvFlatSpinButtonCtrl>(Bar3(), IDC_TB_CHANNEL_SCALE_SPIN));
    EXPECT_DOUBLE_EQ(Document().GetActiveChannelKY(), 1.24);
    EXPECT_EQ(scale.GetWindowText(), "1.24");

    scale.SetFocus();
    for (int key = 0; key < 4; ++key)
        testsupport::PressKey(scale, Qt::Key_Backspace);
    EXPECT_EQ(scale.GetWindowText(), "");
    testsupport::PressKey(scale, Qt::Key_2, Qt::NoModifier, "2");
    testsupport::PressKey(scale, Qt::Key_Period, Qt::NoModifier, ".");
    EXPECT_DOUBLE_EQ(Document().GetActiveChannelKY(), 2.0);
    EXPECT_EQ(scale.GetWindowText(), "2.");
    testsupport::PressKey(scale, Qt::Key_5, Qt::NoModifier, "5");
    EXPECT_DOUBLE_EQ(Document().GetActiveChannelKY(), 2.5);
    EXPECT_EQ(scale.GetWindowText(), "2.5");
}

// Every channel of the fullest session is listed; the wheel over the box turns it only while it has the
// focus.
TEST_F(ToolBarsTest, TheChannelBoxListsEveryChannelAndTurnsWithTheWheelOnlyWhenFocused) {
    SessionPairRecipe recipe;
    recipe.analogCount = 32;
    recipe.digitalCount = 64;
    recipe.sampleCount = 200;
    Start(recipe);
    auto& channels = Item<CKorvChannelFlatComboBox>(Bar3(), IDC_TB_ACTIVE_CHANNEL);
    // The channels under their two headings.
    EXPECT_EQ(channels.GetCount(), 96 + 2);
    const int active = Document().GetActiveChannel();
    EXPECT_EQ(channels.GetSelectedChannel(), active);

    testsupport::TurnWheel(channels, true);
    EXPECT_EQ(Document().GetActiveChannel(), active);
    EXPECT_EQ(channels.GetSelectedChannel(), active);

    Frame().activateWindow();
    channels.setFocus();
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return channels.hasFocus(); }));
    testsupport::TurnWheel(channels, true);
    EXPECT_EQ(Document().GetActiveChannel(), active + 1);
    EXPECT_EQ(channels.GetSelectedChannel(), active + 1);
}

// The channel box shows the longest of the session's names whole on its closed face: the bar grows to it, the
// controls after the box move along, and the main window made as small as it goes still holds the whole bar.
TEST_F(ToolBarsTest, TheChannelBoxShowsTheLongestNameWholeAndTheBarGrowsWithIt) {
    SessionPairRecipe recipe;
    recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
        testsupport::DefaultSettings(analog, digital);
        WriteTextField(
            digital.Name[2],
            testsupport::LongestName("Выключатель Q%1 включён, положение главных контактов ячейки ввода", 2));
    };
    Start(recipe);
    EXPECT_THAT(testsupport::CutTexts(Bar3()), testing::IsEmpty());

    Frame().resize(1, 1);
    Frame().layout()->activate();
    const QRect barArea(Bar3().mapTo(&Frame(), QPoint(0, 0)), Bar3().size());
    const QWidget& channels = Item<CKorvChannelFlatComboBox>(Bar3(), IDC_TB_ACTIVE_CHANNEL);
    for (const QWidget* control : Bar3().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect area(control->mapTo(&Frame(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(barArea.contains(area) && Frame().rect().contains(area));
        if (control != &channels)
            EXPECT_FALSE(control->geometry().intersects(channels.geometry()));
    }
}

// ---- The frame with its bars ----

// A session opened from the command line reaches the bars only once they are built: the first announcement
// comes before their init and fills none, the second fills them.
TEST_F(ToolBarsTest, TheBarsFillOnlyAfterTheirInit) {
    SessionPairRecipe recipe;
    recipe.analogCount = 3;
    testsupport::WriteSessionPair(m_install.File("s.gv"), recipe);
    m_app =
        std::make_unique<CTavikApp>(m_install.ExePath(), std::vector<std::string>{m_install.File("s.gv")});
    ASSERT_EQ(m_app->InitInstance(), TRUE);
    EXPECT_EQ(BoundItem<CKorvChannelFlatComboBox>(Bar3(), IDC_TB_ACTIVE_CHANNEL), nullptr);
    ASSERT_TRUE(testsupport::ProcessEventsUntil(
        [&] { return BoundItem<CKorvFlatSICButton>(Bar3(), IDC_TB_CHANNEL_VISIBLE) != nullptr; }));
    auto& channels = Item<CKorvChannelFlatComboBox>(Bar3(), IDC_TB_ACTIVE_CHANNEL);
    EXPECT_EQ(channels.GetCount(), 0);
    EXPECT_FALSE(channels.IsWindowEnabled());
    DocNotifySessionAttached();
    // Three analog and three digital channels under their headings.
    EXPECT_EQ(channels.GetCount(), 3 + 3 + 2);
    EXPECT_TRUE(channels.IsWindowEnabled());
}

// The status messages reach the status bar, the mode button of a mode the keys chose included.
TEST_F(ToolBarsTest, TheFramePassesTheStatusMessagesOn) {
    Start();
    const CTavikStatusBar& bar = *Frame().StatusBar();
    SendToMainWindow(UM_STATUSBAR_TEXT, 0, reinterpret_cast<LPARAM>("Сохранение"));
    SendToMainWindow(UM_STATUSBAR_TEXT, 0, 0);
    EXPECT_EQ(bar.GetDlgItemText(IDC_SB_STATUS_TEXT), "Сохранение");
    SendToMainWindow(UM_STATUSBAR_SHOW_MEASURE, 0, static_cast<LPARAM>(9'605'250'000));
    EXPECT_EQ(bar.GetDlgItemText(IDC_SB_PERIOD), "02:40:05:250:000");
    SendToMainWindow(UM_STATUSBAR_CLEAR_MEASURE);
    EXPECT_EQ(bar.GetDlgItemText(IDC_SB_PERIOD), "");
    SendToMainWindow(UM_STATUSBAR_MOUSE_MODE, MOUSE_MODE_ZOOM_IN);
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_ZOOM_IN);
    EXPECT_TRUE(Item<CKorvFlatSIRButton>(bar, IDC_SB_MODE_SELECT + 2).GetState());
    SendToMainWindow(UM_SET_MOUSE_MODE, MOUSE_MODE_PAN);
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_PAN);
    EXPECT_TRUE(Item<CKorvFlatSIRButton>(bar, IDC_SB_MODE_SELECT + 2).GetState()) << "the plain mode message";
}

// The tool bars sit in a row above the splitter and the status bar below it; the splitter keeps its rules
// in the space left between them.
TEST_F(ToolBarsTest, TheSplitterKeepsItsRulesBetweenTheBars) {
    struct Case {
        const char* name;
        int savedRow0Height;
        // Where the bar between the panes is dragged, from the splitter's top; none: not dragged.
        std::optional<int> dragTo;
    };
    const Case cases[] = {{"none saved", 0, std::nullopt},
                          {"taller than the window", 5000, std::nullopt},
                          {"dragged almost shut", 300, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteMainWndWidth(900);
        WriteMainWndHeight(600);
        WriteRow0Height(c.savedRow0Height);
        Start();
        CTavikSplitterWnd& splitter = *Frame().Splitter();
        const QRect splitterArea(splitter.mapTo(&Frame(), QPoint(0, 0)), splitter.size());
        for (const QWidget* bar : {static_cast<const QWidget*>(Frame().ToolBar1()),
                                   static_cast<const QWidget*>(Frame().ToolBar3())})
            EXPECT_LE(bar->mapTo(&Frame(), QPoint(0, bar->height())).y(), splitterArea.top());
        EXPECT_GE(Frame().StatusBar()->mapTo(&Frame(), QPoint(0, 0)).y(), splitterArea.bottom());

        const int panes = splitter.height() - splitter.handleWidth();
        if (c.dragTo) {
            QSplitterHandle& handle = *splitter.handle(1);
            const QPoint grip = handle.rect().center();
            testsupport::SendMouse(handle, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
            const QPoint to = handle.mapFrom(&splitter, QPoint(grip.x(), *c.dragTo));
            testsupport::SendMouse(handle, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
            testsupport::SendMouse(handle, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
            EXPECT_EQ(splitter.sizes().value(0), 30);
        } else if (c.savedRow0Height == 0) {
            EXPECT_NEAR(splitter.sizes().value(0), panes * 0.75, 1.0);
        } else {
            EXPECT_EQ(splitter.sizes().value(1), 130);
        }
        m_app->GetMainFrame()->close();
    }
}

// The bars keep their widths and take as many rows as the width needs; a bar wider than the row is cut.
TEST(ReBar, ABarThatDoesNotFitStartsANewRow) {
    QWidget host;
    auto* bands = new ReBarLayout(&host, 6);
    // A bar's size is its template's; it may be cut to any width.
    struct Bar : QWidget {
        Bar(QWidget* parent, int width) : QWidget(parent), size(width, 30) {}
        QSize sizeHint() const override { return size; }
        QSize minimumSizeHint() const override { return {0, size.height()}; }
        QSize size;
    };
    std::vector<QWidget*> bars;
    for (const int width : {300, 80, 400}) {
        auto* bar = new Bar(&host, width);
        bands->addWidget(bar);
        bars.push_back(bar);
    }
    struct Case {
        int width;
        std::vector<QRect> placed;
        int height;
    };
    const Case cases[] = {
        {1000, {{0, 0, 300, 30}, {306, 0, 80, 30}, {392, 0, 400, 30}}, 30},
        {700, {{0, 0, 300, 30}, {306, 0, 80, 30}, {0, 30, 400, 30}}, 60},
        {350, {{0, 0, 300, 30}, {0, 30, 80, 30}, {0, 60, 350, 30}}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(bands->heightForWidth(c.width), c.height);
        bands->setGeometry(QRect(0, 0, c.width, c.height));
        for (std::size_t index = 0; index < bars.size(); ++index)
            EXPECT_EQ(bars[index]->geometry(), c.placed[index]) << index;
    }
}

TEST(BarsCreation, AFrameWhoseBarHasNoTemplateFailsToBeCreated) {
    RegisterProgramTemplates();
    CMainFrame frame(nullptr);
    UnregisterDialogTemplate(IDD_TOOL_BAR3);
    EXPECT_FALSE(frame.CreateBars());
    RegisterProgramTemplates();
    CMainFrame complete(nullptr);
    EXPECT_TRUE(complete.CreateBars());
}

} // namespace
