#pragma once

// Read-only memory mapping of a file, in views that start on the allocation granularity.
//
// Another program may cut a mapped file short. Reads of a view past the file's new end then read zeros
// instead of ending the program, and the mapping reports the cut, so that its owner can tell the user and
// let the file go.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Where views may start and how long a sliding view over a long file is. The defaults are the ones the
// session files were designed for: views start on 65,536-byte boundaries and a sliding view spans 5,000 of
// them. Tests make both smaller so that short files cross many view boundaries.
struct MappingGeometry {
    std::uint32_t granularity = 65536;
    std::uint32_t windowGranules = 5000;

    std::uint64_t WindowSize() const { return std::uint64_t{granularity} * windowGranules; }
};

MappingGeometry CurrentMappingGeometry();

// Replaces the geometry for the lifetime of the object (tests and benchmarks only). The granularity must be a
// multiple of the system page size.
class ScopedMappingGeometry {
public:
    explicit ScopedMappingGeometry(MappingGeometry geometry);
    ~ScopedMappingGeometry();
    ScopedMappingGeometry(const ScopedMappingGeometry&) = delete;
    ScopedMappingGeometry& operator=(const ScopedMappingGeometry&) = delete;

private:
    MappingGeometry m_previous;
};

// Bytes mapped by all live views of the process, and the most ever mapped at once, so that a test or a
// benchmark can check what reading a session costs in address space.
std::uint64_t MappedBytes();
std::uint64_t PeakMappedBytes();
void ResetPeakMappedBytes();

// One mapped range of a file; unmapped when destroyed. Empty when the mapping failed.
class MappedView {
public:
    MappedView() = default;
    ~MappedView();
    MappedView(MappedView&& other) noexcept;
    MappedView& operator=(MappedView&& other) noexcept;
    MappedView(const MappedView&) = delete;
    MappedView& operator=(const MappedView&) = delete;

    explicit operator bool() const { return m_data != nullptr; }
    const std::uint8_t* Data() const { return m_data; }
    std::uint64_t Offset() const { return m_offset; }
    std::uint64_t Length() const { return m_length; }
    void Reset();

private:
    friend class FileMapping;
    MappedView(const std::uint8_t* data, std::uint64_t offset, std::uint64_t length, int guard,
               std::shared_ptr<std::atomic<bool>> cut);

    const std::uint8_t* m_data = nullptr;
    std::uint64_t m_offset = 0;
    std::uint64_t m_length = 0;
    int m_guard = -1;
    // The flag of the mapping the view came from, kept alive for as long as the view can raise it.
    std::shared_ptr<std::atomic<bool>> m_cut;
};

// The mapping object of one open file. It keeps its own descriptor of the file, so it stays usable for as
// long as it lives, whoever else closes the file.
class FileMapping {
public:
    FileMapping() = default;
    ~FileMapping();
    FileMapping(FileMapping&& other) noexcept;
    FileMapping& operator=(FileMapping&& other) noexcept;
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // Creates the mapping object over an open descriptor (which is duplicated, not taken). Fails for an empty
    // file, as a mapping of nothing cannot be made.
    static FileMapping FromDescriptor(int fd);
    // Opens the file read-only and creates the mapping object over it.
    static FileMapping Open(const std::string& path);

    explicit operator bool() const { return m_fd >= 0; }
    // The size when the mapping object was made.
    std::uint64_t FileSize() const { return m_size; }
    // Whether a read of one of its views has found the file shorter than that since: the bytes past the new
    // end read as zeros.
    bool CutUnderneath() const { return m_cut && m_cut->load(std::memory_order_acquire); }
    // Looks at the file's size now, for a writer that reads nothing of it first: a file shorter than when the
    // mapping was made raises the cut flag, as a read past its new end would. Answers the flag.
    bool CheckCut() const;

    // Maps length bytes from offset. The offset must be a multiple of the current granularity and the range
    // must lie inside the file; otherwise, when the system refuses, or when the view cannot be guarded
    // against the file being cut, the view is empty. populate asks for
    // the whole range to be read in at once, for a view that will be read from end to end.
    MappedView Map(std::uint64_t offset, std::uint64_t length, bool populate = false) const;

    // Copies size bytes from offset into buffer; false when the range is not wholly inside the file or the
    // system fails. For reading a file once from end to end, where setting up a view of every page would cost
    // more than the copy.
    bool Read(std::uint64_t offset, void* buffer, std::uint64_t size) const;
    // Copies size bytes from offset into buffer as a view of them reads them: bytes past the end of a file
    // cut short since the mapping was made read as zeros and raise the cut flag. False when the range is not
    // wholly inside the file as it was, or the system fails.
    bool ReadAsView(std::uint64_t offset, void* buffer, std::uint64_t size) const;
    // Copies size bytes from offset into buffer, or the fewer that are left where another program has cut
    // the file short since the mapping was made; answers how many it copied: 0 as well when the range is not
    // wholly inside the file as it was, or the system fails. The cut flag is left alone, so that a reader
    // that copies ahead of its reads raises it only when it reads a byte the copy did not get.
    std::uint64_t ReadPresent(std::uint64_t offset, void* buffer, std::uint64_t size) const;

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::shared_ptr<std::atomic<bool>> m_cut;
};

} // namespace platform
