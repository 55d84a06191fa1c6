#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// Cuts the file at path to size bytes from a child process, as another program would while this one holds
// the file; throws std::runtime_error when the child cannot run or the cut fails.
void ShortenFileInAnotherProcess(const std::string& path, std::uint64_t size);

} // namespace testsupport
