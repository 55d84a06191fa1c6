/*
 * Drives the data file survey over card files built page by page. The survey reads the header page
 * and the session header table, finds the oldest block in the circular data ring, walks the ring
 * into runs of blocks of one session, and pairs table entries with the runs of their sessions.
 * Each survey runs on a worker thread while the test thread pumps the queued messages into a
 * dialog that logs the status texts and the result. The dialog's buffers carry sentinel slots past
 * their capacity to catch overruns. The cases cover wrapped and unwrapped rings, erased and zero
 * pages, bad headers, short files and the thousand-item limit.
 */
#include "card/DataFileSurvey.h"

#include "card/RgdSessionHeader.h"
#include "card/format/RgdHeader.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/ShellServices.h"
#include "platform/core/WorkerThread.h"
#include "tests/support/CardFileBuilder.h"
#include "tests/support/QueueMessageDelivery.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Lets gtest print a run as session, first block number, first page and block count when a
// comparison fails. It sits at file scope rather than in the anonymous namespace, beside
// SessionRun.
static void PrintTo(const SessionRun& run, std::ostream* os) {
    *os << "{session " << run.SessionId << ", block " << run.FirstBlockNumber << ", page " << run.FirstPage
        << ", " << run.BlockCount << " blocks}";
}

namespace {

using testsupport::CardFileBuilder;

// Fill for the slots past each buffer's room; any change to them means the survey wrote past
// kSurveyCapacity.
constexpr std::uint8_t kUntouched = 0xA5;
// The same fill pattern in every field of a run.
constexpr SessionRun kUntouchedRun{0xA5A5, 0xA5A5A5A5, 0xA5A5A5A5, 0xA5A5A5A5};

// Stands in for the conversion dialog: records the status texts and the result in the order they arrive.
class SurveyDialog : public CMessageTarget {
public:
    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnMessage<UM_FILE_STATUS_TEXT, &SurveyDialog::OnStatusText>(),
            OnMessage<UM_INDEX_DONE, &SurveyDialog::OnIndexDone>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

    std::vector<std::string> Log;
    std::optional<LPARAM> Result;

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    // Each status text gets a prefix, so the order of texts and the result can be compared as one
    // list.
    LRESULT OnStatusText(WPARAM, LPARAM lParam) {
        Log.push_back("status " + std::string(reinterpret_cast<const char*>(lParam)));
        return 0;
    }
    LRESULT OnIndexDone(WPARAM, LPARAM lParam) {
        Log.push_back("done " + std::to_string(lParam));
        Result = lParam;
        return 0;
    }
};

// The dialog's buffers, each with one slot past its room that the survey must leave alone.
struct SurveyBuffers {
    // The header buffer takes one page. The table and runs get one sentinel slot after
    // kSurveyCapacity, and Pairs one default slot whose null Entry must stay null.
    std::vector<std::uint8_t> Header = std::vector<std::uint8_t>(kRgdPageSize);
    std::vector<std::uint8_t> Table =
        std::vector<std::uint8_t>((kSurveyCapacity + 1) * kRgdSessionHeaderSize, kUntouched);
    std::int32_t EntryCount = 0;
    std::vector<SessionRun> Runs = std::vector<SessionRun>(kSurveyCapacity + 1, kUntouchedRun);
    std::int32_t RunCount = 0;
    std::vector<SessionRunPair> Pairs = std::vector<SessionRunPair>(kSurveyCapacity + 1);
    std::int32_t PairCount = 0;

