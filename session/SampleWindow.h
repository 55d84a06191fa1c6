#pragma once

// The sliding read-only view through which a channel block reads samples of the .gv file.
//
// A session can be far larger than the address space the program should spend on it, so only one window of
// the file is mapped at a time and moved when a read falls outside it. The window is shared by every reader
// of the block, and moving it unmaps what another reader may be using: every read takes the window's lock
// for the time of that read (or of one run of reads), never longer.

#include "platform/core/FileMapping.h"
#include "session/SampleRecords.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

class SampleWindow {
public:
    void Attach(const platform::FileMapping* mapping, std::uint64_t fileSize);
    // Unmaps the window and forgets the file.
    void Detach();

    std::mutex& Lock() const { return m_lock; }

    // With the lock held: the length bytes at the file offset, moving the window when they are not all inside
    // it; null when they lie outside the file or cannot be mapped. Valid until the next call.
    const std::uint8_t* Bytes(std::uint64_t offset, std::uint32_t length);
    // With the lock held, after a successful Bytes: the file offset where the current window ends.
    std::uint64_t WindowEnd() const { return m_view.Offset() + m_view.Length(); }

    // Takes the lock once and calls take(index, bytes) for every sample first .. end - 1 with the length
    // bytes found at `byte` into its record; the samples must lie inside the recording. Every sample whose
    // bytes lie in the current window is read without another check. Stops when a window cannot be mapped.
    template <typename Take>
    void ReadRun(const SampleRecords& records, std::int64_t first, std::int64_t end, std::int64_t byte,
                 std::uint32_t length, Take take) {
        const std::lock_guard lock(m_lock);
        if (first < end)
            CoverRun(records.Offset(first, byte), records.Offset(end - 1, byte) + length);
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

private:
    // Before a run: when the run is not inside the window but fits in one, the window is placed at the
    // granule where the run starts, rather than on the window grid. Curves read the same run of records once
    // per channel; on the grid, a run across a window boundary would move the window back and forth for every
    // channel, while from the run's start one window serves them all.
    void CoverRun(std::uint64_t from, std::uint64_t to);

    const platform::FileMapping* m_mapping = nullptr;
    std::uint64_t m_fileSize = 0;
    platform::MappingGeometry m_geometry;
    platform::MappedView m_view;
    mutable std::mutex m_lock;
};
