/*
 * Lists a folder's direct entries by name, each mapped to a file's bytes, a link's target or a
 * folder marker, so two listings compare with ==.
 */
#include "tests/support/FolderContents.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

std::map<std::string, std::string> FolderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        std::string& held = contents[entry.path().filename().string()];
        // The link test comes first, so a link to a folder or file shows its own target rather
        // than what it points to.
        if (entry.is_symlink()) {
            held = "-> " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            held = "<folder>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            held.assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    return contents;
}

} // namespace testsupport
