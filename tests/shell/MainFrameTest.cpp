#include "shell/MainFrame.h"
#include "card/ui/MMCFormatDialog.h"
#include "card/ui/ModuleDialog.h"
#include "card/ui/ProfileDialog.h"
#include "messages/PrivateMessages.h"
#include "platform/core/MainWindow.h"
#include "platform/ui/QtMessageDelivery.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"
#include "shell/CardConversion.h"
#include "shell/TavikApp.h"
#include "shell/TavikBChannelValueDialog.h"
#include "shell/TavikSplitterWnd.h"
#include "shell/TavikView1.h"
#include "tests/shell/MenuItems.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/CardFileBuilder.h"
#include "tests/support/FileDialogUser.h"
#include "tests/support/ModalUser.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/SessionPairWriter.h"
#include "tools/TavikOpenFileDialog.h"
#include "tools/TavikSaveAsFileDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QSplitter>
#include <QTimer>

#include <map>
#include <memory>
#include <utility>

namespace {

using testing::ElementsAre;
using testsupport::ViewerInstall;

// Stands in for the document's open dialog, recording that it was asked.
class OpenDialogProbe : public DocumentDialogs {
public:
    // Installs itself as the document's dialogs while alive and removes itself on destruction.
    // ChooseSessionToOpen records the folder and returns false, as a cancelled choice does, so no
    // session opens.
    OpenDialogProbe() { InstallDocumentDialogs(this); }
    ~OpenDialogProbe() override { InstallDocumentDialogs(nullptr); }
    bool ChooseSessionToOpen(const std::string& folder, std::string*) override {
        folders.push_back(folder);
        return false;
    }
    std::vector<std::string> folders;
};

class MainFrameTest : public testing::Test {
protected:
    // Starts the viewer, with the session of the pair when there is one.
    void Start(bool withSession) {
        // The previous app is destroyed before the next is built.
        m_app.reset();
        std::vector<std::string> arguments;
        if (withSession) {
            testsupport::SessionPairRecipe recipe;
            recipe.analogCount = 3;
            WriteSessionPair(m_install.File("s.gv"), recipe);
            arguments.push_back(m_install.File("s.gv"));
        }
        m_app = std::make_unique<CTavikApp>(m_install.ExePath(), arguments);
        ASSERT_EQ(m_app->InitInstance(), TRUE);
    }
    CMainFrame& Frame() const { return *m_app->GetMainFrame(); }
    CTavikDoc& Document() const { return *m_app->GetDocument(); }

    // Whether each command's menu item is enabled once its menu has been updated, by id.
    std::map<UINT, bool> MenuStates() const {
        // Maps each command id to its item's enabled state after the menu update. In the tests,
        // operator[] on an id absent from the menu inserts false.
        std::map<UINT, bool> states;
        for (const auto& [id, item] : testsupport::UpdatedMenuItems(Frame()))
            states[id] = item->isEnabled();
        return states;
    }

