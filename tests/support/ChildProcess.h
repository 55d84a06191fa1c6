#pragma once

// A program run by a test as a child process, with its output sent to a file. The child never outlives the
// test: one still running when the object goes is asked to end, and killed when it does not end soon.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class ChildProcess {
public:
    struct Options {
        // Variables set for the child ("NAME=value") over the test's own environment.
        std::vector<std::string> environment;
        // Where the child's standard output and error go; empty: the test's own.
        std::string outputFile;
        // A descriptor of the test the child gets as its descriptor 3; -1: none.
        int descriptor3 = -1;
    };

    // Runs argv[0], looked up on PATH when it has no slash. Started() tells whether that worked.
    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // Whether the child has not ended yet.
    bool Running();
    // The child's exit status (its wait status as waitpid gives it) once it ended within the limit.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    // Asks the child to end (SIGTERM), kills it when it has not ended within the limit, and collects it.
    void Stop(std::chrono::milliseconds limit = std::chrono::seconds(5));

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

} // namespace testsupport