    std::vector<SessionRun> FoundRuns() const { return {Runs.begin(), Runs.begin() + RunCount}; }
    // Each pair as (table entry index, run index).
    std::vector<std::pair<long, long>> FoundPairs() const {
        // Entries are pointers into Table and Runs. Dividing the byte offset by the entry size, or
        // subtracting the run base, turns them into indices; an Entry 3 × kRgdSessionHeaderSize
        // bytes in becomes 3.
        std::vector<std::pair<long, long>> found;
        for (std::int32_t p = 0; p < PairCount; ++p)
            found.emplace_back((Pairs[p].Entry - Table.data()) / static_cast<long>(kRgdSessionHeaderSize),
                               Pairs[p].Run - Runs.data());
        return found;
    }
};

RgdSessionHeader Session(std::uint16_t id) {
    RgdSessionHeader header = testsupport::ValidRgdSessionHeader();
    header.SessionId = id;
    return header;
}

// Four table entries and a ring of `ringPages` pages: ring page q is absolute page 17 + q.
CardFileBuilder SmallCard(std::uint64_t ringPages = 16) {
    // Each entry takes four pages, so four entries fill pages 1 to 16 after the header page and
    // the ring starts at absolute page 17.
    return CardFileBuilder::Formatted((17 + ringPages) * kRgdPageSize, 4);
}

// Blocks of one session on consecutive ring pages from ringIndex on.
CardFileBuilder& Blocks(CardFileBuilder& card, std::uint64_t ringIndex, std::uint16_t session,
                        const std::vector<std::uint32_t>& numbers) {
    // ringIndex advances with each block, so the numbers land on consecutive pages.
    for (const std::uint32_t number : numbers)
        card.Block(ringIndex++, {session, number});
    return card;
}

// Little-endian bytes for patching a header word.
std::vector<std::uint8_t> Le32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

class DataFileSurveyTest : public ::testing::Test {
protected:
    DataFileSurveyTest() {
        // Messages are queued instead of being delivered at once, and message boxes are recorded;
        // both are uninstalled in reverse order.
        InstallMessageDelivery(&m_delivery);
        platform::InstallShellServices(&m_shell);
    }
    ~DataFileSurveyTest() override {
        platform::InstallShellServices(nullptr);
        InstallMessageDelivery(nullptr);
    }

    // Runs the survey on a worker thread while this thread answers the dialog's messages. Every survey,
    // whatever its outcome, shows the file in the status line, clears it and then reports its result.
    LPARAM Survey(const std::string& path) {
        // Fresh buffers on each call, kept in the fixture so the test can inspect them after the
        // survey.
        m_buffers = std::make_unique<SurveyBuffers>();
        SurveyBuffers& b = *m_buffers;
        SurveyDialog dialog;
        auto job = std::make_unique<IndexDataFileJob>(
            IndexDataFileJob{&dialog, path, b.Header.data(), b.Table.data(), &b.EntryCount, b.Runs.data(),
                             &b.RunCount, b.Pairs.data(), &b.PairCount});
        platform::WorkerThread worker;
        EXPECT_TRUE(worker.Start(IndexDataFileThread, std::move(job)));
        // Pump until the result arrives. A failed wait means nothing more came, which ends the
        // loop and is reported below.
        while (!dialog.Result && m_delivery.WaitUntilQueued(1))
            m_delivery.Pump();
        worker.Join();
        if (!dialog.Result) {
            ADD_FAILURE() << "the survey never reported its result";
            return -1;
        }
        // Exactly three messages: the file's name, the cleared status line, then the result.
        EXPECT_EQ(dialog.Log, (std::vector<std::string>{"status Read " + path, "status ",
                                                        "done " + std::to_string(*dialog.Result)}));
        // The sentinels past each buffer's room must be untouched.
        EXPECT_EQ(b.Table.back(), kUntouched);
        EXPECT_EQ(b.Runs.back(), kUntouchedRun);
        EXPECT_EQ(b.Pairs.back().Entry, nullptr);
        return *dialog.Result;
    }

    LPARAM Survey(const CardFileBuilder& card) {
        const std::string path = m_dir.File("data.rgd");
        card.Write(path);
        return Survey(path);
    }

