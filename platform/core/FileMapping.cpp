/*
 * Maps files read-only in views, copies ranges of them, and keeps process-wide counts of mapped
 * bytes. A FileMapping duplicates a descriptor, records the file's size once and creates a cut
 * flag. Map checks each range against that size and the current granularity, maps it, and hands
 * the view the flag. Each MappedView adds its length to the count when made and takes it off in
 * Reset. The copy methods read with pread, and ReadAsView and CheckCut raise the flag when the
 * file has become shorter than recorded.
 */
#include "platform/core/FileMapping.h"

#include "platform/core/CutFileGuard.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The geometry as one 64-bit word (granularity low, granules high), which every compiler loads and stores
// without a lock.
constexpr std::uint64_t Packed(MappingGeometry geometry) {
    // With the defaults, 5000 << 32 | 65536: the granules fill the high half and the granularity
    // the low half.
    return std::uint64_t{geometry.windowGranules} << 32 | geometry.granularity;
}

constexpr MappingGeometry Unpacked(std::uint64_t packed) {
    // The cast keeps the low 32 bits (the granularity); the shift brings the granules down.
    return {static_cast<std::uint32_t>(packed), static_cast<std::uint32_t>(packed >> 32)};
}

// Read by every thread that maps; replaced only by tests and benchmarks before they map anything.
constinit std::atomic<std::uint64_t> g_geometry{Packed(MappingGeometry{})};
// Fails the build where the word would need a lock, which the relaxed loads rely on not taking.
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

// Relaxed counters only: nothing else is read or published through them.
std::atomic<std::uint64_t> g_mappedBytes{0};
std::atomic<std::uint64_t> g_peakMappedBytes{0};

void RaisePeakTo(std::uint64_t mapped) {
    std::uint64_t peak = g_peakMappedBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once the peak is at least mapped or the
    // store lands. Example: peak 300, mapped 330 stores 330; mapped 200 leaves 300.
    while (peak < mapped &&
           !g_peakMappedBytes.compare_exchange_weak(peak, mapped, std::memory_order_relaxed)) {
    }
}

} // namespace

MappingGeometry CurrentMappingGeometry() {
    return Unpacked(g_geometry.load(std::memory_order_relaxed));
}

ScopedMappingGeometry::ScopedMappingGeometry(MappingGeometry geometry) {
    assert(geometry.granularity > 0 && geometry.granularity % sysconf(_SC_PAGESIZE) == 0);
    // exchange hands back what was current, so nested scopes restore in reverse order.
    m_previous = Unpacked(g_geometry.exchange(Packed(geometry)));
}

ScopedMappingGeometry::~ScopedMappingGeometry() {
    g_geometry.store(Packed(m_previous));
}

std::uint64_t MappedBytes() {
    return g_mappedBytes.load(std::memory_order_relaxed);
}

std::uint64_t PeakMappedBytes() {
    return g_peakMappedBytes.load(std::memory_order_relaxed);
}

// The peak restarts from what is mapped now, as the views still alive count towards any later peak.
void ResetPeakMappedBytes() {
    g_peakMappedBytes.store(MappedBytes(), std::memory_order_relaxed);
}

MappedView::MappedView(const std::uint8_t* data, std::uint64_t offset, std::uint64_t length, int guard,
                       std::shared_ptr<std::atomic<bool>> cut)
    : m_data(data), m_offset(offset), m_length(length), m_guard(guard), m_cut(std::move(cut)) {
    // fetch_add answers the total before this view, so length is added again. Example: 10 bytes
    // mapped and a view of 20 gives 30 as the candidate peak.
    RaisePeakTo(g_mappedBytes.fetch_add(length, std::memory_order_relaxed) + length);
}

MappedView::~MappedView() {
    Reset();
}

