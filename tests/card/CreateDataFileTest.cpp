/*
 * Runs the card file writer synchronously against a dialog that records its messages, then reads
 * the file back byte by byte. It covers the header page's signature and words, the zero pages up
 * to the file size, a stop part-way through the zero pages, and failures that must leave no file
 * behind. The writer reports through status texts, a progress range and positions, and one done
 * message whose lParam is the result. g_bStopFormat is the global flag the dialog raises to stop
 * it, and the fixture clears it around every test.
 */
#include "card/CreateDataFile.h"

#include "card/CardFileSizes.h"
#include "card/DataFileSurvey.h"
#include "card/RgdSessionHeader.h"
#include "card/format/FreshCardFileWriter.h"
#include "card/format/RgdHeader.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/WriteFaults.h"
#include "tests/support/CardWriteFaults.h"
#include "tests/support/ResultReceiver.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stands in for the card format dialog: keeps the log lines, the bar's last range and position, and the
// result; stops the writer once the bar of the zero pages reaches StopAtPage.
class FormatDialog : public CMessageTarget {
public:
    // This dialog overrides WindowProc rather than using a message map, so any message it does not
    // expect fails the test.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case UM_PROGRESS_RANGE:
            Range = wParam;
            break;
        case UM_PROGRESS_POS:
            Positions.push_back(wParam);
            // The flag is raised only while "Create Section..." is the last status, so positions
            // sent during the file or header steps cannot stop the writer.
            if (StopAtPage && !Log.empty() && Log.back() == "Create Section..." && wParam >= *StopAtPage)
                g_bStopFormat = 1;
            break;
        case UM_STATUS_TEXT:
            Log.emplace_back(reinterpret_cast<const char*>(lParam));
            break;
        case UM_FORMAT_DONE:
            Results.push_back(lParam);
            break;
        default:
            ADD_FAILURE() << "message " << message;
        }
        return 0;
    }

    std::optional<WPARAM> StopAtPage;
    std::vector<std::string> Log;
    WPARAM Range = 0;
    std::vector<WPARAM> Positions;
    std::vector<LPARAM> Results;
};

