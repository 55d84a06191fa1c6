#pragma once

// The minimum/maximum levels of one channel block: level 100 read from the .ext records through one view of
// the whole file, and levels 1000 and 10000 built from the records once per open. A coarse curve of a long
// session is drawn from these alone, so its cost does not grow with the session's length.
//
// Building reads every record once. It goes through a copy of the records in small chunks rather than
// through the view: setting up the view's pages costs more than copying them, and the view itself is only
// ever read a few records at a time afterwards. The blocks of one session share that one pass.

#include "platform/core/FileMapping.h"
#include "platform/core/LargeBlockAllocator.h"
#include "session/samples/CurveGeometry.h"
#include "session/samples/InterleavedFold.h"
#include "session/samples/MinMaxPair.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

// Where a block's pairs sit in the .ext records: consecutive pairs at pairOffset into every record, one per
// channel of the block.
struct SummaryLayout {
    std::int64_t headerSize = 0;  // bytes before record 0
    std::int64_t recordSize = 0;  // bytes per record
    std::int64_t pairOffset = 0;  // where the block's first pair lies in a record
    int channelCount = 0;         // channels with samples; further slots answer (0, 0)
    std::int64_t sampleCount = 0; // N
};

// Who builds a block's levels: the block itself, or the session that owns it and shares one read of the
// .ext between its blocks.
enum class LevelBuild { Own, Shared };

// Reads .ext records from .. end - 1 in chunks and hands each chunk to take(first record, bytes, records).
template <typename Take>
bool ReadSummaryRecords(const platform::FileMapping& ext, std::int64_t headerSize, std::int64_t recordSize,
                        std::int64_t from, std::int64_t end, Take take) {
    if (recordSize <= 0 || end <= from)
        return true;
    constexpr std::int64_t kChunkBytes = 256 * 1024;
    const std::int64_t perChunk = std::max<std::int64_t>(1, kChunkBytes / recordSize);
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min(perChunk, end - from) * recordSize));
    for (std::int64_t first = from; first < end; first += perChunk) {
        const std::int64_t records = std::min(perChunk, end - first);
        if (!ext.Read(static_cast<std::uint64_t>(headerSize + first * recordSize), chunk.data(),
                      static_cast<std::uint64_t>(records * recordSize)))
            return false;
        take(first, chunk.data(), records);
    }
    return true;
}

template <typename Pair, int Slots>
class SummaryLevels {
public:
    // The level entries one builder is folding. Runs of whole level-10000 entries (100 records each) may be
    // added on several threads at once, each with entries of its own; the run that ends the records is added
    // with the levels' own entries, which Finish completes.
    class EntryFolds {
        friend class SummaryLevels;
        decltype(Pair::Max) m_entry1000[2 * Slots] = {};
        decltype(Pair::Max) m_entry10000[2 * Slots] = {};
    };

    // Maps the whole .ext for record lookups and sizes the levels; false (and empty) when the view or the
    // memory cannot be had. The levels are then filled by AddRecords and Finish.
    bool Prepare(const platform::FileMapping& ext, std::uint64_t extSize, const SummaryLayout& layout);
    // Builds the levels from the .ext alone (a block not sharing the pass); false when it cannot be read.
    bool Build(const platform::FileMapping& ext, std::uint64_t extSize, const SummaryLayout& layout);
    // Build, or only Prepare when the owner shares the pass.
    bool Open(const platform::FileMapping& ext, std::uint64_t extSize, const SummaryLayout& layout,
              LevelBuild levelBuild) {
        return levelBuild == LevelBuild::Own ? Build(ext, extSize, layout) : Prepare(ext, extSize, layout);
    }
    // The records the levels are built from: those of whole level-1000 entries that the .ext holds.
    std::int64_t RecordsToRead() const { return std::min(m_records100, 10 * Entries(m_level1000)); }
    // Folds the consecutive records first .. first + count - 1, given as their bytes, into level 1000.
    void AddRecords(std::int64_t first, const std::uint8_t* records, std::int64_t count) {
        AddRecords(m_folds, first, records, count);
    }
    void AddRecords(EntryFolds& folds, std::int64_t first, const std::uint8_t* records, std::int64_t count);
    // The levels' own entries, for the run that ends the records.
    EntryFolds& OwnFolds() { return m_folds; }
    // Once every record is added: missing records count as (0, 0), and levels 10000 and 100000 are built.
    void Finish();
    void Clear() { *this = SummaryLevels(); }

