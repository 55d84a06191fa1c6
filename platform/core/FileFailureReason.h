#pragma once

// Why a file could not be opened or created, told to the user on a line of its own under the program's own
// first line ("Не могу открыть файл ...", "Не удалось открыть файл ... для чтения и записи"). The reasons a
// user meets most are said in the program's own words, whatever the desktop's language; any other is said in
// the system's own text for it.

#include <string>

namespace platform {

// The reason for error, the errno of the call that failed: the program's own sentence for a file another
// program holds locked (EWOULDBLOCK, and EBUSY, which the open helpers give for a file this process holds),
// one the user may not open (EACCES, EPERM), a missing one (ENOENT), a full disk (ENOSPC, EDQUOT) and a
// read-only medium (EROFS); the system's text for any other.
std::string FileFailureReason(int error);

// firstLine with the reason for error on the line under it; firstLine alone for error 0, a failure whose
// reason the system did not give.
std::string WithFileFailureReason(const std::string& firstLine, int error);

} // namespace platform
