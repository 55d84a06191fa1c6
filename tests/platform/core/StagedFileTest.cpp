#include "platform/core/StagedFile.h"

#include "platform/core/ExclusiveFile.h"
#include "platform/core/WriteFaults.h"
#include "tests/support/FolderContents.h"
#include "tests/support/OtherProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::ExclusiveFile;
using platform::HeldTarget;
using platform::Placement;
using platform::StagedFile;
using platform::StagedFilePair;
using testsupport::FolderContents;

using Contents = std::map<std::string, std::string>;

} // namespace

namespace platform {

void PrintTo(const Placement& placement, std::ostream* out) {
    static const char* const kOutcomes[] = {"Placed", "Refused", "Failed"};
    *out << kOutcomes[placement.outcome] << " " << placement.path;
}

} // namespace platform

namespace {

const std::string kRecorded = "recorded samples";
const std::string kSummary = "summary records";

// Whether the file system of folder offers unnamed files.
bool OffersUnnamedFiles(const std::string& folder) {
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// The temporaries the outputs are written to: unnamed where the file system offers them, hidden files where
// it does not.
enum class Temporaries { Unnamed, Named };

class StagedFileTest : public ::testing::TestWithParam<Temporaries> {
protected:
    StagedFileTest() { platform::OfferNoUnnamedTemporaries(GetParam() == Temporaries::Named); }
    ~StagedFileTest() override {
        platform::ClearWriteFaults();
        platform::OfferNoUnnamedTemporaries(false);
    }

    // Whether an output shows as a hidden file beside its target while it is written.
    bool TemporariesShow() const {
        return GetParam() == Temporaries::Named || !OffersUnnamedFiles(m_dir.Path());
    }

    static void WriteFile(const std::string& path, const std::string& contents) {
        std::ofstream(path, std::ios::binary) << contents;
    }
    Contents Folder() const { return FolderContents(m_dir.Path()); }
    // Leaves the folder with the pair's two files as recorded, or with neither.
    void LayOutPair(bool existing) const {
        std::filesystem::remove(m_target);
        std::filesystem::remove(m_summary);
        if (existing) {
            WriteFile(m_target, kRecorded);
            WriteFile(m_summary, kSummary);
        }
    }
    // The names of the folder that are not among those given.
    std::vector<std::string> OtherNames(const Contents& known) const {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : Folder())
            if (!known.contains(name))
                names.push_back(name);
        return names;
    }

    testsupport::TempDir m_dir;
    std::string m_target = m_dir.File("session.gv");
    std::string m_summary = m_dir.File("session.ext");
};

TEST_P(StagedFileTest, AWholeOutputReplacesItsTargetOnlyOnceItIsPlaced) {
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "an existing target" : "a new target");
        std::filesystem::remove(m_target);
        if (existing)
            WriteFile(m_target, kRecorded);
        const Contents before = Folder();

        StagedFile file = StagedFile::Open(m_target);
        ASSERT_TRUE(file);
        EXPECT_EQ(file.Target(), m_target);
        ASSERT_TRUE(file.Write("new ", 4));
        ASSERT_TRUE(file.Write("samples", 7));
        ASSERT_TRUE(file.WriteAt("S", 1, 4));
        EXPECT_TRUE(file.Close());
        // Until it is placed, the output is unseen, or one hidden file beside the target; the target is as it
        // was.
        const std::vector<std::string> temporaries = OtherNames(before);
        if (TemporariesShow()) {
            ASSERT_EQ(temporaries.size(), 1u);
            EXPECT_TRUE(temporaries[0].starts_with(".session.gv.")) << temporaries[0];
            EXPECT_EQ(temporaries[0].size(), std::string(".session.gv.").size() + 6);
            EXPECT_EQ(Folder()[temporaries[0]], "new Samples");
        } else {
            EXPECT_EQ(temporaries, std::vector<std::string>{});
        }
        if (existing) {
            EXPECT_EQ(Folder()["session.gv"], kRecorded);
        }

        EXPECT_EQ(file.Place(), Placement{});
        EXPECT_FALSE(file);
        EXPECT_EQ(Folder(), (Contents{{"session.gv", "new Samples"}}));
    }
}

