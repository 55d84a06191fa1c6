#pragma once

// A fresh, empty profile database, built from the script the build uses beside the viewer.

#include <string>

namespace testsupport {

// Creates the database at path; throws std::runtime_error when it cannot.
void MakeProfileDatabase(const std::string& path);

// Makes the database at path refuse every row added, changed or deleted in any of its six tables, as a file
// the user may read but not write does, while reading goes on; throws std::runtime_error when it cannot.
void RefuseProfileDatabaseWrites(const std::string& path);

} // namespace testsupport
