/*
 * Starts a test program as a child process and keeps track of it until it has been collected. The
 * constructor merges the environment, sets up any output redirection and descriptor 3, and then
 * calls posix_spawnp. Running polls with a non-blocking waitpid and caches the wait status, so the
 * child is reaped once. WaitForExit polls Running until the deadline. Stop, which the destructor
 * also calls, sends SIGTERM, then SIGKILL if the child outlasts the limit.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace testsupport {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> result;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        // The name keeps its '=', so "PATH=/bin" yields "PATH=": an override "PATH=..." replaces
        // it, but "PATHX=..." does not.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool overridden = false;
        for (const std::string& override : overrides)
            overridden = overridden || override.starts_with(name);
        if (!overridden)
            result.push_back(entry);
    }
    // Overrides go after the kept entries, including those that name a variable the test does not
    // have.
    result.insert(result.end(), overrides.begin(), overrides.end());
    return result;
}

// The pointers point into the strings' own buffers, so the vector must outlive the spawn and must
// not be resized. The trailing null ends the list, as argv and envp require.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = EnvironmentWith(options.environment);
    std::vector<char*> argumentPointers = PointersTo(arguments);
    std::vector<char*> environmentPointers = PointersTo(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        // This dup2 comes after the open, so descriptor 1 already refers to the file and standard
        // error follows it there.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    if (options.descriptor3 >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.descriptor3, 3);
    pid_t pid = -1;
    // posix_spawnp returns the error number. On failure m_pid stays -1, so Started and Running
    // both report false.
    const int error = posix_spawnp(&pid, argumentPointers[0], &actions, nullptr, argumentPointers.data(),
                                   environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error == 0)
        m_pid = pid;
}

ChildProcess::~ChildProcess() {
    Stop();
}

bool ChildProcess::Running() {
    // A stored status means the child was already reaped; calling waitpid again would not find it.
    if (m_pid <= 0 || m_status)
        return false;
    int status = 0;
    // Any result but the pid, including 0 while the child runs, counts as still running.
    if (waitpid(m_pid, &status, WNOHANG) != m_pid)
        return true;
    m_status = status;
    return false;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The check is made every 20 ms, so the wait can run up to one interval past the limit. The
    // result is empty if the child is still running at the deadline.
    while (Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kPollInterval);
    return m_status;
}

void ChildProcess::Stop(std::chrono::milliseconds limit) {
    if (!Running())
        return;
    kill(m_pid, SIGTERM);
    if (WaitForExit(limit))
        return;
    kill(m_pid, SIGKILL);
    int status = 0;
    // A blocking wait after SIGKILL collects the child so it does not remain a zombie.
    waitpid(m_pid, &status, 0);
    m_status = status;
}

} // namespace testsupport
