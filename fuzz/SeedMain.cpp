// The seed writer of a fuzz target: `<target>_seeds <folder>` empties the folder and writes the target's
// seeds into it.

#include "fuzz/FuzzInput.h"
#include "fuzz/SeedFolder.h"

#include <cstdio>
#include <exception>
#include <filesystem>

namespace fuzz {

// The seed goes straight into the folder under its own name, as one whole file.
void SeedFolder::Add(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    WriteWholeFile(m_path + "/" + name, bytes);
}

// A name with the ".scratch-" prefix, which main deletes after WriteSeeds returns, so a scratch
// file never stays behind as a seed.
std::string SeedFolder::Scratch(const std::string& name) const {
    return m_path + "/.scratch-" + name;
}

} // namespace fuzz

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        // Emptying the folder first keeps seeds from an earlier run out of the new set.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        fuzz::WriteSeeds(fuzz::SeedFolder(folder.string()));
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(".scratch-"))
                std::filesystem::remove(entry.path());
    } catch (const std::exception& error) {
        // Any exception from the filesystem or from WriteSeeds ends the run with status 1; a wrong
        // argument count gives 2.
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
