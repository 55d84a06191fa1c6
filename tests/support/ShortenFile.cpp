#include "tests/support/ShortenFile.h"

#include <stdexcept>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

void ShortenFileInAnotherProcess(const std::string& path, std::uint64_t size) {
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot start a process to cut " + path);
    // The child only makes system calls, which are safe after a fork of a program with threads.
    if (child == 0)
        _exit(truncate(path.c_str(), static_cast<off_t>(size)) == 0 ? 0 : 1);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("cannot cut " + path);
}

} // namespace testsupport
