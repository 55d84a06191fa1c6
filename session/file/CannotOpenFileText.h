#pragma once

// The viewer's report of a file that did not open: "Не могу открыть файл" with the file's name, and why on
// the line under it.

#include <string>

// error is the errno of the call that failed (platform::FileFailureReason); 0 leaves the first line alone.
std::string CannotOpenFileText(const std::string& path, int error);
