#include "session/samples/SampleWindow.h"

#include <algorithm>
#include <atomic>

namespace {

// Read by every window when it is attached; replaced only by tests and benchmarks before they open a session.
constinit std::atomic<SampleRunPath> g_runPath{SampleRunPath::Chosen};

} // namespace

ScopedSampleRunPath::ScopedSampleRunPath(SampleRunPath path) : m_previous(g_runPath.exchange(path)) {}

ScopedSampleRunPath::~ScopedSampleRunPath() {
    g_runPath.store(m_previous);
}

void SampleWindow::Attach(const platform::FileMapping* mapping, std::uint64_t fileSize) {
    m_view.Reset();
    m_mapping = mapping;
    m_fileSize = fileSize;
    m_geometry = platform::CurrentMappingGeometry();
    m_runPath = g_runPath.load(std::memory_order_relaxed);
    m_copiedFrom = 0;
    m_copiedTo = 0;
    m_aheadFrom = 0;
    m_aheadTo = 0;
    m_lastSingle = kNoSample;
}

void SampleWindow::Detach() {
    Attach(nullptr, 0);
    m_buffer = {};
}

const std::uint8_t* SampleWindow::Bytes(std::uint64_t offset, std::uint32_t length) {
    if (Holds(offset, offset + length))
        return m_view.Data() + (offset - m_view.Offset());
    if (!m_mapping || offset > m_fileSize || length > m_fileSize - offset)
        return nullptr;

    const std::uint64_t windowSize = m_geometry.WindowSize();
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

const std::uint8_t* SampleWindow::SampleBytes(const SampleRecords& records, std::int64_t index,
                                              std::int64_t byte, std::uint32_t length) {
    const std::uint64_t offset = records.Offset(index, byte);
    const bool next = index == m_lastSingle + 1;
    // Reads of other channels of the sample read last belong to the same pass.
    const bool samePass = next || index == m_lastSingle;
    m_lastSingle = index;
    if (next && !AheadHolds(offset, offset + length))
        CopyAhead(records, index);
    if (samePass && AheadHolds(offset, offset + length))
        return m_buffer.data() + (offset - m_aheadFrom);
    return Bytes(offset, length);
}

void SampleWindow::CopyAhead(const SampleRecords& records, std::int64_t index) {
    m_aheadFrom = 0;
    m_aheadTo = 0;
    const std::uint64_t from = records.Offset(index, 0);
    if (!m_mapping || from >= m_fileSize)
        return;
    const auto recordSize = static_cast<std::uint64_t>(records.recordSize);
    const std::uint64_t size =
        std::min(std::max<std::uint64_t>(kCopyBytes / recordSize, 1) * recordSize, m_fileSize - from);
    if (m_buffer.size() < size)
        m_buffer.resize(std::max(kCopyBytes, size));
    m_aheadFrom = from;
    m_aheadTo = from + m_mapping->ReadPresent(from, m_buffer.data(), size);
}

bool SampleWindow::CopiesRun(std::uint64_t from, std::uint64_t to, std::int64_t recordSize) {
    switch (m_runPath) {
    case SampleRunPath::View:
        return false;
    case SampleRunPath::Descriptor:
        return true;
    case SampleRunPath::Chosen:
        break;
    }
    // A window that holds the whole file is placed once and never moves, so each of its pages is paid for
    // once however often it is read.
    if (Holds(from, to) || m_fileSize <= m_geometry.WindowSize())
        return false;
    const std::uint64_t start = from / m_geometry.granularity * m_geometry.granularity;
    const bool readsAgain = from < m_copiedTo && to > m_copiedFrom;
    if (readsAgain && to - start <= m_geometry.WindowSize())
        return false;
    // The next run of a pass starts within a record of where the last one ended, whichever bytes of the
    // records it reads.
    const bool goesOn = from >= m_copiedTo && from - m_copiedTo < static_cast<std::uint64_t>(recordSize);
    if (!goesOn)
        m_copiedFrom = from;
    m_copiedTo = to;
    // Only what one window could hold counts as read again: a pass that starts over after reading more than
    // that would find nothing left in a window placed for it.
    m_copiedFrom = std::max(m_copiedFrom, m_copiedTo - std::min(m_copiedTo, m_geometry.WindowSize()));
    return true;
}

const std::uint8_t* SampleWindow::Copy(std::uint64_t offset, std::uint64_t size) {
    if (!m_mapping || offset > m_fileSize || size > m_fileSize - offset)
        return nullptr;
    m_aheadFrom = 0;
    m_aheadTo = 0;
    if (m_buffer.size() < size)
        m_buffer.resize(std::max(kCopyBytes, size));
    return m_mapping->ReadAsView(offset, m_buffer.data(), size) ? m_buffer.data() : nullptr;
}

void SampleWindow::CoverRun(std::uint64_t from, std::uint64_t to) {
    if (Holds(from, to))
        return;
    const std::uint64_t start = from / m_geometry.granularity * m_geometry.granularity;
    if (!m_mapping || to > m_fileSize || to - start > m_geometry.WindowSize())
        return;
    m_view.Reset();
    m_view = m_mapping->Map(start, std::min(m_geometry.WindowSize(), m_fileSize - start));
}