// The buffer is sized from the file system, then the file is read whole; a short read would leave
// the tail zero.
Bytes ReadWholeFile(const std::string& path) {
    Bytes bytes(std::filesystem::file_size(path));
    std::ifstream(path, std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Reads four bytes at the offset in host byte order; memcpy avoids an unaligned read.
std::uint32_t U32At(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class CreateDataFileTest : public testing::Test {
protected:
    // g_bStopFormat is global, so each test starts and ends with it clear; otherwise a stop raised
    // in one test would carry into the next.
    void SetUp() override { g_bStopFormat = 0; }
    void TearDown() override { g_bStopFormat = 0; }

    // Runs the writer on this thread for a file laid out as the dialog lays it out.
    void Write(const CardFileLayout& layout) {
        // Byte sizes come from the layout as the dialog computes them. 64 MB with 100 sessions
        // gives a 67,108,864-byte file, a 204,800-byte table and a ring of 130,671 pages of 512
        // bytes.
        auto job = std::make_unique<CreateDataFileJob>(
            CreateDataFileJob{&m_dialog, m_path, layout.FileMegabytes * kCardMegabyte,
                              layout.BatPages * kRgdPageSize, SessionTableBytes(layout.Sessions),
                              layout.ExtPages * kRgdPageSize, DataRingPages(layout) * kRgdPageSize});
        // The thread function returns 0 even when the write fails, as the error tests show; the
        // outcome is read from the dialog's Results.
        EXPECT_EQ(CreateDataFileThread(std::move(job)), 0);
    }

    testsupport::TempDir m_dir;
    std::string m_path = m_dir.File("data.rgd");
    FormatDialog m_dialog;
};

// One status text and one Ok per step, in the order file, header, sections.
const std::vector<std::string> kCompleteLog = {"Create File...",    "Ok", "Create Header...", "Ok",
                                               "Create Section...", "Ok"};

TEST_F(CreateDataFileTest, WritesTheHeaderPageAndZeroPagesToTheFileSize) {
    Write({64, false, 0, SessionTableSize::Sessions100, false, 0});
    EXPECT_EQ(m_dialog.Results, std::vector<LPARAM>{kFormatDone});
    EXPECT_EQ(m_dialog.Log, kCompleteLog);
    // The range is the 131,071 zero pages after the header page of a 131,072-page file, and the
    // last position reported is 0.
    EXPECT_EQ(m_dialog.Range, 131'071u);
    EXPECT_EQ(m_dialog.Positions.back(), 0u);

    const Bytes file = ReadWholeFile(m_path);
    ASSERT_EQ(file.size(), 64 * kCardMegabyte);
    // The header page opens with an 8-byte signature followed by the bytes 0, 0, 1 and 4.
    EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "TAVIK-3X");
    EXPECT_EQ(file[8], 0);
    EXPECT_EQ(file[9], 0);
    EXPECT_EQ(file[10], 1);
    EXPECT_EQ(file[11], 4);
    // Nine 32-bit words from offset 12: the page count, then words for the sections' starts and
    // lengths. Here 400 appears as the table's length and as the start of both the empty EXT and
    // the 130,671-page ring.
    const std::uint32_t fields[] = {131'072, 0, 0, 0, 400, 400, 0, 400, 130'671};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(U32At(file, 12 + 4 * i), fields[i]) << "field " << i;
    // Bytes 48 to 79 are zero, the rest of the header page is 0xFF, and every page after it is
    // zero.
    EXPECT_TRUE(std::all_of(file.begin() + 48, file.begin() + 80, [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(file.begin() + 80, file.begin() + 512, [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::all_of(file.begin() + 512, file.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(CreateDataFileTest, LaysTheSectionsOutBackToBack) {
    Write({64, true, 2'048, SessionTableSize::Sessions100, true, 10'000});
    EXPECT_EQ(m_dialog.Results, std::vector<LPARAM>{kFormatDone});
    const Bytes file = ReadWholeFile(m_path);
    ASSERT_EQ(file.size(), 64 * kCardMegabyte);
    const std::optional<RgdHeader> header = DecodeRgdHeader(file.data());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->PageCount, 131'072u);
    EXPECT_EQ(header->BatPages, 2'048u);
    // Starts count from the page after the header. The table follows the 2,048 BAT pages, the EXT
    // begins at 2,048 + 400 = 2,448, and the ring at 2,448 + 10,000 = 12,448. The ring keeps the
    // 131,072 − 1 − 12,448 = 118,623 pages left.
    EXPECT_EQ(header->ShtStart, 2'048u);
    EXPECT_EQ(header->ExtStart, 2'448u);
    EXPECT_EQ(header->ExtPages, 10'000u);
    EXPECT_EQ(header->DatStart, 12'448u);
    EXPECT_EQ(header->DatPages, 118'623u);
}

TEST_F(CreateDataFileTest, StopLeavesAValidHeaderAndTheZeroPagesWrittenSoFar) {
    // Raise the stop flag once the zero-page bar reaches page 5,500.
    m_dialog.StopAtPage = 5'500;
    Write({64, false, 0, SessionTableSize::Sessions100, false, 0});
    EXPECT_EQ(m_dialog.Results, std::vector<LPARAM>{kFormatStopped});
    EXPECT_EQ(m_dialog.Log.back(), "Abort...");
    // Ok follows the file and header steps only; the section step ends in Abort.
    EXPECT_EQ(std::count(m_dialog.Log.begin(), m_dialog.Log.end(), "Ok"), 2);

    const Bytes file = ReadWholeFile(m_path);
    const std::optional<RgdHeader> header = DecodeRgdHeader(file.data());
    ASSERT_TRUE(header);
    // The header was written whole before the stop, so it still names the full ring although the
    // file is short.
    EXPECT_EQ(header->DatPages, 130'671u);
    // The flag is read at least every kFreshCardFilePagesPerStep pages.
    const std::uint64_t zeroPages = file.size() / kRgdPageSize - 1;
    EXPECT_GE(zeroPages, 5'500u);
    EXPECT_LE(zeroPages, 5'500u + kFreshCardFilePagesPerStep);
    // Wherever the stop falls, the file ends on a page boundary.
    EXPECT_EQ(file.size() % kRgdPageSize, 0u);
}

TEST_F(CreateDataFileTest, FileThatCannotBeCreatedEndsInError) {
    // A folder that does not exist makes the very first step fail.
    m_path = m_dir.File("no-such-folder/data.rgd");
    Write({1, false, 0, SessionTableSize::Sessions100, false, 0});
    EXPECT_EQ(m_dialog.Results, std::vector<LPARAM>{kFormatError});
    EXPECT_EQ(m_dialog.Log, (std::vector<std::string>{"Create File...", "Error..."}));
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

// However the card fails the writer (tests/support/CardWriteFaults.h), the writer ends in error and leaves no
// file, also where an old one was replaced.
TEST_F(CreateDataFileTest, AFileTheCardDoesNotTakeWholeEndsInErrorAndIsRemoved) {
    // Each fault in the shared table is injected in turn. ClearWriteFaults right after each run
    // keeps that fault out of the next iteration's setup.
    const testsupport::WriteFaultsCleared cleared;
    for (const testsupport::CardWriteFault& c : testsupport::kCardWriteFaults) {
        // A 1 MB file of 0x5A bytes already sits on the card, so the writer must replace it and
        // still leave nothing behind on failure.
        std::ofstream(m_path, std::ios::binary) << std::string(kCardMegabyte, '\x5A');
        m_dialog.Log.clear();
        m_dialog.Results.clear();
        c.fault();
        Write({1, false, 0, SessionTableSize::Sessions100, false, 0});
        platform::ClearWriteFaults();
        EXPECT_EQ(m_dialog.Results, std::vector<LPARAM>{kFormatError}) << c.what;
        ASSERT_FALSE(m_dialog.Log.empty()) << c.what;
        EXPECT_EQ(m_dialog.Log.back(), "Error...") << c.what;
        EXPECT_FALSE(std::filesystem::exists(m_path)) << c.what;
    }
}

TEST_F(CreateDataFileTest, SurveyOfAFreshCardFindsNoSession) {
    // A 4 MB file with 100 sessions and an EXT of 16 pages, surveyed straight after writing.
    Write({4, false, 0, SessionTableSize::Sessions100, true, 16});
    ASSERT_EQ(m_dialog.Results, std::vector<LPARAM>{kFormatDone});

    testsupport::ResultReceiver<UM_INDEX_DONE> survey;
    std::vector<std::uint8_t> headerPage(kRgdPageSize);
    std::vector<std::uint8_t> table(kSurveyCapacity * kRgdSessionHeaderSize);
    std::vector<SessionRun> runs(kSurveyCapacity);
    std::vector<SessionRunPair> pairs(kSurveyCapacity);
    std::int32_t entryCount = 0, runCount = 0, pairCount = 0;
    // The survey runs on this thread and reports to a receiver that keeps the UM_INDEX_DONE
    // result. The buffers have room for kSurveyCapacity entries, runs and pairs.
    IndexDataFileThread(std::make_unique<IndexDataFileJob>(
        IndexDataFileJob{&survey, m_path, headerPage.data(), table.data(), &entryCount, runs.data(),
                         &runCount, pairs.data(), &pairCount}));
    EXPECT_EQ(survey.Result, kIndexDone);
    // A freshly zeroed ring holds no block, so neither runs nor pairs are found.
    EXPECT_EQ(runCount, 0);
    EXPECT_EQ(pairCount, 0);
}

} // namespace