    // The items that exist for a slot at each level (0 for a slot without samples).
    std::int64_t Available100(int slot) const { return HasChannel(slot) ? m_records100 : 0; }
    std::int64_t Available1000(int slot) const { return HasChannel(slot) ? Entries(m_level1000) : 0; }
    std::int64_t Available10000(int slot) const { return HasChannel(slot) ? Entries(m_level10000) : 0; }

    // The same by level of detail (0 for the forms that read raw samples).
    std::int64_t Available(int slot, CurveForm form) const {
        switch (form) {
        case CurveForm::Level100:
            return Available100(slot);
        case CurveForm::Level1000:
            return Available1000(slot);
        case CurveForm::Level10000:
            return Available10000(slot);
        default:
            return 0;
        }
    }
    // The fold of a run of a level's items by level of detail ((0, 0) for the raw forms).
    Pair Fold(int slot, CurveForm form, std::int64_t start, std::int64_t count) const {
        switch (form) {
        case CurveForm::Level100:
            return Fold100(slot, start, count);
        case CurveForm::Level1000:
            return Fold1000(slot, start, count);
        case CurveForm::Level10000:
            return Fold10000(slot, start, count);
        default:
            return Pair{};
        }
    }

    Pair Level100(int slot, std::int64_t record) const {
        return HasChannel(slot) && record >= 0 && record < m_records100 ? ReadRecordPair(slot, record)
                                                                        : Pair{};
    }
    Pair Level1000(int slot, std::int64_t entry) const { return Entry(m_level1000, slot, entry); }
    Pair Level10000(int slot, std::int64_t entry) const { return Entry(m_level10000, slot, entry); }

    // take(bytes of the block's pairs) for the existing .ext records from .. end - 1.
    template <typename Take>
    void ReadRecords(std::int64_t from, std::int64_t end, Take take) const {
        for (std::int64_t record = from; record < end; ++record)
            take(m_view.Data() + m_layout.headerSize + record * m_layout.recordSize + m_layout.pairOffset);
    }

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

    // A slot's entries of level 1000 or 10000, each its maximum then its minimum, one after the other, and
    // those of the next coarser level, whose entry t is the fold of entries 10t .. 10t + 9 (one for every
    // whole ten of entries); none for the other forms and for a slot without samples.
    struct SlotEntries {
        const decltype(Pair::Max)* values = nullptr;
        std::int64_t count = 0;
        const decltype(Pair::Max)* tens = nullptr;
    };
    SlotEntries EntriesOf(int slot, CurveForm form) const {
        if (form != CurveForm::Level1000 && form != CurveForm::Level10000)
            return {};
        const auto& level = form == CurveForm::Level1000 ? m_level1000 : m_level10000;
        const auto& coarser = form == CurveForm::Level1000 ? m_level10000 : m_level100000;
        if (!HasChannel(slot) || Entries(level) == 0)
            return {};
        return {&level[IndexOf(level, slot, 0)], Entries(level),
                Entries(coarser) > 0 ? &coarser[IndexOf(coarser, slot, 0)] : nullptr};
    }

private:
    // The levels are kept slot by slot (each slot's entries one after the other, maximum then minimum), so a
    // curve, which folds the entries of one slot, reads them in order. They are built entry by entry, all
    // slots of an entry at once with the vector units, in a small accumulator that is spread into the slots
    // when the entry is complete.
    using Value = decltype(Pair::Max);
    // A level of a long session holds hundreds of megabytes, filled once per open.
    using Level = std::vector<Value, platform::LargeBlockAllocator<Value>>;
    static constexpr int kEntryValues = 2 * Slots;

    static void FoldEntry(Value* into, const Value* item, int values) { FoldInterleaved(into, item, values); }

