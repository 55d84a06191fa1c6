#include "session/file/SessionPairNames.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// The file name alone is renamed: a folder whose name holds ".gv" or ".ext" keeps it, so that the two files
// of a pair lie side by side.
TEST(PairNaming, EveryGvOfTheFileNameBecomesExtAndBack) {
    struct Case {
        const char* gv;
        const char* ext;
    };
    const Case cases[] = {
        {"/data/s.gv", "/data/s.ext"},
        {"/d/x.gv/s.gv", "/d/x.gv/s.ext"},
        {"/d/x.ext/s.gv", "/d/x.ext/s.ext"},
        {"/d/.gv/s.gv", "/d/.gv/s.ext"},
        {"/data/s.GV", "/data/s.GV"},
        {"/data/s.Gv", "/data/s.Gv"},
        {"/data/session", "/data/session"},
        {"/data/s.gvx", "/data/s.extx"},
        {"s.gv.gv", "s.ext.ext"},
        {".gv", ".ext"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gv);
        EXPECT_EQ(ExtPathOf(c.gv), c.ext);
        EXPECT_EQ(GvPathOfExt(c.ext), c.gv);
    }
    EXPECT_TRUE(FileNameContains("/d/s.gv", ".gv"));
    EXPECT_FALSE(FileNameContains("/d/x.gv/data.rgd", ".gv"));
    EXPECT_FALSE(FileNameContains("/d/x.gv/", ".gv"));
}

// Save As takes the name chosen as the .gv when its file name holds ".gv", else adds ".gv"; a writer of
// converted or calculated sessions replaces the extension of the file name. Either way the .ext follows the
// .gv in the same folder.
TEST(PairNaming, TheWritersNameBothFilesInTheFolderOfTheNameGiven) {
    struct Case {
        SessionPairPaths (*rule)(const std::string&);
        const char* name;
        const char* gv;
        const char* ext;
    };
    const auto saveAs = [](const std::string& name) { return SaveAsPairOf(name); };
    const auto output = [](const std::string& name) { return OutputPairOf(name); };
    const Case cases[] = {
        {saveAs, "/out/copy", "/out/copy.gv", "/out/copy.ext"},
        {saveAs, "/out/copy.gv", "/out/copy.gv", "/out/copy.ext"},
        {saveAs, "/d/x.gv/copy", "/d/x.gv/copy.gv", "/d/x.gv/copy.ext"},
        {saveAs, "/d/x.gv/copy.gv", "/d/x.gv/copy.gv", "/d/x.gv/copy.ext"},
        {saveAs, "/out/a.gv.bak", "/out/a.gv.bak", "/out/a.ext.bak"},
        {output, "/d/Data.2011/s.gv", "/d/Data.2011/s.gv", "/d/Data.2011/s.ext"},
        {output, "/d/x.gv/s", "/d/x.gv/s.gv", "/d/x.gv/s.ext"},
        {output, "/d/x.gv/s.rgd", "/d/x.gv/s.gv", "/d/x.gv/s.ext"},
        {output, "run2.txt", "run2.gv", "run2.ext"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SessionPairPaths pair = c.rule(c.name);
        EXPECT_EQ(pair.Gv, c.gv);
        EXPECT_EQ(pair.Ext, c.ext);
    }
}

TEST(PairNaming, AnOverwriteQuestionNamesTheGvBeforeTheExt) {
    testsupport::TempDir dir;
    const SessionPairPaths pair{dir.File("s.gv"), dir.File("s.ext")};
    EXPECT_EQ(ExistingFileOf(pair), std::nullopt);
    std::ofstream(pair.Ext) << "ext";
    EXPECT_EQ(ExistingFileOf(pair), pair.Ext);
    std::ofstream(pair.Gv) << "gv";
    EXPECT_EQ(ExistingFileOf(pair), pair.Gv);
}

} // namespace
