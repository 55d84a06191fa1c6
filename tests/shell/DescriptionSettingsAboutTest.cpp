// The viewer's "Описание сессии", "Настройки пользователя" and "О программе" from its menu: the dialog each
// opens, and what the settings dialog leaves in the settings file and on the screen.

#include "platform/ui/UrlOpener.h"
#include "platform/ui/controls/ListCtrl.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/DocumentDialogs.h"
#include "session/document/MenuCommands.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"
#include "shell/MainFrame.h"
#include "shell/ShellFunctions.h"
#include "shell/TavikApp.h"
#include "shell/TavikView1.h"
#include "tests/card_ui/UtcTime.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"
#include "tests/support/SessionPairWriter.h"
#include "tools/AboutDialog.h"
#include "tools/SessionInfoDialog.h"
#include "tools/UserSettingDialog.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace {

using testsupport::Item;

// Reads the whole file in binary, so the settings file can be compared byte for byte. A file that
// cannot be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    // The counter filters the widget's events from construction. Qt removes a filter when the
    // filter object is destroyed, so counting ends with the counter's scope.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes every event, paints included, on to the widget. Counting
        // therefore does not change what is drawn.
        return false;
    }
    int paints = 0;
};

class DescriptionSettingsAboutTest : public testing::Test {
protected:
    DescriptionSettingsAboutTest() { InstallDocumentDialogs(&m_install.Services()); }
    // The app is destroyed before the document dialogs are uninstalled, so it never runs without
    // the dialogs the constructor routed to the install's services.
    ~DescriptionSettingsAboutTest() override {
        m_app.reset();
        InstallDocumentDialogs(nullptr);
    }

    void Start(bool withSession) {
        std::vector<std::string> arguments;
        if (withSession) {
            testsupport::SessionPairRecipe recipe;
            // These are the values the description test reads back from its list as the sample
            // count and the start time.
            recipe.sampleCount = 5000;
            recipe.startTime = 1.291e15;
            WriteSessionPair(m_install.File("s.gv"), recipe);
            arguments.push_back(m_install.File("s.gv"));
        }
        m_app = std::make_unique<CTavikApp>(m_install.ExePath(), arguments);
        ASSERT_EQ(m_app->InitInstance(), TRUE);
    }
    CMainFrame& Frame() const { return *m_app->GetMainFrame(); }

    // Runs "Настройки пользователя" with the user's act on the dialog; answers how often the main graph was
    // painted meanwhile.
    int RunUserSettings(std::function<void(CUserSettingDialog&)> act) {
        // The counter lives only for this call. It counts paints of the main graph view from
        // sending the command until the dialog has been handled.
        PaintCounter counter(*FindView1());
        testsupport::ModalUser user;
        user.Then<CUserSettingDialog>(std::move(act));
        Frame().SendMessage(WM_COMMAND, ID_USER_SETTINGS);
        EXPECT_TRUE(user.Done());
        return counter.paints;
    }

    // Searches the dialog's direct children for CUserSettingPage3 pages and clicks the black-print
    // button on each one found. The Apply test shows that this click toggles the flag.
    static void ClickBlackPrint(CUserSettingDialog& dialog) {
        for (QObject* child : dialog.children())
            if (auto* page = dynamic_cast<CUserSettingPage3*>(child))
                Item<QPushButton>(*page, IDC_USER_SETTING_BLACK_PRINT).click();
    }

    testsupport::ViewerInstall m_install;
    std::unique_ptr<CTavikApp> m_app;
};

TEST_F(DescriptionSettingsAboutTest, TheDescriptionShowsTheOpenSession) {
    const testsupport::UtcTime utc;
    Start(true);
    std::string count;
    std::string start;
    testsupport::ModalUser user;
    user.Then<CSessionInfoDialog>([&](CSessionInfoDialog& dialog) {
        const auto& list = Item<CListCtrl>(dialog, IDC_SESSION_INFO_LIST);
        // Rows 2 and 5 of column 1 are copied out while the dialog is still up. Only then is the
        // close button clicked.
        count = list.GetItemText(2, 1);
        start = list.GetItemText(5, 1);
        Item<QPushButton>(dialog, IDC_SESSION_INFO_CLOSE).click();
    });
    Frame().SendMessage(WM_COMMAND, ID_SESSION_INFO);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(count, "5000");
    EXPECT_EQ(start, "29/11/2010, 03:06:40");
}

