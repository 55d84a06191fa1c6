#pragma once

// The start-up test of the profile database: whether the file beside the executable is a database the
// program can read and write.

#include <string>

namespace platform {

// Opens the database at path for reading and writing, never creating it, reads its schema once and closes
// it. Answers the engine's description of what went wrong (for the user to read), or an empty text when the
// database is fine. A file that is not a database passes the open and fails at the read; a database that may
// not be written fails too, although the engine would open it for reading. A zero-byte file is an empty
// database to the engine and passes.
std::string CheckDatabase(const std::string& path);

} // namespace platform