    ViewerInstall m_install;
    std::unique_ptr<CTavikApp> m_app;
};

TEST_F(MainFrameTest, CommandsWhoseDialogsDoNotExistYetStayDisabled) {
    Start(false);
    std::map<UINT, bool> states = MenuStates();
    // Without a session the menu has 30 command items. The first group is enabled anyway; the
    // second is off until a session is open. ID_FILE_PRINT is checked only while no session is
    // open.
    EXPECT_EQ(states.size(), 30u);
    for (const UINT id : {ID_FILE_OPEN, ID_HELP_CONTENTS, ID_FILE_CONVERT, ID_FILE_QUICK_CONVERT,
                          ID_USER_SETTINGS, ID_APP_ABOUT})
        EXPECT_TRUE(states[id]) << id;
    for (const UINT id : {ID_FILE_CLOSE, ID_CENTER_ACTIVE_CHANNEL, ID_AUTOSCALE, ID_ADD_LABEL,
                          ID_CHANNEL_PROPERTIES, ID_FILE_PRINT})
        EXPECT_FALSE(states[id]) << id;

    Start(true);
    states = MenuStates();
    for (const UINT id :
         {ID_FILE_CLOSE, ID_CENTER_ACTIVE_CHANNEL, ID_AUTOSCALE, ID_ADD_LABEL, ID_CHANNEL_PROPERTIES})
        EXPECT_TRUE(states[id]) << id;
}

TEST_F(MainFrameTest, ToolBarButtonsTakeTheCommandRouteAndItsUpdateRules) {
    // The probe is installed before Start, so the open button's request reaches it. The center and
    // properties requests, disabled without a session, never reach the document. Only the open
    // request is recorded, with the default data folder.
    OpenDialogProbe dialogs;
    Start(false);
    // Disabled while no session is open: the document's handler is never reached.
    SendToMainWindow(UM_TB_CENTER_ACTIVE_CHANNEL);
    SendToMainWindow(UM_TB_CHANNEL_PROPERTIES);
    SendToMainWindow(UM_TB_FILE_OPEN);
    EXPECT_THAT(dialogs.folders, ElementsAre(g_strDefaultDataFilePath));

    Start(true);
    // With a session, centring moves the active channel's KSeek from 0.2 to 0.5.
    Document().SetActiveChannelKSeek(0.2);
    SendToMainWindow(UM_TB_CENTER_ACTIVE_CHANNEL);
    EXPECT_EQ(Document().GetActiveChannelKSeek(), 0.5);
}

// Both conversion commands, from the menu or the tool bar, run the dialog on the card folder's data.rgd and
// open the session it hands back in place of the open one; handing back nothing leaves the open one.
TEST_F(MainFrameTest, ConversionCommandsOpenTheSessionTheDialogHandsBack) {
    Start(true);
    const std::string converted = m_install.File("5_3_8_16.gv");
    testsupport::WriteSessionPair(converted, {});
    std::vector<std::pair<std::string, bool>> runs;
    std::string handedBack;
    // Stands in for the conversion dialog: it records the card path and the quick flag and returns
    // handedBack. handedBack is empty on the first run, so the open session stays.
    SetConversionDialogRunner([&](const std::string& cardPath, bool quick) {
        runs.emplace_back(cardPath, quick);
        return handedBack;
    });
    Frame().SendMessage(WM_COMMAND, ID_FILE_CONVERT);
    EXPECT_EQ(g_strSessionPath, m_install.File("s.gv"));
    handedBack = converted;
    SendToMainWindow(UM_TB_FILE_QUICK_CONVERT);
    // Cleared right after the second run, so the stored runner does not outlive the locals it
    // captures by reference.
    SetConversionDialogRunner({});
    // One full conversion, then one quick conversion, each given an empty card path.
    EXPECT_THAT(runs, ElementsAre(std::pair{std::string(), false}, std::pair{std::string(), true}));
    EXPECT_EQ(g_strSessionPath, converted);
    EXPECT_EQ(Frame().windowTitle().toStdString(), "TAVIK_3 - " + converted);
}

// The quick conversion of a card whose last session is open in the viewer, as a conversion that opened its
// last session leaves it: allowed to write over the session's files, it closes the session, writes them
// afresh and opens the session again, with no word of a file it cannot open.
TEST_F(MainFrameTest, TheQuickConversionWritesOverTheOpenSessionAndOpensItAgain) {
    platform::InstallQtMessageDelivery(); // the conversion's workers report to its dialog
    Start(false);
    // The card drive and the data folder both point at the install folder, so the conversion reads
    // the data.rgd written below and writes its session there.
    g_strFlashCardDriveName = m_install.File("");
    g_strDefaultDataFilePath = m_install.File("");
    const RgdSessionHeader header = testsupport::ValidRgdSessionHeader();
    // A formatted card with one valid session header and four blocks carrying that session's id
    // and the numbers 0 to 3.
    testsupport::CardFileBuilder card = testsupport::CardFileBuilder::Formatted((17 + 8) * kRgdPageSize, 4);
    card.SessionHeader(0, header);
    for (std::uint32_t number = 0; number < 4; ++number)
        card.Block(number, {header.SessionId, number});
    card.Write(m_install.File("data.rgd"));
    // Every question box is answered yes, so the overwrite question is accepted.
    m_install.Services().SetAutomaticAnswer(IDYES);
    testsupport::ModalUser user; // ends a dialog left up, so that a failure cannot hang the test

    // The first quick conversion writes and opens the session without any message. Its path is
    // kept for the checks.
    Frame().SendMessage(WM_COMMAND, ID_FILE_QUICK_CONVERT);
    const std::string converted = g_strSessionPath;
    ASSERT_FALSE(converted.empty());
    ASSERT_TRUE(m_install.Messages().empty());
    // A label marks the open document. After the second conversion, a count of 0 shows the session
    // was reopened from the rewritten files rather than kept.
    Document().SetLabelCount(1);

    SendToMainWindow(UM_TB_FILE_QUICK_CONVERT);

    const auto messages = m_install.Messages();
    // Exactly one message: the overwrite question naming the open session's file, and no report of
    // a file that cannot be opened.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Файл " + converted + " уже существует. Перезаписать его?");
    EXPECT_EQ(g_strSessionPath, converted);
    EXPECT_TRUE(Document().HasSession());
    EXPECT_EQ(Document().GetLabelCount(), 0) << "opened afresh";
}

// "Управление модулями" from the menu and from tool bar 1's module button, with no session open.
TEST_F(MainFrameTest, TheFormatCardCommandAndItsButtonRunTheFormatDialog) {
    Start(false);
    int shown = 0;
    testsupport::ModalUser user;
    for (int run = 0; run < 2; ++run) {
        // One action is queued per expected appearance, both before any command is sent. Each
        // clicks the dialog's close button.
        user.Then<MMCFormatDialog>([&](MMCFormatDialog& dialog) {
            ++shown;
            dynamic_cast<CButton&>(*dialog.GetDlgItem(IDC_FORMAT_CLOSE)).click();
        });
    }
    Frame().SendMessage(WM_COMMAND, ID_FORMAT_CARD);
    SendToMainWindow(UM_TB_FORMAT_CARD);
    // shown reaches 2 only if both the menu command and the tool bar button opened the dialog.
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(user.Done());
}

TEST_F(MainFrameTest, TheModulesCommandAndItsButtonRunTheModuleDialog) {
    Start(false);
    int shown = 0;
    testsupport::ModalUser user;
    for (int run = 0; run < 2; ++run) {
        user.Then<CModuleDialog>([&](CModuleDialog& dialog) {
            ++shown;
            dynamic_cast<CButton&>(*dialog.GetDlgItem(IDC_MODULE_CLOSE)).click();
        });
    }
    Frame().SendMessage(WM_COMMAND, ID_MODULES);
    SendToMainWindow(UM_TB_MODULES);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(user.Done());
}

TEST_F(MainFrameTest, TheProfilesCommandAndItsButtonRunTheProfileDialog) {
    Start(false);
    int shown = 0;
    testsupport::ModalUser user;
    for (int run = 0; run < 2; ++run) {
        user.Then<CProfileDialog>([&](CProfileDialog& dialog) {
            ++shown;
            dynamic_cast<CButton&>(*dialog.GetDlgItem(IDC_PROFILE_CLOSE)).click();
        });
    }
    Frame().SendMessage(WM_COMMAND, ID_PROFILES);
    SendToMainWindow(UM_TB_PROFILES);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(user.Done());
}

TEST_F(MainFrameTest, TheTitleNamesTheOpenSessionUntilItIsClosed) {
    Start(true);
    // The title is "TAVIK_3 - " followed by the session path. ID_FILE_CLOSE drops the session and
    // leaves "TAVIK_3" alone.
    EXPECT_EQ(Frame().windowTitle().toStdString(), "TAVIK_3 - " + m_install.File("s.gv"));
    Frame().SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_FALSE(Document().HasSession());
    EXPECT_EQ(Frame().windowTitle().toStdString(), "TAVIK_3");
}

TEST_F(MainFrameTest, PlacementIsWrittenOnCloseAndComesBackTheSame) {
    Start(false);
    // The frame's corner and the window's inside, both within the offscreen screen.
    Frame().move(40, 50);
    Frame().resize(1100, 700);
    // Three close-and-start rounds. Each close writes the placement and the graph pane height to
    // the settings file, and each start must restore the same position and size.
    for (int start = 0; start < 3; ++start) {
        Frame().close();
        EXPECT_EQ(ReadMainWndLeft(), 40);
        EXPECT_EQ(ReadMainWndTop(), 50);
        EXPECT_EQ(ReadMainWndWidth(), 1100);
        EXPECT_EQ(ReadMainWndHeight(), 700);
        EXPECT_EQ(ReadRow0Height(), Frame().Splitter()->sizes().value(0));
        Start(false);
        EXPECT_EQ(Frame().pos(), QPoint(40, 50)) << "start " << start;
        EXPECT_EQ(Frame().size(), QSize(1100, 700)) << "start " << start;
    }
    // A minimised window keeps the rectangle it had when shown normally.
    Frame().showMinimized();
    Frame().close();
    EXPECT_EQ(ReadMainWndLeft(), 40);
    EXPECT_EQ(ReadMainWndTop(), 50);
    EXPECT_EQ(ReadMainWndWidth(), 1100);
    EXPECT_EQ(ReadMainWndHeight(), 700);
}

TEST_F(MainFrameTest, APlacementWithoutSizeGivesAWindowOfDefaultSize) {
    Start(false);
    // A saved width of 0 with a height of 300. The next start must still give a window over 600 x
    // 400 whose graph view has some height.
    WriteMainWndWidth(0);
    WriteMainWndHeight(300);
    Start(false);
    EXPECT_GT(Frame().width(), 600);
    EXPECT_GT(Frame().height(), 400);
    EXPECT_GT(Frame().View1()->height(), 0);
}

TEST_F(MainFrameTest, ChannelMessagesActOnTheDocument) {
    Start(true);
    int channel = 2;
    // The channel number goes by pointer in wParam, and a null wParam leaves the active channel at
    // 2. The scale likewise goes by pointer in lParam; the null one is ignored, so channel 2's KY
    // stays 3.5.
    SendToMainWindow(UM_SET_ACTIVE_CHANNEL, reinterpret_cast<WPARAM>(&channel));
    EXPECT_EQ(Document().GetActiveChannel(), 2);
    SendToMainWindow(UM_SET_ACTIVE_CHANNEL, 0);
    EXPECT_EQ(Document().GetActiveChannel(), 2);

    double ky = 3.5;
    SendToMainWindow(UM_SET_CHANNEL_SCALE, 0, reinterpret_cast<LPARAM>(&ky));
    SendToMainWindow(UM_SET_CHANNEL_SCALE, 0, 0);
    EXPECT_EQ(Document().GetChannelKY(2), 3.5);

    // Hiding the analog channels turns off channels 0 to 2 but leaves channel 32, which only the
    // digital message hides.
    SendToMainWindow(UM_SHOW_ANALOG_CHANNELS, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Document().GetChannelVisible(i), 0) << i;
    EXPECT_EQ(Document().GetChannelVisible(32), 1);
    SendToMainWindow(UM_SHOW_DIGITAL_CHANNELS, 0);
    EXPECT_EQ(Document().GetChannelVisible(32), 0);
}

TEST_F(MainFrameTest, TheStatusBarsLabelButtonsGoToThePreviousAndNextLabel) {
    Start(true);
    CTavikDoc& doc = Document();
    // The view spans 0 to 100, with labels at 50 and 500. Next centres the 100-wide view on 500,
    // giving 450 to 550. Previous centres on 50, giving 0 to 100.
    doc.SetViewRange(0, 100);
    for (const double position : {50.0, 500.0}) {
        doc.AddLabel(0, 0, 100, 100, 0, 0);
        doc.SetLabelPosition(doc.GetLabelCount() - 1, position);
    }
    for (const UINT id : {ID_LABEL_PROPERTIES, ID_DELETE_LABELS, ID_GO_TO_LABEL})
        EXPECT_TRUE(MenuStates()[id]) << id;
    SendToMainWindow(UM_NEXT_LABEL);
    EXPECT_EQ(doc.GetViewStart(), 450);
    EXPECT_EQ(doc.GetViewEnd(), 550);
    SendToMainWindow(UM_PREV_LABEL);
    EXPECT_EQ(doc.GetViewStart(), 0);
    EXPECT_EQ(doc.GetViewEnd(), 100);
}

TEST_F(MainFrameTest, TheValueRulerButtonSwitchesBetweenPhysicalAndPercent) {
    Start(false);
    // wParam 0 selects physical values: g_bRealVRule becomes TRUE and the file gets RealVRule=1.
    // wParam 1 selects percent and writes 0.
    SendToMainWindow(UM_SET_VALUE_RULER_MODE, 0);
    EXPECT_EQ(g_bRealVRule, TRUE);
    EXPECT_EQ(ReadRealVRule(), 1);
    SendToMainWindow(UM_SET_VALUE_RULER_MODE, 1);
    EXPECT_EQ(g_bRealVRule, FALSE);
    EXPECT_EQ(ReadRealVRule(), 0);
}

TEST_F(MainFrameTest, MouseModesAreSetByBothMessages) {
    Start(false);
    SendToMainWindow(UM_STATUSBAR_MOUSE_MODE, MOUSE_MODE_ZOOM_IN);
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_ZOOM_IN);
    SendToMainWindow(UM_SET_MOUSE_MODE, MOUSE_MODE_PAN);
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_PAN);
}

