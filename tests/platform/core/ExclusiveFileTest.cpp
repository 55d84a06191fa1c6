/*
 * Tests the exclusive hold that ExclusiveFile takes on a file, read-only through Open or
 * read-write through OpenWritableIfPermitted, and how it meets writers from OpenForWriting, staged
 * pairs, mappings and locks held by a child process. Each test starts from a fresh temporary
 * folder whose session.dat holds kRecorded, and checks both the objects' results and the bytes
 * left on disk. Parameterised suites run one test over several aliases of the file, both write
 * modes and three ways of writing in place. Write faults are set through free functions rather
 * than on an object, so every test that sets them clears them again.
 */
#include "platform/core/ExclusiveFile.h"

#include "platform/core/FileMapping.h"
#include "platform/core/StagedFile.h"
#include "platform/core/WriteFaults.h"
#include "tests/support/OtherProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using platform::ExclusiveFile;
using platform::OpenForWriting;
using platform::WritableFile;
using platform::WriteMode;
using testsupport::LockingChild;

// Sixteen bytes; tests compare against it to show that a refused or read-only open left the file
// alone, and writes at kRecorded.size() land one past its end.
const std::string kRecorded = "recorded samples";
const std::string kSummary = "summary records";

class ExclusiveFileTest : public ::testing::Test {
protected:
    // Every test starts with the file present and holding kRecorded.
    ExclusiveFileTest() { WriteFile(m_path, kRecorded); }