// However the output falls short of whole, placing it leaves the folder exactly as it was: the target
// keeps its bytes, a missing target stays missing, and no temporary is left.
TEST_P(StagedFileTest, AnOutputNotWholeLeavesTheFolderAsItWas) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        bool closes;
    };
    const Case cases[] = {
        {"the first write fails", [] { platform::FailWritesFrom(1); }, true},
        {"a later write fails", [] { platform::FailWritesFrom(2); }, true},
        {"the write-back is lost", [] { platform::FailWriteBack(true); }, true},
        {"the write-back is lost, told only by the sync", [] { platform::FailSyncOnly(true); }, true},
        {"placed without being closed", [] {}, false},
    };
    for (const bool existing : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (existing ? ", existing target" : ", new target"));
            std::filesystem::remove(m_target);
            if (existing)
                WriteFile(m_target, kRecorded);
            const Contents before = Folder();
            StagedFile file = StagedFile::Open(m_target);
            ASSERT_TRUE(file);
            c.fault();
            const bool written = file.Write("new ", 4) && file.Write("samples", 7);
            EXPECT_FALSE(written && c.closes && file.Close());
            platform::ClearWriteFaults();
            EXPECT_EQ(file.Place(), (Placement{Placement::Failed, m_target}));
            EXPECT_EQ(Folder(), before);
        }
    }
}

TEST_P(StagedFileTest, AnOutputGivenUpOrDestroyedUnplacedLeavesNoTemporary) {
    WriteFile(m_target, kRecorded);
    const Contents before = Folder();
    {
        StagedFile destroyed = StagedFile::Open(m_target);
        ASSERT_TRUE(destroyed && destroyed.Write("x", 1));
        StagedFile moved = std::move(destroyed);
        EXPECT_EQ(OtherNames(before).size(), TemporariesShow() ? 1u : 0u)
            << "moving makes no second temporary";
    }
    EXPECT_EQ(Folder(), before);
    StagedFile discarded = StagedFile::Open(m_target);
    ASSERT_TRUE(discarded && discarded.Write("x", 1) && discarded.Close());
    discarded.Discard();
    EXPECT_FALSE(discarded);
    EXPECT_EQ(Folder(), before);
}

// A target is refused as a writer's target is: nothing is made and nothing changes.
TEST_P(StagedFileTest, ARefusedTargetMakesNoFile) {
    std::filesystem::create_directory(m_dir.File("folder"));
    std::filesystem::create_symlink(m_dir.File("nowhere"), m_dir.File("dangling.gv"));
    struct Case {
        const char* name;
        std::string target;
        bool heldHere;
        bool lockedElsewhere;
    };
    const Case cases[] = {
        {"held by this process", m_target, true, false},
        {"locked by another process", m_target, false, true},
        {"a folder", m_dir.File("folder"), false, false},
        {"a link that leads nowhere", m_dir.File("dangling.gv"), false, false},
        {"in a folder that does not exist", m_dir.File("missing/session.gv"), false, false},
    };
    WriteFile(m_target, kRecorded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Contents before = Folder();
        const ExclusiveFile hold = c.heldHere ? ExclusiveFile::Open(c.target) : ExclusiveFile();
        std::optional<testsupport::LockingChild> child;
        if (c.lockedElsewhere) {
            child.emplace(c.target);
            ASSERT_TRUE(child->Locked());
        }
        EXPECT_FALSE(StagedFile::Open(c.target));
        // Only a file held here may wait to be let go of.
        EXPECT_EQ(static_cast<bool>(StagedFile::Open(c.target, HeldTarget::CheckWhenPlaced)), c.heldHere);
        EXPECT_EQ(Folder(), before);
    }
}

TEST_P(StagedFileTest, AnExistingTargetStaysLockedUntilItIsReplaced) {
    WriteFile(m_target, kRecorded);
    StagedFile file = StagedFile::Open(m_target);
    ASSERT_TRUE(file);
    EXPECT_FALSE(ExclusiveFile::Open(m_target));
    EXPECT_TRUE(testsupport::LockRefusedToAnotherProcess(m_target));
    EXPECT_FALSE(StagedFile::Open(m_target));
    ASSERT_TRUE(file.Write("new", 3) && file.Close());
    EXPECT_FALSE(ExclusiveFile::Open(m_target));

    ASSERT_TRUE(file.Place());
    EXPECT_TRUE(ExclusiveFile::Open(m_target));
}

