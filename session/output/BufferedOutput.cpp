/*
 * Gathers small writes in a fixed buffer and hands them to the staged file in large blocks. Write
 * copies through Room and Commit, and Flush empties the buffer. A failed file write sets a flag
 * that makes later writes fail.
 */
#include "session/output/BufferedOutput.h"

#include <cstring>

bool BufferedOutput::Flush() {
    if (m_failed)
        return false;
    if (m_used > 0 && !m_file.Write(m_buffer.data(), m_used))
        m_failed = true;
    // The count is reset even after a failed write; from then on the flag stops further output.
    m_used = 0;
    return !m_failed;
}

std::uint8_t* BufferedOutput::Room(std::size_t size) {
    if (m_failed || !m_file || size > kCapacity)
        return nullptr;
    if (m_used + size > kCapacity && !Flush())
        return nullptr;
    return m_buffer.data() + m_used;
}

bool BufferedOutput::Write(const void* data, std::size_t size) {
    // A block larger than the buffer goes to the file right after what is buffered, so the bytes
    // stay in order.
    if (size > kCapacity) {
        if (Flush() && !m_file.Write(data, size))
            m_failed = true;
        return !m_failed;
    }
    std::uint8_t* room = Room(size);
    if (!room)
        return false;
    std::memcpy(room, data, size);
    Commit(size);
    return true;
}

bool BufferedOutput::Close() {
    const bool flushed = Flush();
    return m_file.Close() && flushed;
}