    testsupport::TempDir m_dir;
    testsupport::QueueMessageDelivery m_delivery;
    testsupport::RecordingShell m_shell;
    std::unique_ptr<SurveyBuffers> m_buffers;
};

struct RingCase {
    const char* name;
    std::function<CardFileBuilder()> card;
    std::vector<SessionRun> runs;
    std::vector<std::pair<long, long>> pairs;
};

// In the wrapped case, ring pages 3 and 4 hold blocks 0 and 1 of session 12, and page 4 is the
// newest, so the oldest is page 5 (absolute 22). The walk gives session 7 there (three blocks,
// numbers 10, 11 and 13 counted despite the gap) and skips erased page 8. It then gives session 8
// from page 9 (absolute 26, four blocks) and session 9 from page 13 wrapping to page 2 (absolute
// 30, six blocks). Session 12 from page 3 has one block, because the newest joins no run.
TEST_F(DataFileSurveyTest, CutsTheRingIntoRunsFromTheOldestBlockAndPairsThemWithTheirEntries) {
    const std::vector<RingCase> cases = {
        {"wrapped ring: three sessions, an erased block, a session without an entry, missing numbers",
         [] {
             CardFileBuilder card = SmallCard();
             card.SessionHeader(0, Session(7)).SessionHeader(1, Session(8));
             // Entry 3 repeats session 8, which is already paired with entry 1, so it gets no
             // pair; session 12 has no entry at all.
             card.SessionHeader(2, Session(9)).SessionHeader(3, Session(8));
             Blocks(card, 0, 9, {3, 4, 6});
             Blocks(card, 3, 12, {0, 1}); // block 1 of session 12 is the newest
             Blocks(card, 5, 7, {10, 11, 13});
             card.Block(8, {0xFFFF, 0xFFFFFFFF});
             Blocks(card, 9, 8, {0, 1, 2, 3});
             Blocks(card, 13, 9, {0, 1, 2});
             return card;
         },
         {{7, 10, 22, 3}, {8, 0, 26, 4}, {9, 0, 30, 6}, {12, 0, 20, 1}},
         {{0, 0}, {1, 1}, {2, 2}}},
        {"unwrapped ring: the first page starts the run, the newest block joins none",
         [] {
             // Without a wrap the oldest block is ring page 0. Five blocks make a run of four, the
             // fifth being the newest.
             CardFileBuilder card = SmallCard();
             card.SessionHeader(0, Session(5));
             return Blocks(card, 0, 5, {0, 1, 2, 3, 4});
         },
         {{5, 0, 17, 4}},
         {{0, 0}}},
        {"unwrapped ring on an erased card",
         [] {
             CardFileBuilder card = SmallCard();
             card.SessionHeader(0, Session(5));
             for (std::uint64_t q = 5; q < 16; ++q)
                 card.Block(q, {0xFFFF, 0xFFFFFFFF});
             return Blocks(card, 0, 5, {0, 1, 2, 3, 4});
         },
         {{5, 0, 17, 4}},
         {{0, 0}}},
        {"two written blocks",
         [] {
             CardFileBuilder card = SmallCard();
             card.SessionHeader(0, Session(5));
             // Two blocks: the newer one is left out, leaving a run of one.
             return Blocks(card, 0, 5, {0, 1});
         },
         {{5, 0, 17, 1}},
         {{0, 0}}},
        {"one written block: it is the newest",
         [] {
             CardFileBuilder card = SmallCard();
             card.SessionHeader(0, Session(5));
             return Blocks(card, 0, 5, {0});
         },
         {},
         {}},
        {"freshly formatted card",
         [] {
             // 5,000 ring pages with no block, yet an entry in the table: nothing is found.
             CardFileBuilder card = SmallCard(5000);
             card.SessionHeader(2, Session(5));
             return card;
         },
         {},
         {}},
        {"no session in the table: the ring is not looked at",
         [] {
             CardFileBuilder card = SmallCard();
             // Blocks exist but every table entry is empty, so no run is reported.
             return Blocks(card, 0, 5, {0, 1, 2, 3, 4});
         },
         {},
         {}},
        {"ring cut short after page 9: the searches stay within the file",
         [] {
             CardFileBuilder card = SmallCard();
             card.SessionHeader(0, Session(5));
             // The file holds ring pages 0 to 9 only. Blocks on pages 0 to 3 give a run of three,
             // with page 3 the newest.
             return Blocks(card, 0, 5, {0, 1, 2, 3}).TruncateTo((17 + 10) * kRgdPageSize);
         },
         {{5, 0, 17, 3}},
         {{0, 0}}},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Survey(c.card()), kIndexDone);
        EXPECT_EQ(m_buffers->FoundRuns(), c.runs);
        EXPECT_EQ(m_buffers->FoundPairs(), c.pairs);
    }
    // No case opens a message box.
    EXPECT_TRUE(m_shell.Calls().empty());
}

