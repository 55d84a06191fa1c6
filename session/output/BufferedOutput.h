#pragma once

// An output file written through a large buffer, so that millions of small records cost a few large writes:
// the converter's outputs, the calculated session's pair and the text export. It is written under a
// temporary name (platform::StagedFile), which its writer puts in place once it is closed whole. A write that
// fails is remembered: every later call fails too, and nothing more is written.

#include "platform/core/StagedFile.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class BufferedOutput {
public:
    static constexpr std::size_t kCapacity = std::size_t{1} << 20;

    BufferedOutput() = default;
    explicit BufferedOutput(platform::StagedFile file) : m_file(std::move(file)), m_buffer(kCapacity) {}

    explicit operator bool() const { return static_cast<bool>(m_file); }

    bool Write(const void* data, std::size_t size);
    // Room for size bytes (at most kCapacity) at the end of what is buffered, for the caller to fill and then
    // Commit; null when the buffer had to be written out and that failed.
    std::uint8_t* Room(std::size_t size);
    void Commit(std::size_t size) { m_used += size; }
    // Writes out what is buffered and closes the file; false when anything written was lost.
    bool Close();
    // The file written, to be put in place once closed, or removed.
    platform::StagedFile& File() { return m_file; }
    const platform::StagedFile& File() const { return m_file; }

private:
    bool Flush();

    platform::StagedFile m_file;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_used = 0;
    bool m_failed = false;
};
