#pragma once

// The sliding read-only view through which a channel block reads samples of the .gv file.
//
// A session can be far larger than the address space the program should spend on it, so only one window of
// the file is mapped at a time and moved when a read falls outside it. The window is shared by every reader
// of the block, and moving it unmaps what another reader may be using: every read takes the window's lock
// for the time of that read (or of one run of reads), never longer. The same lock guards the buffer that
// runs read through the file's descriptor, and what the window remembers of the runs read that way.
//
// A view costs a page-table entry, and a first touch of it, for every page it maps; a copy through the
// descriptor costs only the copy. Runs read once (a pass over the session, a minimum and maximum at some new
// place) are therefore copied through the descriptor, and the view is moved only for single reads and for
// runs that read again what was just copied (a curve reads the same samples once per channel). A file that
// one window holds whole is read through the view alone, as that window never has to move.
//
// Single reads follow the same rule. A read of the sample after the one read last goes on with a pass (a
// calculated channel, an export), and is served from records copied ahead through the descriptor; any other
// read (a value at the cursor, a label) goes to the view as before. The copy holds only bytes the file still
// had when they were copied, so a read past a cut reaches the view, which reads zeros and raises the cut.

#include "platform/core/FileMapping.h"
#include "session/file/SampleRecords.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

// How runs of records reach their bytes. The default chooses as described above; tests and benchmarks force
// one path for every run, so that each path is checked and measured on its own.
enum class SampleRunPath { Chosen, View, Descriptor };

// Replaces the run path for the lifetime of the object (tests and benchmarks only); a window takes the path
// in force when it is attached to its file.
class ScopedSampleRunPath {
public:
    explicit ScopedSampleRunPath(SampleRunPath path);
    ~ScopedSampleRunPath();
    ScopedSampleRunPath(const ScopedSampleRunPath&) = delete;
    ScopedSampleRunPath& operator=(const ScopedSampleRunPath&) = delete;

private:
    SampleRunPath m_previous;
};

class SampleWindow {
public:
    // The most bytes one copy through the descriptor takes: large enough that the system call costs little
    // beside the copy, small enough that the buffer stays in the processor's cache while it is read.
    static constexpr std::uint64_t kCopyBytes = 256 * 1024;

    void Attach(const platform::FileMapping* mapping, std::uint64_t fileSize);
    // Unmaps the window, frees the copy buffer and forgets the file.
    void Detach();

    std::mutex& Lock() const { return m_lock; }

    // With the lock held: the length bytes at the file offset, moving the window when they are not all inside
    // it; null when they lie outside the file or cannot be mapped. Valid until the next call.
    const std::uint8_t* Bytes(std::uint64_t offset, std::uint32_t length);
    // With the lock held: the length bytes at `byte` into the record of a sample inside the recording, for
    // one single read; null when they cannot be read. Valid until the next call.
    const std::uint8_t* SampleBytes(const SampleRecords& records, std::int64_t index, std::int64_t byte,
                                    std::uint32_t length);
    // With the lock held, after a successful Bytes: the file offset where the current window ends.
    std::uint64_t WindowEnd() const { return m_view.Offset() + m_view.Length(); }

    // Takes the lock once and calls take(index, bytes) for every sample first .. end - 1 with the length
    // bytes found at `byte` into its record; the samples must lie inside the recording. The bytes are valid
    // during the call only. Stops when a window cannot be mapped or the file cannot be read.
    template <typename Take>
    void ReadRun(const SampleRecords& records, std::int64_t first, std::int64_t end, std::int64_t byte,
                 std::uint32_t length, Take take) {
        const std::lock_guard lock(m_lock);
        if (first >= end)
            return;
        const std::uint64_t from = records.Offset(first, byte);
        const std::uint64_t to = records.Offset(end - 1, byte) + length;
        if (CopiesRun(from, to, records.recordSize))
            CopyRun(records, first, end, byte, length, take);
        else
            ViewRun(records, first, end, byte, length, take);
    }

private:
    // Whether the run of bytes from .. to - 1 is read through the descriptor rather than the view; notes the
    // run among those copied when it is.
    bool CopiesRun(std::uint64_t from, std::uint64_t to, std::int64_t recordSize);