// The source is left with a null pointer, so its Reset does nothing and its bytes are not counted
// off twice.
MappedView::MappedView(MappedView&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_offset(std::exchange(other.m_offset, 0)),
      m_length(std::exchange(other.m_length, 0)), m_guard(std::exchange(other.m_guard, -1)),
      m_cut(std::move(other.m_cut)) {}

MappedView& MappedView::operator=(MappedView&& other) noexcept {
    if (this != &other) {
        // The view's own mapping is unmapped and counted off before it takes the other's.
        Reset();
        m_data = std::exchange(other.m_data, nullptr);
        m_offset = std::exchange(other.m_offset, 0);
        m_length = std::exchange(other.m_length, 0);
        m_guard = std::exchange(other.m_guard, -1);
        m_cut = std::move(other.m_cut);
    }
    return *this;
}

void MappedView::Reset() {
    if (!m_data)
        return;
    ReleaseViewGuard(m_guard);
    // munmap only fails for a range that was never mapped, which a live view cannot hold.
    munmap(const_cast<std::uint8_t*>(m_data), m_length);
    // Takes off exactly the length the constructor added.
    g_mappedBytes.fetch_sub(m_length, std::memory_order_relaxed);
    m_data = nullptr;
    m_offset = 0;
    m_length = 0;
    m_guard = -1;
    m_cut.reset();
}

FileMapping::~FileMapping() {
    if (m_fd >= 0)
        close(m_fd);
}

FileMapping::FileMapping(FileMapping&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(std::exchange(other.m_size, 0)),
      m_cut(std::move(other.m_cut)) {}

FileMapping& FileMapping::operator=(FileMapping&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_size = std::exchange(other.m_size, 0);
        m_cut = std::move(other.m_cut);
    }
    return *this;
}

FileMapping FileMapping::FromDescriptor(int fd) {
    struct stat status {};
    // Only a regular file has a size that mmap honours; anything else would fail at the first Map.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0)
        return {};
    FileMapping mapping;
    // The duplicate carries close-on-exec and belongs to the mapping alone; the caller's
    // descriptor stays open and its own.
    mapping.m_fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (mapping.m_fd < 0)
        return {};
    // Later reads compare against this size to find that the file has been cut short.
    mapping.m_size = static_cast<std::uint64_t>(status.st_size);
    // One flag per mapping, shared with every view it makes.
    mapping.m_cut = std::make_shared<std::atomic<bool>>(false);
    return mapping;
}

FileMapping FileMapping::Open(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    FileMapping mapping = FromDescriptor(fd);
    // FromDescriptor has its own duplicate, so the descriptor opened here is not needed after it.
    close(fd);
    return mapping;
}

MappedView FileMapping::Map(std::uint64_t offset, std::uint64_t length, bool populate) const {
    // Example: with a granularity of 65536, offset 131072 is mapped and offset 4096 gives an empty
    // view.
    if (m_fd < 0 || length == 0 || offset % CurrentMappingGeometry().granularity != 0)
        return {};
    // Written as two comparisons so that a huge length cannot wrap offset + length back inside the file.
    if (offset > m_size || length > m_size - offset)
        return {};
    // MAP_SHARED lets the view see the file as it changes; MAP_POPULATE reads the range in before
    // mmap returns.
    const int flags = MAP_SHARED | (populate ? MAP_POPULATE : 0);
    void* data = mmap(nullptr, length, PROT_READ, flags, m_fd, static_cast<off_t>(offset));
    if (data == MAP_FAILED)
        return {};
    const int guard = GuardView(data, length, m_cut.get());
    if (guard < 0) {
        // A range that cannot be guarded is unmapped here, before any view counts it.
        munmap(data, length);
        return {};
    }
    return MappedView(static_cast<const std::uint8_t*>(data), offset, length, guard, m_cut);
}

namespace {

// Reads up to size bytes at offset, fewer only where the file ends; -1 when the system fails.
std::int64_t ReadAt(int fd, std::uint64_t offset, std::uint8_t* target, std::uint64_t size) {
    std::uint64_t done = 0;
    while (done < size) {
        // pread leaves the descriptor's position alone, so reads through the one shared descriptor
        // do not move one another.
        const ssize_t got = pread(fd, target + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        // 0 is the end of the file: the count comes back short, and the caller decides what that
        // means.
        if (got == 0)
            break;
        done += static_cast<std::uint64_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

} // namespace

bool FileMapping::CheckCut() const {
    struct stat status {};
    // A failed fstat or a file that has grown leaves the flag as it was.
    if (m_fd >= 0 && fstat(m_fd, &status) == 0 && static_cast<std::uint64_t>(status.st_size) < m_size)
        m_cut->store(true, std::memory_order_release);
    return CutUnderneath();
}

bool FileMapping::Read(std::uint64_t offset, void* buffer, std::uint64_t size) const {
    if (m_fd < 0 || offset > m_size || size > m_size - offset)
        return false;
    // A short read and a failure (-1) both differ from size and answer false.
    return ReadAt(m_fd, offset, static_cast<std::uint8_t*>(buffer), size) == static_cast<std::int64_t>(size);
}

std::uint64_t FileMapping::ReadPresent(std::uint64_t offset, void* buffer, std::uint64_t size) const {
    if (m_fd < 0 || offset > m_size || size > m_size - offset)
        return 0;
    // The max turns a failure (-1) into 0 copied.
    return static_cast<std::uint64_t>(
        std::max<std::int64_t>(ReadAt(m_fd, offset, static_cast<std::uint8_t*>(buffer), size), 0));
}

bool FileMapping::ReadAsView(std::uint64_t offset, void* buffer, std::uint64_t size) const {
    if (m_fd < 0 || offset > m_size || size > m_size - offset)
        return false;
    auto* target = static_cast<std::uint8_t*>(buffer);
    const std::int64_t got = ReadAt(m_fd, offset, target, size);
    if (got < 0)
        return false;
    if (static_cast<std::uint64_t>(got) < size) {
        // Example: size 100 with 60 bytes read zeroes bytes 60 to 99 and raises the flag.
        std::fill(target + got, target + size, std::uint8_t{0});
        m_cut->store(true, std::memory_order_release);
    }
    return true;
}

} // namespace platform
