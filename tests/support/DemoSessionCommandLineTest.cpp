// The demonstration session writer as its users run it: an option is never taken for a folder to make.

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What one run of the session writer leaves: its exit status and the text it wrote to each stream.
struct WriterRun {
    int status = -1; // the exit status; -1 when the program did not end normally
    std::string out;
    std::string err;
};

// Returns the whole file as bytes, or an empty string when the file is missing.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the writer with arguments in folder, its output caught in files of outputs.
WriterRun RunWriter(const std::vector<std::string>& arguments, const std::string& folder,
                    const testsupport::TempDir& outputs) {
    // Captured output goes into a folder apart from folder, whose emptiness the tests check. Each
    // run reopens the files with O_TRUNC, so runs within one loop do not mix.
    const std::string outPath = outputs.File("out");
    const std::string errPath = outputs.File("err");
    const pid_t child = fork();
    // The child redirects its streams and changes into folder before exec, so relative folder
    // names are resolved there. An exit code of 127 marks a failure in any of these steps, and
    // _exit skips the parent's exit handlers.
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 ||
            chdir(folder.c_str()) != 0)
            _exit(127);
        // The program path from TAVIK_DEMO_SESSION doubles as argv[0]. The list ends with the null
        // that execv requires.
        std::vector<char*> argv = {const_cast<char*>(TAVIK_DEMO_SESSION)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(TAVIK_DEMO_SESSION, argv.data());
        _exit(127);
    }
    WriterRun run;
    int status = 0;
    // status stays -1 unless the child exited normally, for instance when a signal ended it.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}

bool IsEmptyFolder(const std::string& folder) {
    return std::filesystem::is_empty(folder);
}

TEST(DemoSessionCommandLine, HelpPrintsTheUsageAndMakesNothing) {
    const testsupport::TempDir folder;
    const testsupport::TempDir outputs;
    const WriterRun run = RunWriter({"--help"}, folder.Path(), outputs);
    EXPECT_EQ(run.status, 0);
    // rfind at position 0 is a prefix test: the output must start with the usage line.
    EXPECT_EQ(run.out.rfind("usage: ", 0), 0U) << run.out;
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_TRUE(IsEmptyFolder(folder.Path()));
}

TEST(DemoSessionCommandLine, UnknownOptionsAndWrongCountsAreRefusedWithTheUsage) {
    // Every entry breaks either the one-argument count or the rule that the argument must not
    // begin with '-'. Each run must exit with 2, print the usage on standard error only, and make
    // nothing.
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

TEST(DemoSessionCommandLine, AFolderIsMadeAndTheSessionPathPrinted) {
    const testsupport::TempDir folder;
    const testsupport::TempDir outputs;
    // "./-dashed" starts with '.', so it passes the dash check while still naming a folder called
    // -dashed. The printed path keeps the ./ prefix.
    for (const std::string name : {"demo", "./-dashed"}) {
        SCOPED_TRACE(name);
        const WriterRun run = RunWriter({name}, folder.Path(), outputs);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string gv = name + "/demo.gv";
        EXPECT_EQ(run.out, gv + "\n");
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.File(gv)));
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.File(name + "/demo.ext")));
    }
}

} // namespace