// A target this process holds may be written when its holder is to let go of it before it is replaced: it
// is refused then if it is still held, and replaced once it is not.
TEST_P(StagedFileTest, ATargetHeldHereIsCheckedAgainWhenPlaced) {
    WriteFile(m_target, kRecorded);
    ExclusiveFile hold = ExclusiveFile::Open(m_target);
    ASSERT_TRUE(hold);
    const Contents before = Folder();
    for (const bool released : {false, true}) {
        SCOPED_TRACE(released ? "let go of" : "still held");
        StagedFile file = StagedFile::Open(m_target, HeldTarget::CheckWhenPlaced);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file.Write("new", 3) && file.Close());
        if (released)
            hold.Close();
        const Placement placed = file.Place();
        EXPECT_EQ(placed, (released ? Placement{} : Placement{Placement::Refused, m_target}));
        EXPECT_EQ(Folder(), (released ? Contents{{"session.gv", "new"}} : before));
    }
}

// A new file gets what the user's umask leaves, not the owner-only mode of a temporary; a replaced file
// keeps its own permissions.
TEST_P(StagedFileTest, PermissionsAreThoseOfAFileTheUserCreatesOrThoseOfTheFileReplaced) {
    struct Case {
        const char* name;
        mode_t umask;
        std::optional<mode_t> existing;
        mode_t expected;
    };
    const Case cases[] = {
        {"new, umask 022", 022, std::nullopt, 0644},
        {"new, umask 002", 002, std::nullopt, 0664},
        {"replaced, 0640", 022, 0640, 0640},
        {"replaced, 0666", 077, 0666, 0666},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_target);
        if (c.existing) {
            WriteFile(m_target, kRecorded);
            ASSERT_EQ(chmod(m_target.c_str(), *c.existing), 0);
        }
        const mode_t previous = umask(c.umask);
        StagedFile file = StagedFile::Open(m_target);
        umask(previous);
        ASSERT_TRUE(file && file.Write("new", 3) && file.Close() && file.Place());
        struct stat status {};
        ASSERT_EQ(stat(m_target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.expected);
    }
}

// A target that is a symbolic link: the file it leads to is replaced, beside itself, and the link stays.
TEST_P(StagedFileTest, ALinkIsFollowedToTheFileItLeadsTo) {
    testsupport::TempDir elsewhere;
    const std::string linked = elsewhere.File("kept.gv");
    WriteFile(linked, kRecorded);
    std::filesystem::create_symlink(linked, m_target);
    StagedFile file = StagedFile::Open(m_target);
    ASSERT_TRUE(file && file.Write("new", 3) && file.Close());
    if (TemporariesShow()) {
        EXPECT_EQ(FolderContents(elsewhere.Path()).size(), 2u) << "the temporary lies beside the linked file";
    }
    ASSERT_TRUE(file.Place());
    EXPECT_EQ(Folder(), (Contents{{"session.gv", "-> " + linked}}));
    EXPECT_EQ(FolderContents(elsewhere.Path()), (Contents{{"kept.gv", "new"}}));
}

TEST_P(StagedFileTest, OutputsOfOneTargetAtOnceHaveTemporariesOfTheirOwn) {
    StagedFile first = StagedFile::Open(m_target);
    StagedFile second = StagedFile::Open(m_target);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first.Write("first", 5) && second.Write("second", 6));
    if (TemporariesShow()) {
        const Contents temporaries = Folder();
        EXPECT_EQ(temporaries.size(), 2u);
        for (const auto& [name, bytes] : temporaries) {
            EXPECT_TRUE(name.starts_with(".session.gv.")) << name;
            EXPECT_FALSE(name.ends_with(".gv") || name.ends_with(".ext")) << name;
        }
    }
    ASSERT_TRUE(first.Close() && second.Close());
    EXPECT_TRUE(first.Place());
    EXPECT_TRUE(second.Place());
    EXPECT_EQ(Folder(), (Contents{{"session.gv", "second"}}));
}

// --- Pairs ---

