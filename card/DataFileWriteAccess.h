#pragma once

// Whether the card lets the data file be written, asked before anything is done to the card: a card whose
// write-protect switch is on is mounted read-only, and one the user may not write to refuses the file too.

#include <string>

// Opens the file at path for writing and closes it again, leaving the card as it was: an existing file keeps
// its contents, and a file that was not there is made only for the test and removed again.
bool CanWriteDataFile(const std::string& path);
