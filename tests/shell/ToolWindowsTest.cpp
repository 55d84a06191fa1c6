// The three channel tool windows inside the running viewer: what they show of the session, what the user's
// changes in them do to the document, and how the main window places, shows and toggles them.

#include "controls/KorvChannelFlatComboBox.h"
#include "controls/KorvFlatFREditWithSpin.h"
#include "controls/KorvFlatSpinButtonCtrl.h"
#include "controls/KorvLineStyleFlatComboBox.h"
#include "controls/KorvLineWidthFlatComboBox.h"
#include "messages/PrivateMessages.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/MainWindow.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"
#include "shell/MainFrame.h"
#include "shell/TavikAChannelValueDialog.h"
#include "shell/TavikActiveChannelSettingDialog.h"
#include "shell/TavikApp.h"
#include "shell/TavikBChannelValueDialog.h"
#include "shell/TavikSplitterWnd.h"
#include "tests/shell/MenuItems.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TabOrder.h"
#include "tests/support/WidgetEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

using testing::ElementsAre;
using testsupport::SessionPairRecipe;
using testsupport::ViewerInstall;

class ToolWindowsTest : public testing::Test {
protected:
    ToolWindowsTest() { g_strIniPath = m_install.IniPath(); }

    // Starts the viewer, on a session written from the recipe when there is one.
    void Start(const std::optional<SessionPairRecipe>& recipe = std::nullopt) {
        m_app.reset();
        std::vector<std::string> arguments;
        if (recipe) {
            testsupport::WriteSessionPair(m_install.File("s.gv"), *recipe);
            arguments.push_back(m_install.File("s.gv"));
        }
        m_app = std::make_unique<CTavikApp>(m_install.ExePath(), arguments);
        ASSERT_EQ(m_app->InitInstance(), TRUE);
    }
    CMainFrame& Frame() const { return *m_app->GetMainFrame(); }
    CTavikDoc& Document() const { return *m_app->GetDocument(); }
    CTavikActiveChannelSettingDialog& ActiveWindow() const { return *Frame().ActiveChannelWindow(); }