// The recorder may begin anywhere in the ring: the pages before its first block, and those after its newest
// one, were never written (zero) or are erased (0xFF). Sessions 5 and 6 of four and three blocks from a
// start page on, wrapping with the ring of 64 pages; the last block of session 6 is the newest.
TEST_F(DataFileSurveyTest, FindsTheOldestBlockWhereverTheRecorderBeganInTheRing) {
    constexpr std::uint64_t kRingPages = 64;
    struct Start {
        const char* name;
        std::uint64_t page;
    };
    const Start starts[] = {{"the first page", 0},
                            {"the second page", 1},
                            {"a middle page", 30},
                            {"the newest block on the last page", 57},
                            {"wrapping from the last page to the first", 61}};
    for (const bool erased : {false, true}) {
        for (const Start& start : starts) {
            SCOPED_TRACE(std::string(start.name) + (erased ? ", erased card" : ", zero card"));
            CardFileBuilder card = SmallCard(kRingPages);
            card.SessionHeader(0, Session(5)).SessionHeader(1, Session(6));
            // Every ring page is 0xFF before the blocks are written.
            if (erased)
                card.Erased(0, kRingPages);
            // Step n of the recorder lands on ring page (start + n) mod 64. From start 61, session
            // 5 fills pages 61, 62, 63 and 0, and session 6 fills pages 1 to 3.
            const auto ringPage = [&](std::uint64_t step) { return (start.page + step) % kRingPages; };
            for (std::uint32_t number = 0; number < 4; ++number)
                card.Block(ringPage(number), {5, number});
            for (std::uint32_t number = 0; number < 3; ++number)
                card.Block(ringPage(4 + number), {6, number});

            EXPECT_EQ(Survey(card), kIndexDone);
            // Each first page is 17 plus the ring page of the session's first block. Session 6
            // counts two blocks because its third is the newest.
            EXPECT_EQ(m_buffers->FoundRuns(),
                      (std::vector<SessionRun>{{5, 0, static_cast<std::uint32_t>(17 + ringPage(0)), 4},
                                               {6, 0, static_cast<std::uint32_t>(17 + ringPage(4)), 2}}));
            EXPECT_EQ(m_buffers->FoundPairs(), (std::vector<std::pair<long, long>>{{0, 0}, {1, 1}}));
        }
    }
}

TEST_F(DataFileSurveyTest, HandsOverThePageZeroAndTheWholeTable) {
    CardFileBuilder card = SmallCard();
    card.SessionHeader(1, Session(8)).SessionHeader(3, Session(4));
    Blocks(card, 0, 8, {0, 1, 2});
    ASSERT_EQ(Survey(card), kIndexDone);

    // The header buffer must equal the encoded header page byte for byte.
    const RgdPage page = EncodeRgdHeader(card.Header());
    EXPECT_EQ(m_buffers->Header, std::vector<std::uint8_t>(page.begin(), page.end()));
    // EntryCount covers every table entry, used or not.
    EXPECT_EQ(m_buffers->EntryCount, 4);
    const std::vector<std::uint8_t> expected = EncodeRgdSessionHeader(Session(4));
    EXPECT_EQ(std::vector<std::uint8_t>(m_buffers->Table.begin() + 3 * kRgdSessionHeaderSize,
                                        m_buffers->Table.begin() + 4 * kRgdSessionHeaderSize),
              expected);
    // Entry 0 was never written and comes over as zeros.
    EXPECT_EQ(m_buffers->Table[0], 0);
    EXPECT_EQ(m_buffers->Table[4 * kRgdSessionHeaderSize], kUntouched);
    // Session 8 in entry 1 pairs with the only run, blocks 0 and 1 on ring pages 0 and 1. Session
    // 4 in entry 3 has no blocks and no pair.
    EXPECT_EQ(m_buffers->FoundPairs(), (std::vector<std::pair<long, long>>{{1, 0}}));
}

TEST_F(DataFileSurveyTest, ReportsAFileThatDoesNotOpenInAnErrorBox) {
    const std::string path = m_dir.File("missing.rgd");
    // A missing file gives kIndexCannotOpen and one error box naming the path, recorded with IDOK
    // as its answer.
    EXPECT_EQ(Survey(path), kIndexCannotOpen);
    EXPECT_EQ(m_shell.MessageBoxes(),
              (std::vector<testsupport::ShellCall>{{testsupport::ShellCall::MessageBox,
                                                    "Не могу открыть файл " + path + "\nФайл не найден.",
                                                    "TAVIK_3", MB_OK | MB_ICONERROR, IDOK}}));
}

