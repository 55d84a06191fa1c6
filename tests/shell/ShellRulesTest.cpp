/*
 * Table-driven tests of small shell rules that work on strings alone: the name of a file beside
 * the executable, the request a command-line path makes, the frame's title, and the help topic of
 * a window class. Each test feeds its cases through one function and compares the result.
 * SCOPED_TRACE marks which case failed.
 */
#include "shell/CommandLine.h"
#include "shell/ContextHelp.h"
#include "shell/FrameTitle.h"
#include "shell/ProgramPaths.h"

#include <gtest/gtest.h>

namespace {

// The file name takes the executable's own extension off, if its last path component has one, and
// puts the given one on. "/opt/.hidden" becomes "/opt/.hidden.ini": a name that only begins with a
// dot is not taken as having an extension.
TEST(ProgramPaths, TheFilesBesideTheExecutableTakeItsName) {
    struct Case {
        const char* exe;
        const char* ini;
    };
    const Case cases[] = {
        {"/opt/tavik/TAVIK_3", "/opt/tavik/TAVIK_3.ini"},
        {"/opt/tavik/TAVIK_3.bin", "/opt/tavik/TAVIK_3.ini"},
        // A dot in a folder's name is no extension of the file's.
        {"/opt/tavik.3/TAVIK_3", "/opt/tavik.3/TAVIK_3.ini"},
        {"/opt/.hidden", "/opt/.hidden.ini"},
        {"TAVIK_3", "TAVIK_3.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe);
        EXPECT_EQ(PathBesideExecutable(c.exe, "ini"), c.ini);
    }
    // The given extension need not be "ini".
    EXPECT_EQ(PathBesideExecutable("/opt/tavik/TAVIK_3", "mdb"), "/opt/tavik/TAVIK_3.mdb");
}

// The file name alone decides the kind. An .ext is opened as the .gv beside it. "s.gv.ext" holds
// ".gv" before ".ext", so it is opened as a session under its own name, unchanged.
TEST(CommandLine, TheFirstOfGvExtRgdTheFileNameContainsDecides) {
    using Kind = CommandLineRequest::Kind;
    struct Case {
        const char* path;
        Kind kind;
        const char* opened;
    };
    const Case cases[] = {
        {"/data/s.gv", Kind::OpenSession, "/data/s.gv"},
        {"/data/s.ext", Kind::OpenSession, "/data/s.gv"},
        // The folders play no part: the file name alone decides and is renamed.
        {"/data/x.gv/s.ext", Kind::OpenSession, "/data/x.gv/s.gv"},
        {"/data/d.ext/s.ext", Kind::OpenSession, "/data/d.ext/s.gv"},
        {"/media/x.gv/data.rgd", Kind::ConvertCardFile, "/media/x.gv/data.rgd"},
        {"/data/x.gv/notes.txt", Kind::Nothing, ""},
        {"/card/data.rgd", Kind::ConvertCardFile, "/card/data.rgd"},
        {"/data.rgd/s.ext", Kind::OpenSession, "/data.rgd/s.gv"},
        {"/data/s.gv.ext", Kind::OpenSession, "/data/s.gv.ext"},
        // Capitals match nothing.
        {"/data/S.GV", Kind::Nothing, ""},
        {"/data/notes.txt", Kind::Nothing, ""},
        {"", Kind::Nothing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A request of Kind::Nothing carries an empty path.
        const CommandLineRequest request = RequestOfCommandLinePath(c.path);
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.path, c.opened);
    }
}

TEST(FrameTitle, NamesTheOpenSessionAfterTheProgram) {
    // With no session the title is the program's name alone. Otherwise " - " and the full path
    // follow it.
    EXPECT_EQ(FrameTitle(""), "TAVIK_3");
    EXPECT_EQ(FrameTitle("/data/s.gv"), "TAVIK_3 - /data/s.gv");
}

TEST(ContextHelp, TheWindowInFrontChoosesTheTopic) {
    // Both channel value dialogs share one topic. An unknown class, the plain QDialog and an empty
    // name all fall back to the main frame's topic.
    EXPECT_EQ(HelpContextOfClass("CTavikBChannelValueDialog"), 41401u);
    EXPECT_EQ(HelpContextOfClass("CTavikAChannelValueDialog"), 41401u);
    EXPECT_EQ(HelpContextOfClass("CConvertFileDialog"), 40602u);
    EXPECT_EQ(HelpContextOfClass("CCalcChannelSheet"), 40636u);
    EXPECT_EQ(HelpContextOfClass("CMainFrame"), 40001u);
    EXPECT_EQ(HelpContextOfClass("QDialog"), 40001u);
    EXPECT_EQ(HelpContextOfClass(""), 40001u);
}

} // namespace