    bool HasChannel(int slot) const { return slot >= 0 && slot < m_layout.channelCount; }
    static std::int64_t Entries(const Level& level) {
        return static_cast<std::int64_t>(level.size() / kEntryValues);
    }
    static std::size_t IndexOf(const Level& level, int slot, std::int64_t entry) {
        return static_cast<std::size_t>((slot * Entries(level) + entry) * 2);
    }
    static Pair PairAt(const Level& level, int slot, std::int64_t entry) {
        const Value* values = &level[IndexOf(level, slot, entry)];
        return Pair{values[0], values[1]};
    }
    Pair Entry(const Level& level, int slot, std::int64_t entry) const {
        return HasChannel(slot) && entry >= 0 && entry < Entries(level) ? PairAt(level, slot, entry) : Pair{};
    }
    Pair FoldLevel(const Level& level, int slot, std::int64_t start, std::int64_t count) const {
        const std::int64_t available = HasChannel(slot) ? Entries(level) : 0;
        if (available == 0)
            return FoldRun<Pair>(start, count, 0, [](std::int64_t) { return Pair{}; });
        // The slot's entries lie one after the other: the fold walks them in order.
        const Value* values = &level[IndexOf(level, slot, 0)];
        const RunInside inside = InsidePartOfRun(start, count, available);
        if (count > 0 && inside.end - inside.first >= 2 * kBlockEntries)
            return FoldLongRun(level, slot, values, inside);
        return FoldRun<Pair>(start, count, available, [values](std::int64_t i) {
            return Pair{values[2 * i], values[2 * i + 1]};
        });
    }
    // The same for a run of many entries (the extremes of a whole long session). The run's first entry is
    // among those folded, so starting from it or not gives the same pair. A run of level 10000 reads its
    // whole tens of entries from level 100000, so that its cost stays small however long the session.
    Pair FoldLongRun(const Level& level, int slot, const Value* values, const RunInside& inside) const {
        Pair result{values[2 * inside.first], values[2 * inside.first + 1]};
        if (&level == &m_level10000) {
            // A run of 256 entries or more holds whole tens, and every whole ten has its level-100000 entry.
            const std::int64_t firstTen = (inside.first + 9) / 10;
            const std::int64_t endTen = inside.end / 10;
            FoldEntries(result, values, inside.first, 10 * firstTen);
            FoldEntries(result, &m_level100000[IndexOf(m_level100000, slot, 0)], firstTen, endTen);
            FoldEntries(result, values, 10 * endTen, inside.end);
        } else {
            FoldEntries(result, values, inside.first, inside.end);
        }
        if (inside.reachesOutside)
            FoldPair(result, Pair{});
        return result;
    }
    // Folds entries first .. end - 1 into result: blocks of entries are folded into one block with the vector
    // units, and that block into result at the end.
    static constexpr int kBlockEntries = 128;
    static void FoldEntries(Pair& result, const Value* values, std::int64_t first, std::int64_t end) {
        if (end - first >= 2 * kBlockEntries) {
            Value block[2 * kBlockEntries];
            std::copy_n(values + 2 * first, 2 * kBlockEntries, block);
            for (first += kBlockEntries; first + kBlockEntries <= end; first += kBlockEntries)
                FoldInterleaved(block, values + 2 * first, 2 * kBlockEntries);
            for (int i = 0; i < kBlockEntries; ++i)
                FoldPair(result, Pair{block[2 * i], block[2 * i + 1]});
        }
        for (; first < end; ++first)
            FoldPair(result, Pair{values[2 * first], values[2 * first + 1]});
    }
    Pair ReadRecordPair(int slot, std::int64_t record) const {
        Pair pair;
        std::memcpy(&pair,
                    m_view.Data() + m_layout.headerSize + record * m_layout.recordSize + m_layout.pairOffset +
                        slot * sizeof(Pair),
                    sizeof pair);
        return pair;
    }
    void Spread(Level& level, std::int64_t entry, const Value* values) const {
        for (int slot = 0; slot < m_layout.channelCount; ++slot) {
            Value* target = &level[IndexOf(level, slot, entry)];
            target[0] = values[2 * slot];
            target[1] = values[2 * slot + 1];
        }
    }
    // Record r goes into level-1000 entry r / 10: the first of the ten starts it, the others fold into it.
    // A complete entry e goes into level-10000 entry e / 10 the same way.
    void AddRecord(EntryFolds& folds, std::int64_t record, const Value* values) {
        const int count = 2 * m_layout.channelCount;
        if (record % 10 == 0)
            std::copy_n(values, count, folds.m_entry1000);
        else
            FoldEntry(folds.m_entry1000, values, count);
        if (record % 10 != 9)
            return;
        const std::int64_t entry = record / 10;
        Spread(m_level1000, entry, folds.m_entry1000);
        if (entry / 10 >= Entries(m_level10000))
            return;
        if (entry % 10 == 0)
            std::copy_n(folds.m_entry1000, count, folds.m_entry10000);
        else
            FoldEntry(folds.m_entry10000, folds.m_entry1000, count);
        if (entry % 10 == 9)
            Spread(m_level10000, entry / 10, folds.m_entry10000);
    }

