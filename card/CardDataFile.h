#pragma once

// data.rgd opened for reading, read at any offset. The survey and the conversion read the card this way.

#include <cstddef>
#include <cstdint>
#include <string>

class CardDataFile {
public:
    explicit CardDataFile(const std::string& path);
    ~CardDataFile();
    CardDataFile(const CardDataFile&) = delete;
    CardDataFile& operator=(const CardDataFile&) = delete;

    explicit operator bool() const { return m_fd >= 0; }
    // Why the file did not open: the errno of the open; 0 when it opened.
    int Error() const { return m_error; }

    // The bytes read at offset: fewer than size at the end of the file or when a read fails.
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t* into, std::size_t size) const;

private:
    int m_fd;
    int m_error;
};