TEST_F(DescriptionSettingsAboutTest, CancelLeavesTheSettingsFileAsItWasAndRepaints) {
    Start(true);
    // Snapshots the settings file bytes and the black-print flag. Cancel, after toggling the flag,
    // must leave both unchanged and still have repainted the graph at least once.
    const std::string before = Bytes(m_install.IniPath());
    const BOOL blackPrint = g_bBlackPrint;
    const int paints = RunUserSettings([](CUserSettingDialog& dialog) {
        ClickBlackPrint(dialog);
        Item<QPushButton>(dialog, IDC_USER_SETTING_CANCEL).click();
    });
    EXPECT_EQ(Bytes(m_install.IniPath()), before);
    EXPECT_EQ(g_bBlackPrint, blackPrint);
    EXPECT_GT(paints, 0);
}

TEST_F(DescriptionSettingsAboutTest, ApplyWritesAllTwelveKeys) {
    Start(false);
    {
        // A settings file that holds none of the user's settings.
        std::ofstream file(m_install.IniPath(), std::ios::trunc);
        // Only an unrelated section and key are written. Every user key found afterwards must
        // therefore have been written by Apply.
        file << "[OtherSettings]\nOpenFilePreView=0\n";
    }
    const BOOL blackPrint = g_bBlackPrint;
    RunUserSettings([](CUserSettingDialog& dialog) {
        ClickBlackPrint(dialog);
        Item<QPushButton>(dialog, IDC_USER_SETTING_APPLY).click();
    });
    const std::string ini = m_install.IniPath();
    // Three keys under MainSettings and nine under ViewAndPrnSettings make the twelve of the
    // test's name. A key counts as written when it reads back non-empty.
    for (const char* key : {"FlashCardDriveName", "DefaultDataFilePath", "DefaultProfileID"})
        EXPECT_NE(IniReadString(ini, "MainSettings", key), "") << key;
    for (const char* key : {"ViewColor", "PrnColor", "ViewRuleTextAndScaleColor", "PrnRuleTextAndScaleColor",
                            "RealVRule", "DrawScale", "ScaleStyle", "BlackPrint", "UseGraphStyle"})
        EXPECT_NE(IniReadString(ini, "ViewAndPrnSettings", key), "") << key;
    // Apply stores the toggled flag, both in the file and in g_bBlackPrint: 0 before gives 1
    // after, and 1 gives 0. ViewColor must hold g_crViewColor as an int.
    EXPECT_EQ(IniReadInt(ini, "ViewAndPrnSettings", "BlackPrint"), blackPrint ? 0 : 1);
    EXPECT_EQ(g_bBlackPrint, blackPrint ? 0 : 1);
    EXPECT_EQ(IniReadInt(ini, "ViewAndPrnSettings", "ViewColor"), static_cast<int>(g_crViewColor));
}

class RecordingOpener : public platform::UrlOpener {
public:
    // Installs itself as the URL opener for its lifetime and uninstalls itself on destruction.
    // Open only counts calls.
    RecordingOpener() { platform::InstallUrlOpener(this); }
    ~RecordingOpener() override { platform::InstallUrlOpener(nullptr); }
    void Open(std::string_view) override { ++opened; }
    int opened = 0;
};

TEST_F(DescriptionSettingsAboutTest, AboutOpensTheAboutBoxAlways) {
    Start(false);
    RecordingOpener opener;
    testsupport::ModalUser user;
    user.Then<CAboutDialog>([](CAboutDialog& dialog) { Item<QPushButton>(dialog, IDC_ABOUT_CLOSE).click(); });
    // Both commands are enabled with no session open. Running About must open no URL, so opened
    // stays 0.
    EXPECT_TRUE(IsCommandEnabled(Frame(), ID_APP_ABOUT));
    EXPECT_TRUE(IsCommandEnabled(Frame(), ID_USER_SETTINGS));
    Frame().SendMessage(WM_COMMAND, ID_APP_ABOUT);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(opener.opened, 0);
}

} // namespace
