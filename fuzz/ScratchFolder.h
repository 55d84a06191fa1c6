#pragma once

// What the targets over the card writer's files and the settings files share: a folder of their own for the
// files they hand the readers, on the memory-backed file system where there is one (a run writes and syncs
// files thousands of times a second), and the check that stops a run on a broken promise of a reader.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

// A fresh folder, removed with what it holds when the run ends normally.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The path of name inside the folder.
    std::string File(std::string_view name) const;

private:
    std::string m_path;
};

// The bytes of a text, for the file writers.
inline std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Stops the run as a finding, saying what did not hold, when holds is false.
void Expect(bool holds, const char* what);

} // namespace fuzz