TEST_P(StagedFileTest, APairIsRefusedWhenEitherTargetIsAndLeavesBothAsTheyWere) {
    struct Case {
        const char* name;
        bool firstHeld;
        bool heldByAnotherProcess;
    };
    const Case cases[] = {
        {"the second held here", false, false},
        {"the first held here", true, false},
        {"the second locked by another process", false, true},
        {"the first locked by another process", true, true},
    };
    WriteFile(m_target, kRecorded);
    WriteFile(m_summary, kSummary);
    const Contents before = Folder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& held = c.firstHeld ? m_target : m_summary;
        {
            std::optional<testsupport::LockingChild> child;
            ExclusiveFile hold;
            if (c.heldByAnotherProcess) {
                child.emplace(held);
                ASSERT_TRUE(child->Locked());
            } else {
                hold = ExclusiveFile::Open(held);
                ASSERT_TRUE(hold);
            }
            const StagedFilePair pair = platform::OpenStagedPair(m_target, m_summary);
            EXPECT_FALSE(pair);
            EXPECT_EQ(pair.RefusedPath, held);
            EXPECT_EQ(Folder(), before);
        }
        // The refused pair keeps no lock on the target it did get.
        EXPECT_TRUE(platform::OpenStagedPair(m_target, m_summary));
        EXPECT_EQ(Folder(), before);
    }
}

TEST_P(StagedFileTest, APairOfOneFileTwiceIsRefusedAndLeavesItAlone) {
    WriteFile(m_target, kRecorded);
    EXPECT_EQ(platform::OpenStagedPair(m_target, m_target).RefusedPath, m_target);
    EXPECT_EQ(Folder(), (Contents{{"session.gv", kRecorded}}));
}

// Neither file of a pair replaces its target unless both are whole and neither target is refused.
TEST_P(StagedFileTest, APairIsPlacedWholeOrNotAtAll) {
    struct Case {
        const char* name;
        std::function<void(StagedFilePair& pair)> spoil;
        Placement expected;
    };
    const std::string session = m_target;
    const std::string summary = m_summary;
    const Case cases[] = {
        {"both whole", [](StagedFilePair&) {}, Placement{}},
        {"the first not closed", [](StagedFilePair& p) { p.Second.Close(); },
         Placement{Placement::Failed, session}},
        {"the second's write fails",
         [](StagedFilePair& p) {
             p.First.Close();
             platform::FailWritesFrom(1);
             p.Second.Write("more", 4);
             platform::ClearWriteFaults();
             p.Second.Close();
         },
         Placement{Placement::Failed, summary}},
        {"the second's write-back is lost",
         [](StagedFilePair& p) {
             p.First.Close();
             platform::FailWriteBack(true);
             p.Second.Close();
             platform::ClearWriteFaults();
         },
         Placement{Placement::Failed, summary}},
        {"the first's write-back is lost, told only by the sync",
         [](StagedFilePair& p) {
             platform::FailSyncOnly(true);
             p.First.Close();
             platform::ClearWriteFaults();
             p.Second.Close();
         },
         Placement{Placement::Failed, session}},
    };
    for (const bool existing : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (existing ? ", existing pair" : ", new pair"));
            LayOutPair(existing);
            const Contents before = Folder();
            StagedFilePair pair = platform::OpenStagedPair(m_target, m_summary);
            ASSERT_TRUE(pair);
            ASSERT_TRUE(pair.First.Write("samples", 7) && pair.Second.Write("records", 7));
            if (c.expected) {
                ASSERT_TRUE(pair.First.Close() && pair.Second.Close());
            }
            c.spoil(pair);
            EXPECT_EQ(platform::PlaceTogether(pair.First, pair.Second), c.expected);
            EXPECT_EQ(Folder(), (c.expected ? Contents{{"session.gv", "samples"}, {"session.ext", "records"}}
                                            : before));
        }
    }
}

// The second file cannot be renamed after the first was: the first target is taken back, so that no half of
// a pair is left looking like a result. A first file that was new is removed again; one the user agreed to
// replace is put back as it was, and so is its summary, which was never replaced.
TEST_P(StagedFileTest, APairWhoseSecondRenameFailsTakesBackTheFirstFile) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "an existing pair" : "a new pair");
        LayOutPair(existing);
        const Contents before = Folder();
        StagedFilePair pair = platform::OpenStagedPair(m_target, m_summary);
        ASSERT_TRUE(pair);
        ASSERT_TRUE(pair.First.Write("samples", 7) && pair.First.Close());
        ASSERT_TRUE(pair.Second.Write("records", 7) && pair.Second.Close());
        platform::FailRenamesFrom(2);

        EXPECT_EQ(platform::PlaceTogether(pair.First, pair.Second),
                  (Placement{Placement::Failed, m_summary}));
        platform::ClearWriteFaults();
        EXPECT_EQ(Folder(), before);
    }
}