    template <typename Control>
    Control& Item(int id) const {
        auto* control = dynamic_cast<Control*>(ActiveWindow().GetDlgItem(id));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    CKorvFlatFREditWithSpin& Edit(int id) const { return Item<CKorvFlatFREditWithSpin>(id); }

    // Whether each "Вид" window command is checked, in command order.
    std::vector<bool> ViewChecks() const {
        const std::map<UINT, const QAction*> items = testsupport::UpdatedMenuItems(Frame());
        std::vector<bool> checks;
        for (UINT id = ID_VIEW_ACTIVE_CHANNEL_WINDOW; id <= ID_VIEW_DIGITAL_VALUES_WINDOW; ++id)
            checks.push_back(items.at(id)->isChecked());
        return checks;
    }

    std::vector<CDialog*> Windows() const {
        return {Frame().ActiveChannelWindow(), Frame().AnalogValuesWindow(), Frame().DigitalValuesWindow()};
    }

    ViewerInstall m_install;
    std::unique_ptr<CTavikApp> m_app;
};

void ClickRow(CListCtrl& list, int row) {
    const QPoint at = list.visualItemRect(list.topLevelItem(row)).center();
    testsupport::SendMouse(*list.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    testsupport::SendMouse(*list.viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// A row the user picks makes its channel active; a channel of the other kind leaves the list without a
// selected row, and the program's deselection sends nothing, so the active channel stays.
TEST_F(ToolWindowsTest, AValuesRowMakesItsChannelActiveAndTheOtherListLetsGo) {
    Start(SessionPairRecipe{});
    CTavikAChannelValueDialog& analog = *Frame().AnalogValuesWindow();
    CTavikBChannelValueDialog& digital = *Frame().DigitalValuesWindow();
    auto& analogList = const_cast<CKorvACVListCtrl&>(analog.ValueList());
    auto& digitalList = const_cast<CKorvBCVListCtrl&>(digital.ValueList());
    ASSERT_EQ(analogList.GetItemCount(), 2);
    ASSERT_EQ(digitalList.GetItemCount(), 3);
    EXPECT_EQ(analogList.GetNextItem(-1, LVNI_SELECTED), Document().GetActiveChannel());

    ClickRow(digitalList, 2);
    EXPECT_EQ(Document().GetActiveChannel(), 34);
    EXPECT_EQ(analogList.GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_EQ(digitalList.GetNextItem(-1, LVNI_SELECTED), 2);

    int channel = 32;
    SendToMainWindow(UM_SET_ACTIVE_CHANNEL, reinterpret_cast<WPARAM>(&channel));
    EXPECT_EQ(analogList.GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_EQ(digitalList.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(Document().GetActiveChannel(), 32);
}

// The cursor moving on by one sample rewrites the value of the one channel whose text changes, and nothing
// else.
TEST_F(ToolWindowsTest, AMoveOfTheCursorRewritesOnlyTheRowsWhoseValueChanged) {
    SessionPairRecipe recipe;
    recipe.analogCount = 4;
    recipe.code = [](int channel, std::int64_t sample) { return channel == 2 && sample >= 11 ? 900 : 100; };
    Start(recipe);
    const CKorvACVListCtrl& list = Frame().AnalogValuesWindow()->ValueList();
    SendToMainWindow(UM_CURSOR_POSITION, 0, 10);
    const std::string before = list.GetItemText(2, 1);
    std::set<int> rewritten;
    QObject::connect(list.model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& first, const QModelIndex& last) {
                         for (int row = first.row(); row <= last.row(); ++row)
                             rewritten.insert(row);
                     });
    SendToMainWindow(UM_CURSOR_POSITION, 0, 11);
    EXPECT_EQ(rewritten, std::set<int>{2});
    EXPECT_NE(list.GetItemText(2, 1), before);
}

// The least size is the window's outer size, its frame included; the list keeps filling the inside.
TEST_F(ToolWindowsTest, AValuesWindowDraggedSmallerStopsAtItsLeastSize) {
    Start(SessionPairRecipe{});
    CTavikBChannelValueDialog& digital = *Frame().DigitalValuesWindow();
    digital.show();
    digital.resize(150, 120);
    EXPECT_EQ(digital.frameGeometry().size(), QSize(200, 200));
    EXPECT_EQ(digital.ValueList().geometry(), QRect(3, 5, digital.width() - 6, digital.height() - 10));
}

// Without the session's own line styles the width and style boxes show 1 and solid, disabled, whatever the
// channel has; with them they show and take the channel's.
TEST_F(ToolWindowsTest, TheLineBoxesFollowTheChannelOnlyWithItsOwnStyles) {
    Start(SessionPairRecipe{});
    Document().SetActiveChannelLineWidth(3);
    Document().SetActiveChannelLineType(PS_DASH);
    auto& width = Item<CKorvLineWidthFlatComboBox>(IDC_ACTIVE_CHANNEL_LINE_WIDTH);
    auto& style = Item<CKorvLineStyleFlatComboBox>(IDC_ACTIVE_CHANNEL_LINE_STYLE);
    EXPECT_EQ(width.GetLineWidth(), 1);
    EXPECT_EQ(style.GetLineStyle(), PS_SOLID);
    EXPECT_FALSE(width.IsWindowEnabled());
    EXPECT_FALSE(style.IsWindowEnabled());
    EXPECT_TRUE(Edit(IDC_ACTIVE_CHANNEL_SCALE).IsWindowEnabled());

    g_bUseGraphStyle = TRUE;
    Document().NotifyChannelsChanged();
    g_bUseGraphStyle = FALSE;
    EXPECT_EQ(width.GetLineWidth(), 3);
    EXPECT_EQ(style.GetLineStyle(), PS_DASH);
    EXPECT_TRUE(width.IsWindowEnabled());

    m_app->GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_FALSE(Edit(IDC_ACTIVE_CHANNEL_SCALE).IsWindowEnabled());
    EXPECT_EQ(Edit(IDC_ACTIVE_CHANNEL_SCALE).GetWindowText(), "0.00");
    EXPECT_EQ(width.GetLineWidth(), 1);
}

// A value shown with fewer decimals than it has is written again on every refresh, so the spin's first
// click already sends the next step; typed digits are sent one by one and the edit keeps the typed text.
TEST_F(ToolWindowsTest, TheNumberEditsSendEveryChangeOnceAndKeepWhatIsTyped) {
    Start(SessionPairRecipe{});
    Document().SetActiveChannelKY(1.2345);
    Document().NotifyChannelsChanged();
    CKorvFlatFREditWithSpin& scale = Edit(IDC_ACTIVE_CHANNEL_SCALE);
    EXPECT_EQ(scale.GetWindowText(), "1.23");
    testsupport::ClickUpArrow(Item<CKorvFlatSpinButtonCtrl>(IDC_ACTIVE_CHANNEL_SCALE_SPIN));
    EXPECT_DOUBLE_EQ(Document().GetActiveChannelKY(), 1.24);
    EXPECT_EQ(scale.GetWindowText(), "1.24");

    CKorvFlatFREditWithSpin& nominal = Edit(IDC_ACTIVE_CHANNEL_NOMINAL);
    nominal.SetWindowText("");
    std::vector<double> sent;
    for (const char digit : {'1', '2'}) {
        testsupport::PressKey(nominal, Qt::Key_0 + (digit - '0'), Qt::NoModifier, QString(QChar(digit)));
        sent.push_back(Document().GetActiveChannelNominal());
    }
    EXPECT_THAT(sent, ElementsAre(1.0, 12.0));
    EXPECT_EQ(nominal.GetWindowText(), "12");
}

// Tab reaches the fields of each window in the order they stand, the scale and the offset among them.
TEST_F(ToolWindowsTest, TabReachesTheFieldsInTheirOrder) {
    Start(SessionPairRecipe{});
    for (const CDialog* window : Windows())
        EXPECT_THAT(testsupport::TabOrderFaults(*window), testing::IsEmpty());
}

TEST_F(ToolWindowsTest, TheChannelBoxListsEveryChannelAndTurnsWithTheWheelOnlyWhenFocused) {
    SessionPairRecipe recipe;
    recipe.analogCount = 32;
    recipe.digitalCount = 64;
    recipe.sampleCount = 200;
    Start(recipe);
    auto& channels = Item<CKorvChannelFlatComboBox>(IDC_ACTIVE_CHANNEL_CHOICE);
    // The channels under their two headings.
    EXPECT_EQ(channels.GetCount(), 96 + 2);
    EXPECT_EQ(channels.GetSelectedChannel(), Document().GetActiveChannel());

    const int active = Document().GetActiveChannel();
    testsupport::TurnWheel(channels, true);
    EXPECT_EQ(Document().GetActiveChannel(), active);
    EXPECT_EQ(channels.GetSelectedChannel(), active);

    ActiveWindow().show();
    ActiveWindow().activateWindow();
    channels.setFocus();
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return channels.hasFocus(); }));
    testsupport::TurnWheel(channels, true);
    EXPECT_EQ(Document().GetActiveChannel(), active + 1);
}

// The "Вид" commands show a hidden window and hide a shown one, and the menu checks the shown ones.
TEST_F(ToolWindowsTest, TheViewCommandsToggleTheWindowsAndCheckTheShownOnes) {
    Start();
    EXPECT_THAT(ViewChecks(), ElementsAre(false, false, false));
    Frame().SendMessage(WM_COMMAND, ID_VIEW_ANALOG_VALUES_WINDOW);
    EXPECT_TRUE(Frame().AnalogValuesWindow()->isVisible());
    EXPECT_THAT(ViewChecks(), ElementsAre(false, true, false));
    Frame().SendMessage(WM_COMMAND, ID_VIEW_DIGITAL_VALUES_WINDOW);
    Frame().SendMessage(WM_COMMAND, ID_VIEW_ANALOG_VALUES_WINDOW);
    EXPECT_THAT(ViewChecks(), ElementsAre(false, false, true));
    // Escape in a tool window hides it.
    testsupport::PressKey(*Frame().DigitalValuesWindow(), Qt::Key_Escape);
    EXPECT_FALSE(Frame().DigitalValuesWindow()->isVisible());
    EXPECT_THAT(ViewChecks(), ElementsAre(false, false, false));
}

// Each window comes back where it was closed, shown or hidden as it was, start after start, without
// growing.
TEST_F(ToolWindowsTest, PlacementIsWrittenOnCloseAndComesBackTheSame) {
    Start();
    CDialog* windows[] = {Frame().ActiveChannelWindow(), Frame().AnalogValuesWindow(),
                          Frame().DigitalValuesWindow()};
    windows[0]->move(60, 70);
    // Shown first, as the user moves it.
    windows[1]->show();
    windows[1]->move(300, 80);
    windows[1]->resize(260, 330);
    windows[2]->move(500, 90);
    windows[2]->resize(230, 240);
    const QSize activeSize = windows[0]->size();
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        Frame().close();
        EXPECT_EQ(ReadShowAChValueDialog(), 1);
        EXPECT_EQ(ReadShowBChValueDialog(), 0);
        EXPECT_EQ(ReadAChValueDialogWidth(), 260);
        Start();
        // The frame's corner and the window's inside.
        EXPECT_EQ(QRect(Frame().ActiveChannelWindow()->pos(), Frame().ActiveChannelWindow()->size()),
                  QRect(QPoint(60, 70), activeSize));
        EXPECT_EQ(QRect(Frame().AnalogValuesWindow()->pos(), Frame().AnalogValuesWindow()->size()),
                  QRect(300, 80, 260, 330));
        EXPECT_EQ(QRect(Frame().DigitalValuesWindow()->pos(), Frame().DigitalValuesWindow()->size()),
                  QRect(500, 90, 230, 240));
        EXPECT_FALSE(Frame().ActiveChannelWindow()->isVisible());
        EXPECT_TRUE(Frame().AnalogValuesWindow()->isVisible());
        EXPECT_FALSE(Frame().DigitalValuesWindow()->isVisible());
    }
}

// Windows at saved places that are never shown are placed before their frames are known, with a frame
// guessed: start after start they are saved at the places they were given, however the guess differs from
// the frame the desktop puts round the shown main window.
TEST_F(ToolWindowsTest, WindowsNeverShownKeepTheirSavedPlacesFromStartToStart) {
    WriteActiveChannelSettingDialogLeft(60);
    WriteActiveChannelSettingDialogTop(70);
    WriteAChValueDialogLeft(300);
    WriteAChValueDialogTop(80);
    WriteAChValueDialogWidth(260);
    WriteAChValueDialogHeight(330);
    WriteBChValueDialogLeft(500);
    WriteBChValueDialogTop(90);
    WriteBChValueDialogWidth(230);
    WriteBChValueDialogHeight(240);
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        Start();
        Frame().close();
        EXPECT_THAT(
            (std::vector<int>{ReadActiveChannelSettingDialogLeft(), ReadActiveChannelSettingDialogTop(),
                              ReadAChValueDialogLeft(), ReadAChValueDialogTop(), ReadBChValueDialogLeft(),
                              ReadBChValueDialogTop()}),
            ElementsAre(60, 70, 300, 80, 500, 90));
    }
}

// Shows each window in turn, as the "Вид" commands do, and answers its outer rectangle once it has its frame.
std::vector<QRect> ShownFrames(const std::vector<CDialog*>& windows) {
    std::vector<QRect> frames;
    for (CDialog* window : windows) {
        window->show();
        EXPECT_TRUE(
            testsupport::ProcessEventsUntil([&] { return window->frameGeometry() != window->geometry(); }));
        frames.push_back(window->frameGeometry());
    }
    return frames;
}

// The settings file as the program ships it holds no place for the windows: they come up down the right
// edge of the screen, whole on it, none over another nor over the main window's bars, the values windows
// lower where the screen needs it.
TEST_F(ToolWindowsTest, WithoutSavedPlacesTheWindowsComeUpOneUnderAnotherOnTheScreen) {
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect mainWindow = Frame().frameGeometry();
    const QRect graph(Frame().Splitter()->mapToGlobal(QPoint(0, 0)), Frame().Splitter()->size());
    const QRect bars[] = {{mainWindow.topLeft(), QPoint(mainWindow.right(), graph.top() - 1)},
                          {QPoint(mainWindow.left(), graph.bottom() + 1), mainWindow.bottomRight()}};
    const std::vector<QRect> frames = ShownFrames(Windows());
    for (std::size_t index = 0; index < frames.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(screen.contains(frames[index]));
        EXPECT_EQ(frames[index].right(), screen.right());
        for (std::size_t other = 0; other < index; ++other)
            EXPECT_FALSE(frames[index].intersects(frames[other])) << other;
        for (const QRect& bar : bars)
            EXPECT_FALSE(frames[index].intersects(bar));
    }
}

// A place on a screen that is gone, or with the title bar above or below the screen, brings the window back
// with its whole title bar on the screen, its frame counted.
TEST_F(ToolWindowsTest, AWindowSavedOffTheScreenComesBackWithItsTitleBarOnIt) {
    WriteActiveChannelSettingDialogLeft(5000);
    WriteActiveChannelSettingDialogTop(100);
    WriteAChValueDialogLeft(-3000);
    WriteAChValueDialogTop(-200);
    WriteAChValueDialogWidth(260);
    WriteAChValueDialogHeight(300);
    WriteBChValueDialogLeft(700);
    WriteBChValueDialogTop(3000);
    WriteBChValueDialogWidth(260);
    WriteBChValueDialogHeight(300);
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const std::vector<CDialog*> windows = Windows();
    const std::vector<QRect> frames = ShownFrames(windows);
    for (std::size_t index = 0; index < frames.size(); ++index) {
        SCOPED_TRACE(index);
        const int titleBarHeight = windows[index]->geometry().top() - frames[index].top();
        EXPECT_TRUE(
            screen.contains(QRect(frames[index].topLeft(), QSize(frames[index].width(), titleBarHeight))));
    }
    EXPECT_EQ(frames[0].right(), screen.right());
    EXPECT_EQ(frames[1].topLeft(), screen.topLeft());
    EXPECT_EQ(frames[2].left(), 700);
    EXPECT_EQ(windows[1]->size(), QSize(260, 300));
}

// Records, for every values window coming up, whether the main window's own window was already shown: the
// desktop stacks a window mapped before its owner under it.
class ShowOrder : public QObject {
public:
    explicit ShowOrder(const std::unique_ptr<CTavikApp>& app) : m_app(app) { qApp->installEventFilter(this); }
    ~ShowOrder() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && dynamic_cast<CTavikAChannelValueDialog*>(watched)) {
            const CMainFrame* frame = m_app ? m_app->GetMainFrame() : nullptr;
            frameShownFirst.push_back(frame && frame->windowHandle() && frame->windowHandle()->isVisible());
        }
        return false;
    }
    std::vector<bool> frameShownFirst;

private:
    const std::unique_ptr<CTavikApp>& m_app;
};

TEST_F(ToolWindowsTest, AWindowShownAtStartComesUpAfterTheMainWindow) {
    Start();
    Frame().AnalogValuesWindow()->show();
    Frame().close();
    ShowOrder order(m_app);
    Start();
    EXPECT_THAT(order.frameShownFirst, ElementsAre(true));
}

} // namespace
