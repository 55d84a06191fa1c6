/*
 * Checks SessionPreview against files built in a temporary directory: each case writes a file,
 * loads it, and compares whether a session is kept with what the case expects. Around each load
 * the test counts the process's open descriptors and asks the platform whether the path is held
 * exclusively. A kept session must therefore hold its .gv, and a closed or refused one must
 * release everything it opened. The fixture installs a RecordingShell for its whole life, and both
 * tests require that loading shows the user nothing. The second test sets the preview against a
 * CTavikDoc opening the same pair, in both orders.
 */
#include "tools/SessionPreview.h"

#include "platform/core/ExclusiveFile.h"
#include "session/document/TavikDoc.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using testsupport::SessionPairRecipe;

// Descriptors the process holds open now.
int OpenDescriptors() {
    // Counts the entries of /proc/self/fd, which exists on Linux. The directory the iterator opens
    // is itself among them and is the same on every call, so only the difference between two
    // counts means anything.
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

void WriteText(const std::string& path, const std::string& text) {
    // Binary mode writes the text byte for byte. The temporary stream closes at the end of the
    // statement, so the file is complete when the loader opens it.
    std::ofstream(path, std::ios::binary) << text;
}

// A recipe left at its defaults except for the number of samples, which is all the nine- and
// ten-sample cases vary.
SessionPairRecipe Samples(std::int64_t count) {
    SessionPairRecipe recipe;
    recipe.sampleCount = count;
    return recipe;
}

class SessionPreviewTest : public testing::Test {
protected:
    // Members are constructed before this body runs, so the shell's address is valid when
    // installed. The destructor uninstalls it before the shell itself is destroyed.
    SessionPreviewTest() { platform::InstallShellServices(&shell); }
    ~SessionPreviewTest() override { platform::InstallShellServices(nullptr); }

    // Writes the .gv under the given name and, as the missing and read-only cases show, its .ext
    // beside it with the same stem; returns the .gv path that Load takes.
    std::string Pair(const std::string& name, const SessionPairRecipe& recipe) {
        const std::string path = dir.File(name);
        testsupport::WriteSessionPair(path, recipe);
        return path;
    }

    testsupport::TempDir dir;
    testsupport::RecordingShell shell;
};

// Whatever the file, the loader keeps a session only when it can be shown, reports nothing, and leaves no
// descriptor behind once it lets the session go.
TEST_F(SessionPreviewTest, PreviewsOnlyWholeSessionsOfMoreThanNineSamples) {
    // make builds the file only when the loop reaches the case, so each file is written just
    // before its own descriptor count is taken.
    struct Case {
        const char* what;
        std::function<std::string()> make;
        bool shown;
    };
    const Case cases[] = {
        {"9 samples", [&] { return Pair("nine.gv", Samples(9)); }, false},
        {"10 samples", [&] { return Pair("ten.gv", Samples(10)); }, true},
        {"GV_2X",
         [&] {
             SessionPairRecipe recipe;
             recipe.version = kGv2x;
             return Pair("v2.gv", recipe);
         },
         true},
        {"a foreign tag",
         [&] {
             SessionPairRecipe recipe;
             // Overwrites the first five bytes of the .gv header with a tag the loader must
             // refuse.
             recipe.patchGvHeader = [](std::vector<std::uint8_t>& header) {
                 std::memcpy(header.data(), "GV_9X", 5);
             };
             return Pair("foreign.gv", recipe);
         },
         false},
        {"a text file",
         [&] {
             // The text starts like a header tag, so refusing it needs more than a look at its
             // first bytes.
             WriteText(dir.File("notes.txt"), "GV_3X is not enough to be a session\n");
             return dir.File("notes.txt");
         },
         false},
        {"an .ext counting one sample more",
         [&] {
             SessionPairRecipe recipe;
             // Reads the 64-bit value at byte 11 of the .ext header, which this case counts as
             // samples, adds one and writes it back, so the two files disagree by one; memcpy
             // avoids an unaligned access.
             recipe.patchExtHeader = [](std::vector<std::uint8_t>& header) {
                 std::int64_t count = 0;
                 std::memcpy(&count, header.data() + 11, sizeof count);
                 ++count;
                 std::memcpy(header.data() + 11, &count, sizeof count);
             };
             return Pair("miscounted.gv", recipe);
         },
         false},
        {"a missing .ext",
         [&] {
             // A default pair has more than nine samples (the read-only case expects it shown), so
             // after alone.ext is removed only the missing companion is left to refuse it for.
             const std::string path = Pair("alone.gv", {});
             std::filesystem::remove(dir.File("alone.ext"));
             return path;
         },
         false},
        {"three bytes",
         [&] {
             // Three bytes are fewer than any header holds, so reading must stop short.
             WriteText(dir.File("short.gv"), "GV_");
             return dir.File("short.gv");
         },
         false},
        {"a read-only pair",
         [&] {
             const std::string path = Pair("readonly.gv", {});
             // Both files lose write permission and the case still expects a session, so loading
             // and holding the pair must not need to write them.
             chmod(path.c_str(), 0444);
             chmod(dir.File("readonly.ext").c_str(), 0444);
             return path;
         },
         true},
        {"a file that does not exist", [&] { return dir.File("none.gv"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is made before the count is taken, so descriptors opened while writing it are
        // not charged to the loader.
        const std::string path = c.make();
        const int before = OpenDescriptors();
        SessionPreview preview;
        EXPECT_EQ(preview.Load(path), c.shown);
        EXPECT_EQ(preview.Session() != nullptr, c.shown);
        if (c.shown) {
            // While a session is shown its .gv is held exclusively, which is what keeps the
            // document out in the second test.
            EXPECT_TRUE(platform::IsHeldExclusively(path));
            EXPECT_GT(preview.Session()->GetSampleCount(), 9);
        }
        // Close runs for refused loads too. After it nothing is held and the descriptor count is
        // back where it was, in every case.
        preview.Close();
        EXPECT_EQ(preview.Session(), nullptr);
        EXPECT_FALSE(platform::IsHeldExclusively(path));
        EXPECT_EQ(OpenDescriptors(), before);
    }
    // Across all ten cases nothing reached the shell: a failure shows only in Load's result.
    EXPECT_TRUE(shell.Calls().empty());
}

// The document and the preview never hold the same pair: what the document shows is not previewed, and a
// preview let go leaves the pair to the document.
TEST_F(SessionPreviewTest, APairHeldByTheDocumentIsNotPreviewedAndAReleasedPreviewIsOpened) {
    const std::string path = Pair("s.gv", {});
    // Declared outside the block so it outlives the document opened inside.
    SessionPreview preview;
    {
        // The document lives only in this block, so its destruction releases the pair before the
        // preview loads it below.
        CTavikDoc document;
        document.OpenSession(path);
        ASSERT_TRUE(document.HasSession());
        const int before = OpenDescriptors();
        EXPECT_FALSE(preview.Load(path));
        // The refused load leaves nothing open.
        EXPECT_EQ(OpenDescriptors(), before);
    }
    ASSERT_TRUE(preview.Load(path));
    // Loading another file lets the first one go.
    EXPECT_FALSE(preview.Load(dir.File("none.gv")));
    // The failed load of none.gv still released s.gv, so the document below can open it.
    EXPECT_FALSE(platform::IsHeldExclusively(path));
    CTavikDoc document;
    document.OpenSession(path);
    EXPECT_TRUE(document.HasSession());
    // No message box at all means the document's open met no conflict.
    EXPECT_TRUE(shell.MessageBoxes().empty());
}

} // namespace
