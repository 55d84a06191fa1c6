/*
 * Tests SessionPairHold, which opens a .gv file together with the .ext that ExtPathOf gives for it
 * and holds both. The fixture writes a 250-sample pair into a temporary folder before each test.
 * The tests check three things: a writable pair is locked against another process until Close; a
 * write-protected .gv or .ext still opens but reports read-only; and a folder whose name contains
 * .gv does not change where the .ext is found.
 */
#include "session/document/SessionPairHold.h"

#include "tests/support/OtherProcess.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace {

class SessionPairHoldTest : public ::testing::Test {
protected:
    SessionPairHoldTest() {
        testsupport::SessionPairRecipe recipe;
        recipe.sampleCount = 250;
        // The 250 samples written here are the count that the read-only case checks the opened
        // session against.
        testsupport::WriteSessionPair(m_gvPath, recipe);
    }

    testsupport::TempDir m_dir;
    // m_dir is declared before these paths, and members initialise in declaration order, so the
    // folder exists when the paths are built from it.
    std::string m_gvPath = m_dir.File("s.gv");
    std::string m_extPath = ExtPathOf(m_gvPath);
};

TEST_F(SessionPairHoldTest, WritablePairIsHeldReadWriteAndRefusedToAnotherProcess) {
    SessionPairHold hold;
    ASSERT_EQ(hold.Open(kGv3x, m_gvPath), SessionPairHold::Outcome::Opened);
    EXPECT_TRUE(hold.IsWritable());
    // The lock is tried from a separate process, and both files of the pair must refuse it, not
    // only the .gv.
    EXPECT_TRUE(testsupport::LockRefusedToAnotherProcess(m_gvPath));
    EXPECT_TRUE(testsupport::LockRefusedToAnotherProcess(m_extPath));

    hold.Close();
    // After Close, another process can lock both files again.
    EXPECT_FALSE(testsupport::LockRefusedToAnotherProcess(m_gvPath));
    EXPECT_FALSE(testsupport::LockRefusedToAnotherProcess(m_extPath));
}

// A session on a write-protected file or medium stays viewable; it only cannot be saved in place.
TEST_F(SessionPairHoldTest, PairWithAWriteProtectedFileOpensHeldReadOnly) {
    struct Case {
        const char* name;
        mode_t gvMode;
        mode_t extMode;
        bool writable;
    };
    const Case cases[] = {
        {"both writable", 0666, 0666, true},
        {"the .gv write-protected", 0444, 0666, false},
        {"the .ext write-protected", 0666, 0444, false},
    };
    // The folder is open to everybody, so only the files' own modes can refuse the writes.
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0777), 0);
    // The child process reports an int, so the outcomes are small integers; kNotOpened also covers
    // an open that yields the wrong sample count.
    enum Outcome { kNotOpened, kReadOnly, kWritable };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(chmod(m_gvPath.c_str(), c.gvMode), 0);
        ASSERT_EQ(chmod(m_extPath.c_str(), c.extMode), 0);

        // The open runs as an ordinary user because root writes whatever the modes say.
        const std::optional<int> outcome = testsupport::RunAsOrdinaryUser([this] {
            SessionPairHold hold;
            if (hold.Open(kGv3x, m_gvPath) != SessionPairHold::Outcome::Opened ||
                hold.Session()->GetSampleCount() != 250)
                return kNotOpened;
            return hold.IsWritable() ? kWritable : kReadOnly;
        });

        // One protected file is enough to make the whole hold read-only.
        EXPECT_EQ(outcome, std::optional<int>(c.writable ? kWritable : kReadOnly));
    }
}

// A pair in a folder whose name holds ".gv" has its .ext beside its .gv, and opens from there.
TEST_F(SessionPairHoldTest, APairInAFolderNamedLikeASessionOpensFromItsOwnFolder) {
    const std::string folder = m_dir.File("x.gv");
    std::filesystem::create_directory(folder);
    // Both files now sit in x.gv/, and the open succeeds only if the .ext is looked for at
    // x.gv/s.ext.
    std::filesystem::rename(m_gvPath, folder + "/s.gv");
    std::filesystem::rename(m_extPath, folder + "/s.ext");
    SessionPairHold hold;
    EXPECT_EQ(hold.Open(kGv3x, folder + "/s.gv"), SessionPairHold::Outcome::Opened);
}

} // namespace
