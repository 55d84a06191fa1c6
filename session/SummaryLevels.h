#pragma once

// The minimum/maximum levels of one channel block: level 100 read from the .ext records through one view of
// the whole file, and levels 1000 and 10000 built from it once per open. A coarse curve of a long session is
// drawn from these alone, so its cost does not grow with the session's length.

#include "platform/core/FileMapping.h"
#include "session/MinMaxPair.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

// Where a block's pairs sit in the .ext records: pairs of `Pair` at pairOffset into every record, one per
// channel of the block.
struct SummaryLayout {
    std::int64_t headerSize = 0;  // bytes before record 0
    std::int64_t recordSize = 0;  // bytes per record
    std::int64_t pairOffset = 0;  // where the block's first pair lies in a record
    int channelCount = 0;         // channels with samples; further slots answer (0, 0)
    std::int64_t sampleCount = 0; // N
};

template <typename Pair, int Slots>
class SummaryLevels {
public:
    // Maps the .ext and builds both levels; false (and empty) when the view or the memory cannot be had.
    bool Build(const platform::FileMapping& ext, std::uint64_t extSize, const SummaryLayout& layout);
    void Clear() { *this = SummaryLevels(); }

    Pair Level100(int slot, std::int64_t record) const {
        return HasChannel(slot) && record >= 0 && record < m_records100 ? ReadRecordPair(slot, record)
                                                                        : Pair{};
    }
    Pair Level1000(int slot, std::int64_t entry) const { return Entry(m_level1000, slot, entry); }
    Pair Level10000(int slot, std::int64_t entry) const { return Entry(m_level10000, slot, entry); }

    Pair Fold100(int slot, std::int64_t start, std::int64_t count) const {
        return FoldRun<Pair>(start, count, HasChannel(slot) ? m_records100 : 0,
                             [&](std::int64_t r) { return ReadRecordPair(slot, r); });
    }
    Pair Fold1000(int slot, std::int64_t start, std::int64_t count) const {
        return FoldLevel(m_level1000, slot, start, count);
    }
    Pair Fold10000(int slot, std::int64_t start, std::int64_t count) const {
        return FoldLevel(m_level10000, slot, start, count);
    }

private:
    bool HasChannel(int slot) const { return slot >= 0 && slot < m_layout.channelCount && slot < Slots; }
    std::int64_t Entries(const std::vector<Pair>& level) const {
        return static_cast<std::int64_t>(level.size() / Slots);
    }
    Pair Entry(const std::vector<Pair>& level, int slot, std::int64_t entry) const {
        return HasChannel(slot) && entry >= 0 && entry < Entries(level) ? level[entry * Slots + slot]
                                                                        : Pair{};
    }
    Pair FoldLevel(const std::vector<Pair>& level, int slot, std::int64_t start, std::int64_t count) const {
        return FoldRun<Pair>(start, count, HasChannel(slot) ? Entries(level) : 0,
                             [&](std::int64_t i) { return level[i * Slots + slot]; });
    }
    const std::uint8_t* RecordPairs(std::int64_t record) const {
        return m_view.Data() + m_layout.headerSize + record * m_layout.recordSize + m_layout.pairOffset;
    }
    Pair ReadRecordPair(int slot, std::int64_t record) const {
        Pair pair;
        std::memcpy(&pair, RecordPairs(record) + slot * sizeof(Pair), sizeof pair);
        return pair;
    }
    // The pairs of every channel of a record, or (0, 0) pairs for a record the .ext does not hold.
    void LoadRecord(std::int64_t record, Pair* pairs) const {
        if (record < m_records100)
            std::memcpy(pairs, RecordPairs(record), m_layout.channelCount * sizeof(Pair));
        else
            std::fill_n(pairs, m_layout.channelCount, Pair{});
    }
    void BuildLevel1000();
    void BuildLevel10000();

    SummaryLayout m_layout;
    platform::MappedView m_view;
    std::int64_t m_records100 = 0;  // records that exist: inside both the recording and the file
    std::vector<Pair> m_level1000;  // Slots pairs per entry
    std::vector<Pair> m_level10000; // Slots pairs per entry
};

template <typename Pair, int Slots>
bool SummaryLevels<Pair, Slots>::Build(const platform::FileMapping& ext, std::uint64_t extSize,
                                       const SummaryLayout& layout) {
    Clear();
    // The view is read from end to end while the levels are built, so it is read in at once.
    m_view = ext.Map(0, extSize, true);
    if (!m_view)
        return false;
    m_layout = layout;
    m_layout.channelCount = std::clamp(layout.channelCount, 0, Slots);
    const auto size = static_cast<std::int64_t>(extSize);
    const std::int64_t inFile = layout.recordSize > 0 && size > layout.headerSize
                                    ? (size - layout.headerSize) / layout.recordSize
                                    : 0;
    m_records100 = std::min(layout.sampleCount / 100, inFile);
    try {
        m_level1000.assign(static_cast<std::size_t>(layout.sampleCount / 1000) * Slots, Pair{});
        m_level10000.assign(static_cast<std::size_t>(layout.sampleCount / 10000) * Slots, Pair{});
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    BuildLevel1000();
    BuildLevel10000();
    return true;
}

// Entry i of level 1000 folds records 10i .. 10i + 9 for every channel in one pass over the records, so the
// .ext is read once whatever the number of channels.
template <typename Pair, int Slots>
void SummaryLevels<Pair, Slots>::BuildLevel1000() {
    const int channels = m_layout.channelCount;
    Pair record[Slots];
    for (std::int64_t i = 0; i < Entries(m_level1000); ++i) {
        Pair* entry = &m_level1000[i * Slots];
        LoadRecord(10 * i, entry);
        for (std::int64_t r = 10 * i + 1; r < 10 * i + 10; ++r) {
            LoadRecord(r, record);
            for (int j = 0; j < channels; ++j)
                FoldPair(entry[j], record[j]);
        }
    }
}

template <typename Pair, int Slots>
void SummaryLevels<Pair, Slots>::BuildLevel10000() {
    for (std::int64_t i = 0; i < Entries(m_level10000); ++i) {
        Pair* entry = &m_level10000[i * Slots];
        std::copy_n(&m_level1000[10 * i * Slots], Slots, entry);
        for (std::int64_t k = 10 * i + 1; k < 10 * i + 10; ++k)
            for (int j = 0; j < Slots; ++j)
                FoldPair(entry[j], m_level1000[k * Slots + j]);
    }
}