    template <typename Take>
    void CopyRun(const SampleRecords& records, std::int64_t first, std::int64_t end, std::int64_t byte,
                 std::uint32_t length, Take take) {
        const auto recordSize = static_cast<std::uint64_t>(records.recordSize);
        const auto perCopy =
            static_cast<std::int64_t>(kCopyBytes > length ? (kCopyBytes - length) / recordSize + 1 : 1);
        for (std::int64_t index = first; index < end;) {
            const std::int64_t run = std::min(end - index, perCopy);
            const std::uint8_t* bytes =
                Copy(records.Offset(index, byte), static_cast<std::uint64_t>(run - 1) * recordSize + length);
            if (!bytes)
                return;
            for (std::int64_t k = 0; k < run; ++k)
                take(index + k, bytes + static_cast<std::uint64_t>(k) * recordSize);
            index += run;
        }
    }

    template <typename Take>
    void ViewRun(const SampleRecords& records, std::int64_t first, std::int64_t end, std::int64_t byte,
                 std::uint32_t length, Take take) {
        CoverRun(records.Offset(first, byte), records.Offset(end - 1, byte) + length);
        // Every sample whose bytes lie in the current window is read without another check.
        for (std::int64_t index = first; index < end;) {
            const std::uint64_t offset = records.Offset(index, byte);
            const std::uint8_t* bytes = Bytes(offset, length);
            if (!bytes)
                return;
            const auto inWindow =
                static_cast<std::int64_t>((WindowEnd() - offset - length) / records.recordSize + 1);
            const std::int64_t run = std::min(end - index, inWindow);
            for (std::int64_t k = 0; k < run; ++k)
                take(index + k, bytes + k * records.recordSize);
            index += run;
        }
    }

    // The size bytes at offset copied into the buffer, as a view would read them; null when they cannot be
    // read.
    const std::uint8_t* Copy(std::uint64_t offset, std::uint64_t size);

    // Copies the records from the sample's on into the buffer for the single reads of a pass, as many as fill
    // it, and notes the bytes the file still held.
    void CopyAhead(const SampleRecords& records, std::int64_t index);

    bool AheadHolds(std::uint64_t from, std::uint64_t to) const {
        return from >= m_aheadFrom && to <= m_aheadTo;
    }

    // Before a run read through the view: when the run is not inside the window but fits in one, the window
    // is placed at the granule where the run starts, rather than on the window grid. Curves read the same run
    // of records once per channel; on the grid, a run across a window boundary would move the window back and
    // forth for every channel, while from the run's start one window serves them all.
    void CoverRun(std::uint64_t from, std::uint64_t to);

    bool Holds(std::uint64_t from, std::uint64_t to) const {
        return m_view && from >= m_view.Offset() && to <= WindowEnd();
    }

    const platform::FileMapping* m_mapping = nullptr;
    std::uint64_t m_fileSize = 0;
    platform::MappingGeometry m_geometry;
    SampleRunPath m_runPath = SampleRunPath::Chosen;
    platform::MappedView m_view;
    // The last bytes, at most a window's length, copied through the descriptor since the copies last jumped
    // elsewhere in the file: a run that goes on from their end continues a pass, a run that reads into them
    // reads them again.
    std::uint64_t m_copiedFrom = 0;
    std::uint64_t m_copiedTo = 0;
    std::vector<std::uint8_t> m_buffer;
    // The bytes of the file the buffer holds for single reads, while no run has copied over them.
    std::uint64_t m_aheadFrom = 0;
    std::uint64_t m_aheadTo = 0;
    // The sample of the last single read; none before the first.
    static constexpr std::int64_t kNoSample = -2;
    std::int64_t m_lastSingle = kNoSample;
    mutable std::mutex m_lock;
};
