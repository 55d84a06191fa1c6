#include "card/format/FreshCardFileWriter.h"

#include "platform/core/WriteFaults.h"
#include "tests/support/CardWriteFaults.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps what the writer tells, and asks it to stop once StopAt zero pages are written.
class RecordedSteps final : public FreshCardFileSteps {
public:
    void Creating() override { Told.emplace_back("creating"); }
    void Created() override { Told.emplace_back("created"); }
    void WritingHeaderPage() override { Told.emplace_back("writing the header page"); }
    void HeaderPageWritten() override { Told.emplace_back("header page written"); }
    void WritingZeroPages(std::uint64_t pages) override {
        Told.push_back("writing " + std::to_string(pages) + " zero pages");
    }
    void ZeroPagesWritten(std::uint64_t written) override { Written.push_back(written); }
    bool StopRequested() override { return StopAt && (Written.empty() ? 0 : Written.back()) >= *StopAt; }

    std::optional<std::uint64_t> StopAt;
    std::vector<std::string> Told;
    std::vector<std::uint64_t> Written;
};

Bytes ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool AllZero(Bytes::const_iterator begin, Bytes::const_iterator end) {
    return std::all_of(begin, end, [](std::uint8_t b) { return b == 0; });
}

const std::vector<std::string> kEveryStepTold = {"creating", "created", "writing the header page",
                                                 "header page written", "writing 4095 zero pages"};

class FreshCardFileWriterTest : public testing::Test {
protected:
    // A card file of 2 MB: the header page and 4,095 zero pages, 200 of them for 50 sessions and 2,048 for
    // a 1 MB extended section.
    FreshCardFile SmallCard(StoppedCardFile afterStop = StoppedCardFile::KeptAsWritten) const {
        constexpr std::uint64_t kFileBytes = 2 * kCardMegabyte;
        return {m_path, LayOutRgdHeader(kFileBytes, 0, 50, kCardMegabyte, RgdPageCount::WholeFile),
                kFileBytes, afterStop};
    }

    const std::string& Path() const { return m_path; }

private:
    testsupport::TempDir m_folder;
    std::string m_path = m_folder.File("data.rgd");
};

TEST_F(FreshCardFileWriterTest, WritesTheHeaderPageAndZeroPagesOverALongerFile) {
    std::ofstream(Path(), std::ios::binary) << std::string(3 * kCardMegabyte, '\x5A');
    RecordedSteps steps;
    const FreshCardFileEnd end = WriteFreshCardFile(SmallCard(), steps);
    EXPECT_EQ(FreshCardFileOutcome::Completed, end.Outcome);
    EXPECT_EQ(4095u, end.ZeroPagesWritten);
    EXPECT_EQ(kEveryStepTold, steps.Told);
    // After every 1,000 pages, and the last step at the total.
    EXPECT_EQ((std::vector<std::uint64_t>{1000, 2000, 3000, 4000, 4095}), steps.Written);

    const Bytes file = ReadWholeFile(Path());
    ASSERT_EQ(2 * kCardMegabyte, file.size());
    const RgdPage header = EncodeRgdHeader(SmallCard().Header);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
    EXPECT_TRUE(AllZero(file.begin() + kRgdPageSize, file.end()));
}

// The card writer deletes a stopped file; the viewer keeps the header page and the zero pages written before
// the stop, which is noticed before the next step of pages.
TEST_F(FreshCardFileWriterTest, AStopIsNoticedBeforeTheNextStepAndLeavesWhatTheProgramKeeps) {
    struct Case {
        const char* what;
        StoppedCardFile afterStop;
        std::uint64_t stopAt;
        std::vector<std::uint64_t> written;
        // The pages left on the card, header page included; nothing when the file is deleted.
        std::optional<std::uint64_t> pagesLeft;
    };
    const Case cases[] = {
        {"kept after 2,000 pages", StoppedCardFile::KeptAsWritten, 2000, {1000, 2000}, 2001},
        {"kept before any page", StoppedCardFile::KeptAsWritten, 0, {}, 1},
        {"deleted after 2,000 pages", StoppedCardFile::Deleted, 2000, {1000, 2000}, std::nullopt},
        {"deleted before any page", StoppedCardFile::Deleted, 0, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        RecordedSteps steps;
        steps.StopAt = c.stopAt;
        const FreshCardFileEnd end = WriteFreshCardFile(SmallCard(c.afterStop), steps);
        EXPECT_EQ(FreshCardFileOutcome::Stopped, end.Outcome) << c.what;
        EXPECT_EQ(c.stopAt, end.ZeroPagesWritten) << c.what;
        EXPECT_EQ(kEveryStepTold, steps.Told) << c.what;
        EXPECT_EQ(c.written, steps.Written) << c.what;
        if (!c.pagesLeft) {
            EXPECT_FALSE(std::filesystem::exists(Path())) << c.what;
            continue;
        }
        const Bytes file = ReadWholeFile(Path());
        ASSERT_EQ(*c.pagesLeft * kRgdPageSize, file.size()) << c.what;
        const RgdPage header = EncodeRgdHeader(SmallCard().Header);
        EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin())) << c.what;
        EXPECT_TRUE(AllZero(file.begin() + kRgdPageSize, file.end())) << c.what;
    }
}

TEST_F(FreshCardFileWriterTest, AFileThatCannotBeCreatedGoesNoFurther) {
    RecordedSteps steps;
    FreshCardFile inMissingFolder = SmallCard();
    inMissingFolder.Path = Path() + ".missing/data.rgd";
    const FreshCardFileEnd end = WriteFreshCardFile(inMissingFolder, steps);
    EXPECT_EQ(FreshCardFileOutcome::NotCreated, end.Outcome);
    EXPECT_EQ(0u, end.ZeroPagesWritten);
    EXPECT_EQ(std::vector<std::string>{"creating"}, steps.Told);
    EXPECT_TRUE(steps.Written.empty());
}

// However the card fails the writer (tests/support/CardWriteFaults.h), under either program's stop rule, the
// file is not written and none is left, also where an old one was replaced.
TEST_F(FreshCardFileWriterTest, AFileTheCardDoesNotTakeWholeIsNotWrittenAndIsDeleted) {
    const testsupport::WriteFaultsCleared cleared;
    for (const StoppedCardFile afterStop : {StoppedCardFile::KeptAsWritten, StoppedCardFile::Deleted}) {
        for (const testsupport::CardWriteFault& c : testsupport::kCardWriteFaults) {
            std::ofstream(Path(), std::ios::binary) << std::string(kCardMegabyte, '\x5A');
            c.fault();
            RecordedSteps steps;
            const FreshCardFileEnd end = WriteFreshCardFile(SmallCard(afterStop), steps);
            platform::ClearWriteFaults();
            EXPECT_EQ(FreshCardFileOutcome::NotWritten, end.Outcome) << c.what;
            EXPECT_FALSE(std::filesystem::exists(Path())) << c.what;
        }
    }
}

} // namespace
