/*
 * Keeps one mapped window of the session file. Bytes hands out pointers into it and moves it when
 * a range falls outside it. CoverRun places it ahead of a run of reads. Both expect the caller to
 * hold the window's lock.
 */
#include "session/SampleWindow.h"

#include <algorithm>

void SampleWindow::Attach(const platform::FileMapping* mapping, std::uint64_t fileSize) {
    m_view.Reset();
    m_mapping = mapping;
    m_fileSize = fileSize;
    m_geometry = platform::CurrentMappingGeometry();
}

void SampleWindow::Detach() {
    Attach(nullptr, 0);
}

const std::uint8_t* SampleWindow::Bytes(std::uint64_t offset, std::uint32_t length) {
    if (m_view && offset >= m_view.Offset() && offset + length <= WindowEnd())
        return m_view.Data() + (offset - m_view.Offset());
    // The length is compared with what remains after offset, so the check cannot overflow.
    if (!m_mapping || offset > m_fileSize || length > m_fileSize - offset)
        return nullptr;

    const std::uint64_t windowSize = m_geometry.WindowSize();
    // The window goes on the grid unless the bytes cross a grid boundary, in which case it starts
    // at their granule. With a 262144-byte window and 65536-byte granules, offset 262100 and
    // length 100 give grid start 0, end 262200 > 262144, so the start becomes 196608.
    std::uint64_t start = offset / windowSize * windowSize;
    if (offset + length > start + windowSize)
        start = offset / m_geometry.granularity * m_geometry.granularity;
    // A window of a single granule started at the granule holds the bytes only when it reaches past them.
    const std::uint64_t windowLength =
        std::min(std::max(windowSize, offset + length - start), m_fileSize - start);

    m_view.Reset();
    m_view = m_mapping->Map(start, windowLength);
    return m_view ? m_view.Data() + (offset - start) : nullptr;
}

void SampleWindow::CoverRun(std::uint64_t from, std::uint64_t to) {
    if (m_view && from >= m_view.Offset() && to <= WindowEnd())
        return;
    const std::uint64_t start = from / m_geometry.granularity * m_geometry.granularity;
    // A run longer than one window, or one reaching past the file, is left to Bytes to map piece
    // by piece.
    if (!m_mapping || to > m_fileSize || to - start > m_geometry.WindowSize())
        return;
    m_view.Reset();
    m_view = m_mapping->Map(start, std::min(m_geometry.WindowSize(), m_fileSize - start));
}