// Help on the digital values window, in front of the main window, has its own topic.
TEST_F(MainFrameTest, HelpAsksForTheTopicOfTheWindowInFront) {
    Start(false);
    std::vector<UINT> contexts;
    m_app->SetHelpHandler([&](UINT context) { contexts.push_back(context); });
    // With the main window in front the context is 40001. With the digital values window active it
    // is 41401. Help contents after hiding that window gives 40001 again.
    SendToMainWindow(UM_CONTEXT_HELP);
    CTavikBChannelValueDialog& values = *Frame().DigitalValuesWindow();
    values.show();
    values.activateWindow();
    // Events are pumped until the values window has become the active window, before help is asked
    // for.
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return QApplication::activeWindow() == &values; }));
    SendToMainWindow(UM_CONTEXT_HELP);
    values.hide();
    Frame().SendMessage(WM_COMMAND, ID_HELP_CONTENTS);
    EXPECT_THAT(contexts, ElementsAre(40001u, 41401u, 40001u));
}

// "Открыть сессию" chooses in the open dialog, which starts in the folder the document gives it and hands
// back the file accepted; cancelling hands back nothing.
TEST_F(MainFrameTest, TheSessionToOpenIsChosenInTheOpenDialog) {
    // Calls the install's ChooseSessionToOpen directly, without starting a viewer, first accepting
    // and then cancelling.
    testsupport::WriteSessionPair(m_install.File("s.gv"), {});
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        std::string folderShown;
        QTimer user;
        // Every 5 ms the timer looks for the open dialog as the active modal widget with s.gv
        // selected. Once found, it stops, notes the folder shown (with a trailing slash, as the
        // install's paths have), then accepts or rejects.
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<CTavikOpenFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !testsupport::SelectFileInDialog(*dialog, QStringLiteral("s.gv")))
                return;
            user.stop();
            folderShown = dialog->directory().path().toStdString() + "/";
            if (accept)
                static_cast<QDialog*>(dialog)->accept();
            else
                dialog->reject();
        });
        user.start(5);
        // The path starts as "untouched", so a cancel can be seen to leave it alone.
        std::string path = "untouched";
        EXPECT_EQ(m_install.Services().ChooseSessionToOpen(m_install.File(""), &path), accept);
        EXPECT_EQ(folderShown, m_install.File(""));
        EXPECT_EQ(path, accept ? m_install.File("s.gv") : "untouched");
    }
}

// F1 where the keyboard focus of a file dialog is (its file list or its name edit) asks for the dialog's
// topic.
void PressF1In(CFileDialog& dialog) {
    QTimer user;
    // Polls every 5 ms until the dialog is visible. It then sends an F1 press and release to the
    // focus widget, or to the dialog when nothing has focus, and rejects, so DoModal returns
    // IDCANCEL.
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!dialog.isVisible())
            return;
        user.stop();
        QWidget* focus = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, {});
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, {});
        QApplication::sendEvent(focus, &release);
        dialog.reject();
    });
    user.start(5);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(MainFrameTest, F1OverAFileDialogAsksForTheDialogsTopic) {
    Start(true);
    std::vector<UINT> contexts;
    m_app->SetHelpHandler([&](UINT context) { contexts.push_back(context); });
    CTavikOpenFileDialog open(Document().GetLastSessionFolder());
    PressF1In(open);
    CTavikSaveAsFileDialog saveAs(Document().GetSession());
    PressF1In(saveAs);
    // The open dialog gives 40604 and the save-as dialog 40606, in that order.
    EXPECT_THAT(contexts, ElementsAre(40604u, 40606u));
}

} // namespace
