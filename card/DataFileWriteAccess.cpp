/*
 * Tests writability by opening the existing file write-only, or by creating the missing file
 * exclusively and unlinking it again.
 */
#include "card/DataFileWriteAccess.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

bool CanWriteDataFile(const std::string& path) {
    const int existing = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (existing >= 0)
        return close(existing) == 0;
    // Any failure other than the file being absent means no write access.
    if (errno != ENOENT)
        return false;
    const int made = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (made < 0)
        return false;
    const bool closed = close(made) == 0;
    return unlink(path.c_str()) == 0 && closed;
}
