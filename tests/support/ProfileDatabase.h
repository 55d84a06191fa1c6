#pragma once

// A fresh, empty profile database, built from the script the build uses beside the viewer.

#include <string>

namespace testsupport {

// Creates the database at path; throws std::runtime_error when it cannot.
void MakeProfileDatabase(const std::string& path);

} // namespace testsupport
