/*
 * Tests CTavikApp's start-up through InitInstance and Run. When start-up fails for lack of
 * settings, database or a readable command-line file, it must leave exactly one message and exit
 * status 1. When it succeeds, it must set the program globals, show the frame, and open a session
 * or convert a card file named on the command line. Each test builds a fresh ViewerInstall, which
 * supplies the executable, settings and database paths and records every message shown.
 */
#include "shell/CardConversion.h"
#include "shell/MainFrame.h"
#include "shell/TavikApp.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/SessionPairWriter.h"

#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing::HasSubstr;
using testsupport::ViewerInstall;

TEST(Startup, EndsWithTheReasonWhenItsFilesAreMissingOrBroken) {
    struct Case {
        const char* name;
        bool withSettings;
        ViewerInstall::Database database;
        UINT icon;
        const char* text; // before the path, with why under it; empty: the engine's own words
    };
    const Case cases[] = {
        {"no settings file", false, ViewerInstall::Database::Made, MB_ICONERROR, "Не могу открыть "},
        {"not a database", true, ViewerInstall::Database::NotADatabase, MB_ICONWARNING, ""},
        // The database is looked at first.
        {"neither", false, ViewerInstall::Database::Missing, MB_ICONWARNING, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own install with or without the settings file and with the database
        // made, missing or not a database.
        ViewerInstall install(c.withSettings, c.database);
        CTavikApp app(install.ExePath(), {});
        // Failure is reported as FALSE with no main frame made.
        EXPECT_EQ(app.InitInstance(), FALSE);
        EXPECT_EQ(app.GetMainFrame(), nullptr);
        const auto messages = install.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].type & MB_ICONMASK, c.icon);
        EXPECT_EQ(messages[0].caption, "TAVIK_3");
        // The full text is the case's words, the settings path and a second line giving the
        // reason. With no words given, only a non-empty text is required.
        if (*c.text)
            EXPECT_EQ(messages[0].text, c.text + install.IniPath() + "\nФайл не найден.");
        else
            EXPECT_FALSE(messages[0].text.empty());
        // Start-up never makes the files it checks.
        EXPECT_EQ(std::filesystem::exists(install.DatabasePath()),
                  c.database != ViewerInstall::Database::Missing);
        EXPECT_EQ(std::filesystem::exists(install.IniPath()), c.withSettings);
    }
}

// A command-line file that does not exist ends start-up with one message naming that path.
TEST(Startup, APathThatCannotBeReadEndsTheProgram) {
    ViewerInstall install;
    CTavikApp app(install.ExePath(), {install.File("gone.gv")});
    EXPECT_EQ(app.InitInstance(), FALSE);
    ASSERT_EQ(install.Messages().size(), 1u);
    EXPECT_EQ(install.Messages()[0].text,
              "Не могу открыть файл " + install.File("gone.gv") + "\nФайл не найден.");
}