    SummaryLayout m_layout;
    platform::MappedView m_view;
    std::int64_t m_records100 = 0; // records that exist: inside both the recording and the file
    Level m_level1000;
    Level m_level10000;
    // Each entry the fold of ten of level 10000, for the whole tens of long runs and of wide pixel columns
    // (no curve form is drawn from it: its columns would start and end elsewhere).
    Level m_level100000;
    EntryFolds m_folds; // the entries being folded by the run that ends the records
};

template <typename Pair, int Slots>
bool SummaryLevels<Pair, Slots>::Prepare(const platform::FileMapping& ext, std::uint64_t extSize,
                                         const SummaryLayout& layout) {
    Clear();
    m_view = ext.Map(0, extSize);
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
        m_level1000.assign(static_cast<std::size_t>(layout.sampleCount / 1000) * kEntryValues, Value{});
        m_level10000.assign(static_cast<std::size_t>(layout.sampleCount / 10000) * kEntryValues, Value{});
        m_level100000.assign(static_cast<std::size_t>(layout.sampleCount / 100000) * kEntryValues, Value{});
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    return true;
}

template <typename Pair, int Slots>
bool SummaryLevels<Pair, Slots>::Build(const platform::FileMapping& ext, std::uint64_t extSize,
                                       const SummaryLayout& layout) {
    if (!Prepare(ext, extSize, layout))
        return false;
    const bool read = ReadSummaryRecords(ext, m_layout.headerSize, m_layout.recordSize, 0, RecordsToRead(),
                                         [&](std::int64_t first, const std::uint8_t* records,
                                             std::int64_t count) { AddRecords(first, records, count); });
    if (!read) {
        Clear();
        return false;
    }
    Finish();
    return true;
}

template <typename Pair, int Slots>
void SummaryLevels<Pair, Slots>::AddRecords(EntryFolds& folds, std::int64_t first,
                                            const std::uint8_t* records, std::int64_t count) {
    Value values[kEntryValues];
    const std::size_t pairBytes = static_cast<std::size_t>(m_layout.channelCount) * sizeof(Pair);
    const std::int64_t end = std::min(first + count, RecordsToRead());
    for (std::int64_t record = first; record < end; ++record) {
        std::memcpy(values, records + (record - first) * m_layout.recordSize + m_layout.pairOffset,
                    pairBytes);
        AddRecord(folds, record, values);
    }
}

template <typename Pair, int Slots>
void SummaryLevels<Pair, Slots>::Finish() {
    const Value zeros[kEntryValues] = {};
    for (std::int64_t record = RecordsToRead(); record < 10 * Entries(m_level1000); ++record)
        AddRecord(m_folds, record, zeros);
    for (int slot = 0; slot < m_layout.channelCount; ++slot)
        for (std::int64_t entry = 0; entry < Entries(m_level100000); ++entry) {
            const Value* ten = &m_level10000[IndexOf(m_level10000, slot, 10 * entry)];
            Pair folded{ten[0], ten[1]};
            FoldEntries(folded, ten, 1, 10);
            Value* target = &m_level100000[IndexOf(m_level100000, slot, entry)];
            target[0] = folded.Max;
            target[1] = folded.Min;
        }
}
