/*
 * Keeps a read-only descriptor, closed on destruction, and reads at explicit offsets with pread,
 * so no file position is shared between reads.
 */
#include "card/CardDataFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

CardDataFile::CardDataFile(const std::string& path)
    : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), m_error(m_fd < 0 ? errno : 0) {}

CardDataFile::~CardDataFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::size_t CardDataFile::ReadAt(std::uint64_t offset, std::uint8_t* into, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(m_fd, into + done, size - done, static_cast<off_t>(offset + done));
        // A read interrupted by a signal is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means end of file; any other failure also stops, and the count read so far is
        // returned.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}
