#pragma once

// The seed corpus of one fuzz target, written at build time by the target's seed writer from the project's
// own fixture writers: each seed is one file of the folder.

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

class SeedFolder {
public:
    explicit SeedFolder(std::string path) : m_path(std::move(path)) {}

    // Writes the seed as the file `name` of the folder.
    void Add(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    // A scratch file's path, for fixture writers that write files rather than bytes; removed by the caller.
    std::string Scratch(const std::string& name) const;

private:
    std::string m_path;
};

// Each target's seed writer defines this: it adds the target's seeds to the folder.
void WriteSeeds(const SeedFolder& seeds);

} // namespace fuzz
