/*
 * Gives each target a fresh scratch folder, in /dev/shm when that directory exists and otherwise
 * in the system temporary directory, and removes it with its contents on destruction. A folder
 * that cannot be made, or a failed Expect, prints a message and aborts the run.
 */
#include "fuzz/ScratchFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fuzz {

namespace {

std::filesystem::path ScratchParent() {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    return std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
}

[[noreturn]] void Stop(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

} // namespace

ScratchFolder::ScratchFolder() {
    const std::string pattern = (ScratchParent() / "tavik-fuzz-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp overwrites the XXXXXX in place, hence the writable, null-terminated copy of the
    // pattern.
    if (!mkdtemp(buffer.data()))
        Stop("cannot create the scratch folder " + pattern);
    m_path = buffer.data();
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

std::string ScratchFolder::File(std::string_view name) const {
    return m_path + "/" + std::string(name);
}

void Expect(bool holds, const char* what) {
    if (!holds)
        Stop(std::string("broken promise: ") + what);
}

} // namespace fuzz
