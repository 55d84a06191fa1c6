// The demonstration's writer as its users run it: an option is never taken for a folder to make, and the card
// it writes holds the sessions the demonstration converts.

#include "card/RgdBlockStamp.h"
#include "card/RgdSessionHeader.h"
#include "card/RgdSessionValidity.h"
#include "card/format/RgdHeader.h"
#include "card/format/RgdPages.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The result of one run of the writer, with everything it printed to standard output and standard
// error.
struct WriterRun {
    int status = -1; // the exit status; -1 when the program did not end normally
    std::string out;
    std::string err;
};

// Reads the whole file as bytes. A file that cannot be opened yields an empty string, which the
// tests treat as no output.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the writer with arguments in folder, its output caught in files of outputs.
WriterRun RunWriter(const std::vector<std::string>& arguments, const std::string& folder,
                    const testsupport::TempDir& outputs) {
    // The output files live in outputs, a folder apart from folder, so they cannot upset the
    // checks that folder stays empty.
    const std::string outPath = outputs.File("out");
    const std::string errPath = outputs.File("err");
    const pid_t child = fork();
    // In the child, standard output and error are redirected into the two files and the working
    // folder becomes folder, so a relative folder argument is made inside it. Any failure ends the
    // child with 127, and _exit skips the exit handlers of the test process.
    if (child == 0) {
        // O_TRUNC lets one outputs folder serve several runs in turn, each run seeing only its own
        // text.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 ||
            chdir(folder.c_str()) != 0)
            _exit(127);
        // argv[0] is the program's own path from TAVIK_DEMO_FILES, followed by the arguments and
        // the terminating null that execv needs.
        std::vector<char*> argv = {const_cast<char*>(TAVIK_DEMO_FILES)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(TAVIK_DEMO_FILES, argv.data());
        // Reached only when execv fails.
        _exit(127);
    }
    WriterRun run;
    int status = 0;
    // A run that crashed, was killed or could not be waited on keeps status -1, which no
    // expectation below accepts.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}

bool IsEmptyFolder(const std::string& folder) {
    return std::filesystem::is_empty(folder);
}

TEST(DemoFilesCommandLine, HelpPrintsTheUsageAndMakesNothing) {
    const testsupport::TempDir folder;
    const testsupport::TempDir outputs;
    const WriterRun run = RunWriter({"--help"}, folder.Path(), outputs);
    EXPECT_EQ(run.status, 0);
    // rfind from position 0 matches only at the start, so this checks that the text begins with
    // the usage line.
    EXPECT_EQ(run.out.rfind("usage: ", 0), 0U) << run.out;
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_TRUE(IsEmptyFolder(folder.Path()));
}

TEST(DemoFilesCommandLine, UnknownOptionsAndWrongCountsAreRefusedWithTheUsage) {
    // Each entry breaks one of the writer's rules: exactly one argument, not starting with '-'.
    // They cover a dash alone, unknown options, no argument, two arguments, and --help with a
    // second argument.
    const std::vector<std::vector<std::string>> refused = {
        {"-h"}, {"--folder=out"}, {"-"}, {}, {"out", "more"}, {"--help", "out"},
    };
    const testsupport::TempDir folder;
    const testsupport::TempDir outputs;
    for (const std::vector<std::string>& arguments : refused) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const WriterRun run = RunWriter(arguments, folder.Path(), outputs);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("usage: ", 0), 0U) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_TRUE(IsEmptyFolder(folder.Path()));
    }
}

TEST(DemoFilesCommandLine, AFolderIsMadeAndThePathsPrinted) {
    const testsupport::TempDir folder;
    const testsupport::TempDir outputs;
    // The name "./-dashed" starts with '.', so the writer accepts it as a folder. The printed
    // paths keep each name exactly as given.
    for (const std::string name : {"demo", "./-dashed"}) {
        SCOPED_TRACE(name);
        const WriterRun run = RunWriter({name}, folder.Path(), outputs);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, name + "/demo.gv\n" + name + "/data.rgd\n" + name + "/example.hex\n");
        for (const char* file : {"/demo.gv", "/demo.ext", "/data.rgd", "/example.hex"})
            EXPECT_TRUE(std::filesystem::is_regular_file(folder.File(name + file))) << file;
    }
}

// Three sessions of one device that the converter accepts, recorded one after the other from the start of
// the ring, the last a minute long.
TEST(DemoFilesCommandLine, TheCardHoldsThreeSessionsTheLastAMinuteLong) {
    const testsupport::TempDir folder;
    const testsupport::TempDir outputs;
    ASSERT_EQ(RunWriter({"demo"}, folder.Path(), outputs).status, 0);
    const std::string card = ReadFile(folder.File("demo/data.rgd"));
    ASSERT_GE(card.size(), kRgdPageSize);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(card.data());
    const std::optional<RgdHeader> header = DecodeRgdHeader(bytes);
    ASSERT_TRUE(header);
    std::map<std::uint16_t, std::uint32_t> blocksOfSession;
    // Walks the ring in its logical order until the first empty block. The map's operator[] starts
    // a new session's count at 0, so each session's blocks must be numbered 0, 1, 2… in the order
    // they are met.
    for (std::uint64_t q = 0; q < header->DatPages; ++q) {
        const std::uint64_t offset = RgdPageOffset(RgdRingPage(*header, q));
        ASSERT_LE(offset + kRgdPageSize, card.size());
        const RgdBlockStamp stamp = DecodeRgdBlockStamp(bytes + offset);
        if (IsEmptyRgdBlock(stamp))
            break;
        EXPECT_EQ(stamp.BlockNumber, blocksOfSession[stamp.SessionId]++);
    }
    // The first three session-header entries must be valid and hold sessions 1 to 3 of device 17,
    // each with six analog and four digital channels.
    for (std::uint32_t entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE(entry);
        const RgdSessionHeader session =
            DecodeRgdSessionHeader(bytes + RgdSessionHeaderOffset(*header, entry));
        EXPECT_EQ(CheckRgdSessionHeader(session), RgdSessionFault::None);
        EXPECT_EQ(session.SessionId, entry + 1);
        EXPECT_EQ(session.DeviceId, 17);
        EXPECT_EQ(session.AnalogCount, 6);
        EXPECT_EQ(session.DigitalCount, 4);
    }
    // 1e12 / 500'000'000 is 2000 samples a second, the card's 2 kHz. 506 / 13 is integer division,
    // giving 38 samples a block, so a minute needs ceil(120000 / 38) = 3158 blocks.
    const double samplesPerSecond = 1e12 / 500'000'000;
    const int samplesPerBlock = 506 / 13;
    // The map is ordered by session ID, so this requires exactly sessions 1, 2 and 3, and it
    // checks the block count of the last one only.
    EXPECT_THAT(blocksOfSession,
                testing::ElementsAre(testing::Pair(1, testing::_), testing::Pair(2, testing::_),
                                     testing::Pair(3, std::ceil(60 * samplesPerSecond / samplesPerBlock))));
}

} // namespace