TEST_F(DataFileSurveyTest, RefusesAHeaderThatIsNotADataFile) {
    // Offset 7 is the signature's last byte. Offset 28 holds the table's length, so 0 means no
    // table and 3 pages are less than one four-page entry. Offset 44 holds the ring's length.
    const std::vector<std::pair<const char*, CardFileBuilder>> cases = {
        {"eighth byte of the signature", SmallCard().Patch(7, {'Y'})},
        {"no session header table", SmallCard().Patch(28, Le32(0))},
        {"three table pages: no whole entry", SmallCard().Patch(28, Le32(3))},
        {"no data ring", SmallCard().Patch(44, Le32(0))},
    };
    for (const auto& [name, card] : cases) {
        SCOPED_TRACE(name);
        CardFileBuilder withSession = card;
        // Each card gets a session, so the refusal comes from the header and not from an empty
        // table.
        withSession.SessionHeader(0, Session(5));
        EXPECT_EQ(Survey(withSession), kIndexBadHeader);
        EXPECT_EQ(m_buffers->RunCount, 0);
    }
    // Bad headers are refused without any message box.
    EXPECT_TRUE(m_shell.Calls().empty());
}

TEST_F(DataFileSurveyTest, FailsWithAReadErrorWhenTheFileEndsBeforeWhatItMustRead) {
    // Each file is too short for what the survey must read. The exception is the last, where the
    // one ring page is both oldest and newest, which is also reported as a read error.
    const std::vector<std::pair<const char*, std::function<CardFileBuilder()>>> cases = {
        {"inside the header page", [] { return SmallCard().TruncateTo(100); }},
        {"inside the fourth table entry",
         [] {
             CardFileBuilder card = SmallCard();
             card.SessionHeader(0, Session(5));
             // The whole table is read, so a short fourth entry fails even though only entry 0
             // holds a session.
             return card.TruncateTo(kRgdPageSize + 3 * kRgdSessionHeaderSize + 100);
         }},
        {"inside the ring, where the walk over a fresh card arrives",
         [] {
             CardFileBuilder card = SmallCard(5000);
             card.SessionHeader(0, Session(5));
             // A blank ring of 5,000 pages cut at page 4,000.
             return card.TruncateTo((17 + 4000) * kRgdPageSize);
         }},
        {"inside the ring, before the middle page of the first search",
         [] {
             // Ring pages 0..15 are absolute pages 17..32 and the file ends after page 22, before the
             // first probe's middle, page 24. Stepping down past the unreadable ends would settle on
             // pages 17..20 and report a whole card holding blocks 0 and 1 alone.
             CardFileBuilder card = SmallCard();
             card.SessionHeader(0, Session(5));
             return Blocks(card, 0, 5, {0, 1, 2, 3, 4, 5}).TruncateTo((17 + 6) * kRgdPageSize);
         }},
        {"nowhere, but the ring's one page is both the oldest and the newest block",
         [] {
             CardFileBuilder card = SmallCard(1);
             card.SessionHeader(0, Session(5));
             return card.Block(0, {5, 0});
         }},
    };
    for (const auto& [name, card] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Survey(card()), kIndexReadError);
        EXPECT_EQ(m_buffers->PairCount, 0);
    }
}

TEST_F(DataFileSurveyTest, KeepsTheFirstThousandEntriesAndRuns) {
    // 1,001 table entries (4,004 pages) and a ring of 1,100 pages from absolute page 4,005, whose first
    // 1,050 pages hold one block each of sessions 1 to 1,050.
    CardFileBuilder card = CardFileBuilder::Formatted((1 + 4004 + 1100) * kRgdPageSize, 1001);
    for (std::uint32_t e = 0; e < 1001; ++e)
        card.SessionHeader(e, Session(static_cast<std::uint16_t>(e + 1)));
    for (std::uint32_t q = 0; q < 1050; ++q)
        card.Block(q, {static_cast<std::uint16_t>(q + 1), 0});
    ASSERT_EQ(Survey(card), kIndexDone);

    // Only 1,000 of the 1,001 entries are kept. Of the 1,049 runs (the 1,050th block being the
    // newest), the first 1,000 are kept, each one block long from page 4,005 + k and paired with
    // entry k.
    EXPECT_EQ(m_buffers->EntryCount, 1000);
    ASSERT_EQ(m_buffers->RunCount, 1000);
    ASSERT_EQ(m_buffers->PairCount, 1000);
    for (std::uint32_t k = 0; k < 1000; ++k) {
        ASSERT_EQ(m_buffers->Runs[k], (SessionRun{static_cast<std::uint16_t>(k + 1), 0, 4005 + k, 1})) << k;
        ASSERT_EQ(m_buffers->FoundPairs()[k], (std::pair<long, long>{k, k})) << k;
    }
}

} // namespace
