#pragma once

// A writer run under one write fault of a table, with what the folder it writes in held before and after: a
// write that fails must leave the folder exactly as it was, byte for byte, and one that goes through must add
// or replace its outputs alone.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The folder as it was before the write and as the write left it (FolderContents).
struct FolderChange {
    std::map<std::string, std::string> Before;
    std::map<std::string, std::string> After;

    // Expects the folder exactly as it was.
    void ExpectAsItWas() const { ExpectAsItWasBut({}); }
    // Expects the folder as it was but for outputs, the names of files the write is to leave in it: each one
    // is there, new or in place of the file of its name.
    void ExpectAsItWasBut(const std::vector<std::string>& outputs) const;
};

// Reads folder, makes fault, runs write, lets every write through again and reads the folder anew.
FolderChange WriteUnderFault(const std::string& folder, const std::function<void()>& fault,
                             const std::function<void()>& write);

} // namespace testsupport