    static void WriteFile(const std::string& path, const std::string& contents) {
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before any test opens the file.
        std::ofstream(path, std::ios::binary) << contents;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A missing file gives an empty string, since the stream iterators are at their end at
        // once.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    testsupport::TempDir m_dir;
    // Declared after m_dir, so the folder exists by the time the name is made.
    std::string m_path = m_dir.File("session.dat");
};

// Another name for the file at target, made inside dir; returns the name.
struct Alias {
    const char* name;
    // Called once per test with the fixture's folder and session.dat; the second open and
    // IsHeldExclusively use the path it returns.
    std::function<std::string(const testsupport::TempDir& dir, const std::string& target)> make;
};

class ExclusiveFileAliasTest : public ExclusiveFileTest, public ::testing::WithParamInterface<Alias> {};

// The hold belongs to the file, not the path: an open through a hard or symbolic link is refused
// while the first object holds it, and allowed once Close has run.
TEST_P(ExclusiveFileAliasTest, SecondOpenFailsWhileTheFirstHoldsTheFile) {
    const std::string alias = GetParam().make(m_dir, m_path);

    ExclusiveFile first = ExclusiveFile::Open(m_path);
    ASSERT_TRUE(first);
    EXPECT_TRUE(platform::IsHeldExclusively(alias));
    EXPECT_FALSE(ExclusiveFile::Open(alias));

    // Close lets the file go and leaves the object false, as a moved-from one is.
    first.Close();
    EXPECT_FALSE(first);
    EXPECT_FALSE(platform::IsHeldExclusively(alias));
    EXPECT_TRUE(ExclusiveFile::Open(alias));
}

// The last argument names each instance after Alias::name, so reports end in /SamePath, /HardLink
// or /SymbolicLink.
INSTANTIATE_TEST_SUITE_P(
    ExclusiveFileAliases, ExclusiveFileAliasTest,
    ::testing::Values(Alias{"SamePath", [](const auto&, const std::string& target) { return target; }},
                      Alias{"HardLink",
                            [](const testsupport::TempDir& dir, const std::string& target) {
                                const std::string link = dir.File("hard.dat");
                                // A hard link is a second name for the same file, so only a hold
                                // tied to the file itself can refuse it.
                                std::filesystem::create_hard_link(target, link);
                                return link;
                            }},
                      Alias{"SymbolicLink",
                            [](const testsupport::TempDir& dir, const std::string& target) {
                                const std::string link = dir.File("symbolic.dat");
                                std::filesystem::create_symlink(target, link);
                                return link;
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

// A move carries the hold along and leaves the source false, so the moved-from object's
// destruction at the end of the inner scope must not let the file go.
TEST_F(ExclusiveFileTest, HoldFollowsTheObjectThroughMovesUntilItIsDestroyed) {
    ExclusiveFile moved;
    {
        ExclusiveFile first = ExclusiveFile::Open(m_path);
        ASSERT_TRUE(first);
        moved = std::move(first);
        EXPECT_FALSE(first);
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(platform::IsHeldExclusively(m_path));

    // Assigning over a held file lets it go.
    moved = ExclusiveFile{};
    EXPECT_FALSE(platform::IsHeldExclusively(m_path));
    // The object Open returns here is destroyed at the end of the expression, letting the file go
    // again.
    EXPECT_TRUE(ExclusiveFile::Open(m_path));
}

// Neither kind of open creates the file, unlike OpenForWriting with Truncate.
TEST_F(ExclusiveFileTest, MissingFileIsNeitherOpenedNorHeld) {
    const std::string missing = m_dir.File("missing.dat");
    EXPECT_FALSE(ExclusiveFile::Open(missing));
    EXPECT_FALSE(ExclusiveFile::OpenWritableIfPermitted(missing));
    EXPECT_FALSE(platform::IsHeldExclusively(missing));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// A read-write hold refuses another holder, a writer in this process and a lock from another
// process, while its own WriteAt calls go through.
TEST_F(ExclusiveFileTest, ReadWriteHoldWritesInPlaceWhileEveryoneElseIsRefused) {
    ExclusiveFile held = ExclusiveFile::OpenWritableIfPermitted(m_path);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held.IsWritable());
    EXPECT_TRUE(platform::IsHeldExclusively(m_path));
    EXPECT_FALSE(ExclusiveFile::Open(m_path));
    EXPECT_FALSE(OpenForWriting(m_path, WriteMode::Update));
    EXPECT_TRUE(testsupport::LockRefusedToAnotherProcess(m_path));

    {
        // What the holder shows is mapped; the mapping sees the holder's own writes.
        const platform::FileMapping mapping = platform::FileMapping::FromDescriptor(held.Descriptor());
        // Maps only the original 16 bytes; the write at kRecorded.size() lies past the view, so
        // only the first eight bytes are compared through it.
        const platform::MappedView view = mapping.Map(0, kRecorded.size());
        ASSERT_TRUE(view);
        ASSERT_TRUE(held.WriteAt("RECORDED", 8, 0));
        ASSERT_TRUE(held.WriteAt("!", 1, kRecorded.size()));
        // The view, made before the writes, already shows them.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.Data()), 8), "RECORDED");
    }
    EXPECT_TRUE(held.Sync());
    EXPECT_TRUE(held.Close());

    // RECORDED replaces bytes 0 to 7 and "!" lands at offset 16, growing the file to 17 bytes.
    EXPECT_EQ(ReadFile(m_path), "RECORDED samples!");
    EXPECT_FALSE(testsupport::LockRefusedToAnotherProcess(m_path));
}

// Close still succeeds on a read-only hold, while WriteAt and Sync both report failure.
TEST_F(ExclusiveFileTest, ReadOnlyHoldWritesNothing) {
    ExclusiveFile held = ExclusiveFile::Open(m_path);
    ASSERT_TRUE(held);
    EXPECT_FALSE(held.IsWritable());
    EXPECT_FALSE(held.WriteAt("X", 1, 0));
    EXPECT_FALSE(held.Sync());
    EXPECT_TRUE(held.Close());
    EXPECT_EQ(ReadFile(m_path), kRecorded);
}

TEST_F(ExclusiveFileTest, WriteProtectedFileIsStillHeldButReadOnly) {
    // Mode 0444 lets everyone read and nobody write.
    ASSERT_EQ(chmod(m_path.c_str(), 0444), 0);
    // The folder is open to everybody, so only the file's own mode can refuse the write.
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0777), 0);
    enum Outcome { kHeldReadOnly, kNotHeld, kHeldWritable, kWritten };

    // Runs as an ordinary user, since a privileged one could write past the mode bits; an empty
    // optional fails the comparison below just as a wrong outcome does.
    const std::optional<int> outcome = testsupport::RunAsOrdinaryUser([this] {
        ExclusiveFile held = ExclusiveFile::OpenWritableIfPermitted(m_path);
        if (!held)
            return kNotHeld;
        if (held.IsWritable())
            return kHeldWritable;
        return held.WriteAt("X", 1, 0) ? kWritten : kHeldReadOnly;
    });

    EXPECT_EQ(outcome, std::optional<int>(kHeldReadOnly));
    EXPECT_EQ(ReadFile(m_path), kRecorded);
}

class WriteModeTest : public ExclusiveFileTest, public ::testing::WithParamInterface<WriteMode> {};

// Even Truncate must leave a held file's 16 bytes as they were when it is refused.
TEST_P(WriteModeTest, WriterIsRefusedAHeldFileAndLeavesItsBytesAlone) {
    const ExclusiveFile held = ExclusiveFile::Open(m_path);
    ASSERT_TRUE(held);

    EXPECT_FALSE(OpenForWriting(m_path, GetParam()));
    EXPECT_EQ(std::filesystem::file_size(m_path), kRecorded.size());
    EXPECT_EQ(ReadFile(m_path), kRecorded);
}

// While a writer is open, neither a holder nor a second writer of the same mode gets the file.
TEST_P(WriteModeTest, WriterHoldsItsLockUntilItCloses) {
    WritableFile writer = OpenForWriting(m_path, GetParam());
    ASSERT_TRUE(writer);

    EXPECT_FALSE(ExclusiveFile::Open(m_path));
    EXPECT_FALSE(OpenForWriting(m_path, GetParam()));

    EXPECT_TRUE(writer.Close());
    EXPECT_TRUE(ExclusiveFile::Open(m_path));
}

INSTANTIATE_TEST_SUITE_P(WriteModes, WriteModeTest, ::testing::Values(WriteMode::Truncate, WriteMode::Update),
                         [](const auto& info) {
                             return std::string(info.param == WriteMode::Truncate ? "Truncate" : "Update");
                         });

// The file is empty right after the open, and each Write follows the last: "new " then "data"
// gives "new data".
TEST_F(ExclusiveFileTest, TruncateEmptiesAnExistingFileBeforeTheFirstWrite) {
    WritableFile writer = OpenForWriting(m_path, WriteMode::Truncate);
    ASSERT_TRUE(writer);
    EXPECT_EQ(std::filesystem::file_size(m_path), 0u);

    ASSERT_TRUE(writer.Write("new ", 4));
    ASSERT_TRUE(writer.Write("data", 4));
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(ReadFile(m_path), "new data");
}

TEST_F(ExclusiveFileTest, TruncateCreatesAMissingFile) {
    const std::string created = m_dir.File("created.dat");
    WritableFile writer = OpenForWriting(created, WriteMode::Truncate);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer.Write("x", 1));
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(ReadFile(created), "x");
}

TEST_F(ExclusiveFileTest, UpdateRefusesAMissingFileWithoutCreatingIt) {
    const std::string missing = m_dir.File("missing.dat");
    EXPECT_FALSE(OpenForWriting(missing, WriteMode::Update));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ExclusiveFileTest, UpdateWritesAtTheOffsetAndKeepsTheRest) {
    WritableFile writer = OpenForWriting(m_path, WriteMode::Update);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer.WriteAt("RECORDED", 8, 0));
    // The byte at offset 8, a space, is left alone between the writes, "SAMPLES" covers 9 to 15,
    // and "!" at 16 grows the file by one.
    ASSERT_TRUE(writer.WriteAt("SAMPLES", 7, 9));
    ASSERT_TRUE(writer.WriteAt("!", 1, kRecorded.size()));
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(ReadFile(m_path), "RECORDED SAMPLES!");
}

// IsHeldExclusively reports false for a lock held by another process, and the refused truncating
// writer leaves the bytes unchanged.
TEST_F(ExclusiveFileTest, LockHeldByAnotherProcessRefusesReadersAndWriters) {
    LockingChild child(m_path);
    ASSERT_TRUE(child.Locked());

    EXPECT_FALSE(ExclusiveFile::Open(m_path));
    EXPECT_FALSE(platform::IsHeldExclusively(m_path));
    EXPECT_FALSE(OpenForWriting(m_path, WriteMode::Truncate));
    EXPECT_FALSE(OpenForWriting(m_path, WriteMode::Update));
    EXPECT_EQ(ReadFile(m_path), kRecorded);

    child.Release();
    EXPECT_TRUE(ExclusiveFile::Open(m_path));
}

// A lock another open lets go of a moment later (as one closed while the program's open files were being
// listed) is taken by holders and writers alike; one held on to refuses them.
TEST_F(ExclusiveFileTest, ALockLetGoWithinAMomentIsTakenOneHeldOnRefuses) {
    struct Case {
        std::chrono::milliseconds heldFor;
        bool taken;
    };
    // Children that let go after 0 ms or 20 ms are waited out and one holding for a second is not,
    // which bounds the wait between those two.
    const Case cases[] = {{0ms, true}, {20ms, true}, {1s, false}};
    // The three kinds of open that must behave alike: a read-only hold, an in-place writer and a
    // staged pair on session.dat with summary.dat.
    const std::function<bool()> opens[] = {
        [this] { return static_cast<bool>(ExclusiveFile::Open(m_path)); },
        [this] { return static_cast<bool>(OpenForWriting(m_path, WriteMode::Update)); },
        [this] { return static_cast<bool>(platform::OpenStagedPair(m_path, m_dir.File("summary.dat"))); },
    };
    for (const Case& c : cases) {
        for (std::size_t open = 0; open < std::size(opens); ++open) {
            SCOPED_TRACE(testing::Message() << "held for " << c.heldFor.count() << " ms, open " << open);
            // A new child for each open, so each open meets a lock just taken; the opened object
            // is a temporary, gone before the next iteration.
            LockingChild other(m_path, c.heldFor);
            ASSERT_TRUE(other.Locked());
            EXPECT_EQ(opens[open](), c.taken);
        }
    }
}

// A way of writing a file in place: opens it and hands back a write of one byte at an offset, the file
// staying open for as long as the write is kept.
struct InPlaceWriter {
    const char* name;
    // Called once per test; the returned function keeps the file open through what it captures,
    // and each call writes one byte and reports whether it went through.
    std::function<std::function<bool(char, std::uint64_t)>(const std::string& path)> open;
};

class WriteFaultTest : public ExclusiveFileTest, public ::testing::WithParamInterface<InPlaceWriter> {
protected:
    // Clearing here also covers a test that returns early through a failed assertion.
    ~WriteFaultTest() override { platform::ClearWriteFaults(); }
};

// FailWritesFrom(3) lets two writes through and fails the third and every later one without
// changing a byte: 'R' and 'E' land, 'C' and 'O' don't, giving "REcorded samples".
TEST_P(WriteFaultTest, WritesFailFromTheCountedOneOnAndWriteNothing) {
    const auto write = GetParam().open(m_path);
    platform::FailWritesFrom(3);

    EXPECT_TRUE(write('R', 0));
    EXPECT_TRUE(write('E', 1));
    EXPECT_FALSE(write('C', 2));
    EXPECT_FALSE(write('O', 3));
    EXPECT_EQ(ReadFile(m_path), "REcorded samples");

    platform::ClearWriteFaults();
    EXPECT_TRUE(write('C', 2));
    EXPECT_EQ(ReadFile(m_path), "RECorded samples");
}

INSTANTIATE_TEST_SUITE_P(
    InPlaceWriters, WriteFaultTest,
    ::testing::Values(
        InPlaceWriter{"WritableFileAtItsPosition",
                      [](const std::string& path) {
                          // A shared pointer makes the returned function copyable, as
                          // std::function requires, and keeps the file open for as long as the
                          // function lives.
                          auto file = std::make_shared<WritableFile>(OpenForWriting(path, WriteMode::Update));
                          // Each write follows the last one that went through.
                          return [file](char byte, std::uint64_t offset) {
                              // A failed seek reports false without writing.
                              return lseek(file->Descriptor(), static_cast<off_t>(offset), SEEK_SET) >= 0 &&
                                     file->Write(&byte, 1);
                          };
                      }},
        InPlaceWriter{"WritableFileAtAnOffset",
                      [](const std::string& path) {
                          auto file = std::make_shared<WritableFile>(OpenForWriting(path, WriteMode::Update));
                          return [file](char byte, std::uint64_t offset) {
                              return file->WriteAt(&byte, 1, offset);
                          };
                      }},
        InPlaceWriter{"ReadWriteHold",
                      [](const std::string& path) {
                          // Uses OpenWritableIfPermitted, so this instance also relies on the hold
                          // being writable.
                          auto file =
                              std::make_shared<ExclusiveFile>(ExclusiveFile::OpenWritableIfPermitted(path));
                          return [file](char byte, std::uint64_t offset) {
                              return file->WriteAt(&byte, 1, offset);
                          };
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// With write-back failing, Close and Sync report the loss, yet each object still lets the file go:
// afterwards the file is not held and a new writer gets it.
TEST_F(ExclusiveFileTest, LostWriteBackIsReportedAndTheFileIsReleasedAllTheSame) {
    platform::FailWriteBack(true);
    WritableFile writer = OpenForWriting(m_path, WriteMode::Update);
    // The write itself succeeds; only Close reports the failure.
    ASSERT_TRUE(writer.WriteAt("R", 1, 0));
    EXPECT_FALSE(writer.Close());

    ExclusiveFile held = ExclusiveFile::OpenWritableIfPermitted(m_path);
    ASSERT_TRUE(held.WriteAt("E", 1, 1));
    EXPECT_FALSE(held.Sync());
    EXPECT_FALSE(held.Close());
    platform::ClearWriteFaults();

    EXPECT_FALSE(platform::IsHeldExclusively(m_path));
    EXPECT_TRUE(OpenForWriting(m_path, WriteMode::Update));
}

} // namespace
