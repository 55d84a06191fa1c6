#include "tests/support/WriteUnderFault.h"

#include "platform/core/WriteFaults.h"
#include "tests/support/FolderContents.h"

#include <gtest/gtest.h>

#include <sstream>

namespace testsupport {

namespace {

using Contents = std::map<std::string, std::string>;

// The entries in which two readings of a folder differ: a failure names the files added, changed or removed
// instead of printing the bytes of every file, which run to megabytes.
std::string DifferencesOf(const Contents& before, const Contents& after) {
    std::ostringstream differences;
    for (const auto& [name, held] : after) {
        const auto earlier = before.find(name);
        if (earlier == before.end())
            differences << "\n  added: " << name << " (" << held.size() << " bytes)";
        else if (earlier->second != held)
            differences << "\n  changed: " << name << " (" << earlier->second.size() << " bytes, now "
                        << held.size() << ")";
    }
    for (const auto& entry : before)
        if (!after.contains(entry.first))
            differences << "\n  removed: " << entry.first;
    return differences.str();
}

} // namespace

void FolderChange::ExpectAsItWasBut(const std::vector<std::string>& outputs) const {
    Contents after = After;
    for (const std::string& output : outputs) {
        EXPECT_TRUE(after.contains(output)) << output << " was not written";
        // What an output holds is for its writer's tests to check; here only that it took the place of the
        // file of its name, if there was one.
        if (const auto earlier = Before.find(output); earlier != Before.end())
            after[output] = earlier->second;
        else
            after.erase(output);
    }
    EXPECT_TRUE(after == Before) << "the folder is not as it was:" << DifferencesOf(Before, after);
}

FolderChange WriteUnderFault(const std::string& folder, const std::function<void()>& fault,
                             const std::function<void()>& write) {
    FolderChange change{FolderContents(folder), {}};
    fault();
    write();
    platform::ClearWriteFaults();
    change.After = FolderContents(folder);
    return change;
}

} // namespace testsupport