// A script or launcher that starts the viewer learns from its exit status whether it ran.
TEST(Startup, ExitsWithStatusOneWhenStartUpEndsWithAMessage) {
    struct Case {
        const char* name;
        bool withSettings;
        ViewerInstall::Database database;
        const char* argument; // inside the install's folder; empty for none
    };
    const Case cases[] = {
        {"no settings file", false, ViewerInstall::Database::Made, ""},
        {"no database", true, ViewerInstall::Database::Missing, ""},
        {"a path that cannot be read", true, ViewerInstall::Database::Made, "gone.gv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerInstall install(c.withSettings, c.database);
        std::vector<std::string> arguments;
        if (*c.argument)
            arguments.push_back(install.File(c.argument));
        CTavikApp app(install.ExePath(), arguments);
        // Run returns 1 when start-up ends with its one message.
        EXPECT_EQ(app.Run(), 1);
        EXPECT_EQ(install.Messages().size(), 1u);
    }

    // A program that started ends as its event loop does.
    ViewerInstall install;
    CTavikApp app(install.ExePath(), {});
    // The zero-delay timer fires once the event loop runs and ends it with status 0, which Run
    // must return.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(install.Messages().empty());
}

TEST(Startup, ASessionOnTheCommandLineIsShownAndAnnouncedAgainASecondLater) {
    ViewerInstall install;
    const std::string gv = install.File("s.gv");
    testsupport::WriteSessionPair(gv, {});
    CTavikApp app(install.ExePath(), {gv});
    ASSERT_EQ(app.InitInstance(), TRUE);
    EXPECT_TRUE(install.Messages().empty());
    // A started program is in select mode, and its settings and database paths are those of the
    // install.
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_SELECT);
    EXPECT_EQ(g_strIniPath, install.IniPath());
    EXPECT_EQ(g_strDatabasePath, install.DatabasePath());
    ASSERT_TRUE(app.GetDocument()->HasSession());
    EXPECT_EQ(g_strSessionPath, gv);
    CMainFrame* frame = app.GetMainFrame();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle().toStdString(), "TAVIK_3 - " + gv);
    // The announce timer runs right after start-up. The wait below allows five seconds for it to
    // fire once and stop.
    EXPECT_TRUE(frame->IsTimerRunning(kAnnounceSessionTimer));
    // The timer stops itself after announcing once.
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return !frame->IsTimerRunning(kAnnounceSessionTimer); },
                                                std::chrono::seconds(5)));
}

TEST(Startup, OnlyASessionPathOpensASession) {
    ViewerInstall install;
    std::filesystem::create_directory(install.File("d.ext"));
    // The pair lies side by side, in a folder named like a summary: the command line may name either file,
    // and the folder's name plays no part.
    testsupport::WriteSessionPair(install.File("d.ext/s.gv"), {});
    // "S.GV" in capitals matches no kind, so this argument opens nothing and shows no message.
    std::ofstream(install.File("S.GV")) << "x";
    struct Case {
        std::string argument;
        std::string opened; // empty: no session
    };
    const Case cases[] = {
        {install.File("d.ext/s.ext"), install.File("d.ext/s.gv")},
        {install.File("S.GV"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        CTavikApp app(install.ExePath(), {c.argument});
        ASSERT_EQ(app.InitInstance(), TRUE);
        EXPECT_EQ(g_strSessionPath, c.opened);
        EXPECT_EQ(app.GetDocument()->HasSession(), !c.opened.empty());
        // The announce timer runs only when a session was opened.
        EXPECT_EQ(app.GetMainFrame()->IsTimerRunning(kAnnounceSessionTimer), !c.opened.empty());
    }
    EXPECT_TRUE(install.Messages().empty());
}

// The conversion dialog runs on a card file named on the command line, and the session it hands back is shown
// as one named there would be.
TEST(Startup, ACardFileOnTheCommandLineIsConvertedAndTheSessionHandedBackOpened) {
    ViewerInstall install;
    const std::string card = install.File("data.rgd");
    std::ofstream(card) << "x";
    const std::string gv = install.File("5_3_8_16.gv");
    testsupport::WriteSessionPair(gv, {});
    struct Case {
        const char* name;
        std::string handedBack;
    };
    const Case cases[] = {{"a session", gv}, {"nothing", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, bool>> runs;
        // The conversion dialog is replaced by a runner that records each call and hands back this
        // case's path. It is reset below, so later tests get the default.
        SetConversionDialogRunner([&](const std::string& cardPath, bool quick) {
            runs.emplace_back(cardPath, quick);
            return c.handedBack;
        });
        CTavikApp app(install.ExePath(), {card});
        ASSERT_EQ(app.InitInstance(), TRUE);
        SetConversionDialogRunner({});
        // The card file is converted exactly once, with `quick` false.
        EXPECT_THAT(runs, testing::ElementsAre(std::pair{card, false}));
        // When the runner hands back an empty path, no session is opened and no announcement is
        // started.
        EXPECT_EQ(g_strSessionPath, c.handedBack);
        EXPECT_EQ(app.GetMainFrame()->IsTimerRunning(kAnnounceSessionTimer), !c.handedBack.empty());
    }
    EXPECT_TRUE(install.Messages().empty());
}

} // namespace
