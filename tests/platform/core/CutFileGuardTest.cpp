#include "platform/core/FileMapping.h"

#include "tests/support/ShortenFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using platform::FileMapping;
using platform::MappedView;
using platform::MappingGeometry;
using platform::ScopedMappingGeometry;

constexpr std::uint32_t kGranularity = 4096;
constexpr std::uint64_t kFileSize = 4 * kGranularity + 100;
// Inside the second page, so the page that holds the new end keeps a stretch of zeros past it.
constexpr std::uint64_t kCut = kGranularity + 50;

std::uint8_t Pattern(std::uint64_t offset) {
    return static_cast<std::uint8_t>(offset % 251 + 1);
}

void WritePatternFile(const std::string& path) {
    std::vector<char> bytes(kFileSize);
    for (std::uint64_t i = 0; i < kFileSize; ++i)
        bytes[i] = static_cast<char>(Pattern(i));
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes a view of the file cut at cut reads: the file's own before it, zeros after it.
void ExpectCutAt(const MappedView& view, std::uint64_t cut) {
    for (std::uint64_t i = 0; i < view.Length(); ++i) {
        const std::uint64_t offset = view.Offset() + i;
        const std::uint8_t expected = offset < cut ? Pattern(offset) : 0;
        if (view.Data()[i] != expected) {
            ADD_FAILURE() << "byte " << offset << " reads " << int{view.Data()[i]} << ", not "
                          << int{expected};
            return;
        }
    }
}

class CutFileGuardTest : public ::testing::Test {
protected:
    CutFileGuardTest() {
        WritePatternFile(m_cutPath);
        WritePatternFile(m_keptPath);
    }

    ScopedMappingGeometry m_geometry{MappingGeometry{kGranularity, 2}};
    testsupport::TempDir m_dir;
    std::string m_cutPath = m_dir.File("cut.dat");
    std::string m_keptPath = m_dir.File("kept.dat");
};

TEST_F(CutFileGuardTest, ReadsPastTheCutReadZerosAndOnlyTheCutFileReportsIt) {
    const FileMapping cut = FileMapping::Open(m_cutPath);
    const FileMapping kept = FileMapping::Open(m_keptPath);
    ASSERT_TRUE(cut && kept);
    const MappedView whole = cut.Map(0, kFileSize);
    const MappedView tail = cut.Map(3 * kGranularity, kFileSize - 3 * kGranularity);
    const MappedView other = kept.Map(0, kFileSize);
    ASSERT_TRUE(whole && tail && other);

    testsupport::ShortenFileInAnotherProcess(m_cutPath, kCut);

    // A view made after the cut too: the mapping still goes by the size it was made with.
    const MappedView later = cut.Map(2 * kGranularity, kGranularity);
    ASSERT_TRUE(later);
    for (const MappedView* view : {&tail, &whole, &later}) {
        SCOPED_TRACE(view->Offset());
        ExpectCutAt(*view, kCut);
    }
    EXPECT_TRUE(cut.CutUnderneath());
    ExpectCutAt(other, kFileSize);
    EXPECT_FALSE(kept.CutUnderneath());
}

TEST_F(CutFileGuardTest, ViewsGiveTheirGuardBackWhenTheyGo) {
    const FileMapping mapping = FileMapping::Open(m_cutPath);
    ASSERT_TRUE(mapping);
    // Far more views in turn than a program ever holds at once, through moves and resets.
    for (int i = 0; i < 5000; ++i) {
        MappedView view = mapping.Map(0, kGranularity);
        ASSERT_TRUE(view) << "view " << i;
        MappedView moved(std::move(view));
        if (i % 2 == 0)
            moved = mapping.Map(kGranularity, kGranularity);
        else
            moved.Reset();
    }

    const MappedView last = mapping.Map(0, kFileSize);
    ASSERT_TRUE(last);
    testsupport::ShortenFileInAnotherProcess(m_cutPath, kCut);
    ExpectCutAt(last, kCut);
    EXPECT_TRUE(mapping.CutUnderneath());
}

// The handler answers only for the views of file mappings; a fault anywhere else ends the program as before.
TEST_F(CutFileGuardTest, AFaultOutsideEveryViewStillEndsTheProgram) {
    const FileMapping guarded = FileMapping::Open(m_keptPath);
    const MappedView view = guarded.Map(0, kFileSize);
    ASSERT_TRUE(view);

    const int fd = open(m_cutPath.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    void* foreign = mmap(nullptr, kFileSize, PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    ASSERT_NE(foreign, MAP_FAILED);
    testsupport::ShortenFileInAnotherProcess(m_cutPath, kCut);

    const auto* past = static_cast<const volatile std::uint8_t*>(foreign) + 3 * kGranularity;
    EXPECT_DEATH(static_cast<void>(*past), "");
    munmap(foreign, kFileSize);
}

} // namespace