// The outputs' names reach the disk with their folder, which is synced once the last of them is renamed: a
// folder that cannot be synced is reported as a failure, though the outputs are in place by then.
TEST_P(StagedFileTest, TheFolderIsSyncedOnceTheOutputsAreRenamed) {
    for (const bool both : {false, true}) {
        SCOPED_TRACE(both ? "a pair" : "one file");
        LayOutPair(false);
        StagedFilePair pair = platform::OpenStagedPair(m_target, m_summary);
        ASSERT_TRUE(pair);
        ASSERT_TRUE(pair.First.Write("samples", 7) && pair.First.Close());
        ASSERT_TRUE(pair.Second.Write("records", 7) && pair.Second.Close());
        if (!both)
            pair.Second.Discard();
        platform::FailSyncOnly(true);

        const Placement placed = both ? platform::PlaceTogether(pair.First, pair.Second) : pair.First.Place();
        platform::ClearWriteFaults();
        EXPECT_EQ(placed, (Placement{Placement::Failed, m_target}));
        EXPECT_EQ(Folder(), (both ? Contents{{"session.gv", "samples"}, {"session.ext", "records"}}
                                  : Contents{{"session.gv", "samples"}}));
    }
}

// A writer killed while it writes leaves its target as it was, and nothing beside it where the file system
// offers unnamed files; elsewhere its hidden temporary is left, and nothing that looks like a result.
TEST_P(StagedFileTest, AWriterKilledWhileItWritesLeavesNoOutput) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "an existing target" : "a new target");
        std::filesystem::remove(m_target);
        if (existing)
            WriteFile(m_target, kRecorded);
        const Contents before = Folder();

        // The child's output, open and written when it is killed; the test's own stays empty.
        StagedFile output;
        ASSERT_TRUE(testsupport::KilledAfter([&] {
            output = StagedFile::Open(m_target);
            return output && output.Write("new samples", 11);
        }));

        const std::vector<std::string> left = OtherNames(before);
        ASSERT_EQ(left.size(), TemporariesShow() ? 1u : 0u);
        for (const std::string& name : left) {
            EXPECT_TRUE(name.starts_with(".session.gv.")) << name;
            std::filesystem::remove(m_dir.File(name));
        }
        EXPECT_EQ(Folder(), before);
    }
}

// A folder that took the name of a target while the output was written is no file to replace.
TEST_P(StagedFileTest, AFolderInTheTargetsPlaceIsRefusedWhenPlaced) {
    StagedFile file = StagedFile::Open(m_target);
    ASSERT_TRUE(file && file.Write("samples", 7) && file.Close());
    std::filesystem::create_directory(m_target);

    EXPECT_EQ(file.Place(), (Placement{Placement::Refused, m_target}));
    EXPECT_EQ(Folder(), (Contents{{"session.gv", "<folder>"}}));
}

TEST_P(StagedFileTest, APairWithATargetHeldHereIsCheckedAgainWhenPlaced) {
    WriteFile(m_target, kRecorded);
    WriteFile(m_summary, kSummary);
    ExclusiveFile hold = ExclusiveFile::Open(m_summary);
    ASSERT_TRUE(hold);
    const Contents before = Folder();
    EXPECT_FALSE(platform::OpenStagedPair(m_target, m_summary));
    for (const bool released : {false, true}) {
        SCOPED_TRACE(released ? "let go of" : "still held");
        StagedFilePair pair = platform::OpenStagedPair(m_target, m_summary, HeldTarget::CheckWhenPlaced);
        ASSERT_TRUE(pair);
        ASSERT_TRUE(pair.First.Write("samples", 7) && pair.First.Close());
        ASSERT_TRUE(pair.Second.Write("records", 7) && pair.Second.Close());
        if (released)
            hold.Close();
        EXPECT_EQ(platform::PlaceTogether(pair.First, pair.Second),
                  (released ? Placement{} : Placement{Placement::Refused, m_summary}));
        EXPECT_EQ(Folder(),
                  (released ? Contents{{"session.gv", "samples"}, {"session.ext", "records"}} : before));
    }
}

INSTANTIATE_TEST_SUITE_P(Temporaries, StagedFileTest,
                         ::testing::Values(Temporaries::Unnamed, Temporaries::Named),
                         [](const ::testing::TestParamInfo<Temporaries>& info) {
                             return info.param == Temporaries::Unnamed ? "Unnamed" : "Named";
                         });

} // namespace
