#pragma once

// What the curves of a channel block read, the same for analog codes and digital bits: the codes of a slot's
// samples, the items of each level of detail and their extremes, and the extremes of every pixel column for
// all slots at once.

#include "session/file/SampleRecords.h"
#include "session/samples/BlockCurveSource.h"
#include "session/samples/BlockSamples.h"
#include "session/samples/CurveGeometry.h"
#include "session/samples/CurveRenderer.h"
#include "session/samples/EntryRunFold.h"
#include "session/samples/InterleavedFold.h"
#include "session/samples/MinMaxPair.h"
#include "session/samples/SampleWindow.h"
#include "session/samples/SummaryLevels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

// The extremes of every slot's .ext records over a column, interleaved as the records hold them, so that one
// fold takes all slots of a record.
template <typename Pair, int Slots>
class RecordPairsColumn {
public:
    explicit RecordPairsColumn(int slots) : m_values(2 * slots) {}

    void StartAtZero() { std::fill_n(m_pairs, m_values, Value{}); }
    void Start(const std::uint8_t* record) { std::memcpy(m_pairs, record, Bytes()); }
    void Fold(const std::uint8_t* record) {
        // Bytes are folded where they lie; wider values are copied first, as a record need not be aligned for
        // them.
        if constexpr (sizeof(Value) == 1) {
            FoldInterleaved(m_pairs, record, m_values);
        } else {
            Value item[2 * Slots];
            std::memcpy(item, record, Bytes());
            FoldInterleaved(m_pairs, item, m_values);
        }
    }
    void FoldZero() {
        const Value zeros[2 * Slots] = {};
        FoldInterleaved(m_pairs, zeros, m_values);
    }
    Pair PairOf(int slot) const { return {m_pairs[2 * slot], m_pairs[2 * slot + 1]}; }

private:
    using Value = decltype(Pair::Max);
    std::size_t Bytes() const { return static_cast<std::size_t>(m_values) * sizeof(Value); }

    int m_values;
    Value m_pairs[2 * Slots];
};

// The items pixel column k covers: from .. to.
struct ColumnSpan {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

template <typename Pair, int Slots>
class BlockCurveData {
    using Samples = BlockSamples<Pair, Slots>;

public:
    BlockCurveData(const SampleRecords& records, SampleWindow& window,
                   const SummaryLevels<Pair, Slots>& levels)
        : m_records(records), m_window(window), m_levels(levels) {}

    // The slots that hold samples: 0 .. SlotCount() - 1.
    int SlotCount() const { return std::min(Samples::Channels(m_records), Slots); }
    bool HasSamples(int slot) const { return slot >= 0 && slot < SlotCount(); }

    // The codes of count samples of a slot from start into out, 0 outside the recording or for a slot
    // without samples; one run of the window's reads.
    template <typename Code>
    void ReadCodes(int slot, std::int64_t start, std::int64_t count, Code* out) const {
        if (count <= 0)
            return;
        std::fill_n(out, count, Code{});
        if (!HasSamples(slot))
            return;
        // Only the part of the run inside the recording is read; the rest stays 0.
        const RunInside inside = InsidePartOfRun(start, count, m_records.count);
        m_window.ReadRun(m_records, inside.first, inside.end, Samples::ByteOf(m_records, slot),
                         Samples::kSlotBytes, [&](std::int64_t index, const std::uint8_t* bytes) {
                             out[index - start] = static_cast<Code>(Samples::CodeOf(bytes, slot));
                         });
    }

    // The codes of several slots over count samples from start, out[k] for slots[k], as ReadCodes gives each
    // of them; one run of the window's reads over the bytes from the lowest slot's to the highest's, so that
    // each record is brought in once for all of them.
    template <typename Code>
    void ReadCodesOfSlots(std::span<const int> slots, std::int64_t start, std::int64_t count,
                          Code* const* out) const {
        if (count <= 0)
            return;
        std::int64_t lowest = -1;
        std::int64_t highest = -1;
        for (std::size_t k = 0; k < slots.size(); ++k) {
            std::fill_n(out[k], count, Code{});
            if (!HasSamples(slots[k]))
                continue;
            const std::int64_t byte = Samples::ByteOf(m_records, slots[k]);
            lowest = lowest < 0 ? byte : std::min(lowest, byte);
            highest = std::max(highest, byte);
        }
        if (lowest < 0)
            return;
        const RunInside inside = InsidePartOfRun(start, count, m_records.count);
        const auto length = static_cast<std::uint32_t>(highest - lowest + Samples::kSlotBytes);
        m_window.ReadRun(m_records, inside.first, inside.end, lowest, length,
                         [&](std::int64_t index, const std::uint8_t* bytes) {
                             for (std::size_t k = 0; k < slots.size(); ++k)
                                 if (HasSamples(slots[k]))
                                     out[k][index - start] = static_cast<Code>(Samples::CodeOf(
                                         bytes + (Samples::ByteOf(m_records, slots[k]) - lowest), slots[k]));
                         });
    }

    // The items a curve of the slot is drawn from at a level of detail: samples or level entries.
    std::int64_t ItemCount(int slot, CurveForm form) const {
        if (IsRawForm(form))
            return HasSamples(slot) ? m_records.count : 0;
        return m_levels.Available(slot, form);
    }

    // The extremes of a run of those items.
    CodePair ItemMinMax(int slot, CurveForm form, std::int64_t start, std::int64_t count) const {
        if (IsRawForm(form))
            return FoldSampleRun<CodePair>(start, count, ItemCount(slot, form),
                                           [&](std::int64_t first, std::int64_t run, std::int32_t* codes) {
                                               ReadCodes(slot, first, run, codes);
                                           });
        const Pair pair = m_levels.Fold(slot, form, start, count);
        return {pair.Max, pair.Min};
    }

    // Every slot with samples in ascending order, as drawSlot(slot, source) draws it from a curve source. The
    // column forms are folded for all slots at once first: the records of the raw and level-100 forms are
    // each read once for all channels instead of once per channel.
    template <typename DrawSlot>
    void DrawAllSlots(const CurvePlot& plot, DrawSlot drawSlot) const {
        const int slots = SlotCount();
        const CurveForm form =
            plot.IsDrawable() ? ChooseCurveForm(plot.Width(), plot.first, plot.last) : CurveForm::Samples;
        if (form == CurveForm::Samples || slots <= 0) {
            for (int slot = 0; slot < slots; ++slot)
                drawSlot(slot, BlockCurveSource<BlockCurveData>{*this, slot});
            return;
        }
        const std::vector<ColumnSpan> spans = SpansOf(plot, form);
        const auto columns = static_cast<std::int64_t>(spans.size());
        std::vector<Pair> pairs(spans.size() * static_cast<std::size_t>(slots));
        FoldColumnsOfAllSlots(form, spans, slots, pairs.data());
        for (int slot = 0; slot < slots; ++slot)
            drawSlot(slot, FoldedColumns<Pair>{pairs.data() + slot * columns, columns});
    }

private:
    // The extremes of the columns for the slots 0 .. slots - 1 at a column form, as ItemMinMax gives them
    // column by column, into pairs[slot x columns + column].
    void FoldColumnsOfAllSlots(CurveForm form, const std::vector<ColumnSpan>& spans, int slots,
                               Pair* pairs) const {
        switch (form) {
        case CurveForm::SampleMinMax: {
            typename Samples::Column column(slots);
            FoldColumnsOfRecords(spans, ItemCount(0, form), slots, column, pairs,
                                 [&](std::int64_t from, std::int64_t end, auto take) {
                                     m_window.ReadRun(
                                         m_records, from, end, Samples::ByteOf(m_records, 0),
                                         Samples::BytesOf(slots),
                                         [&](std::int64_t, const std::uint8_t* bytes) { take(bytes); });
                                 });
            return;
        }
        case CurveForm::Level100: {
            RecordPairsColumn<Pair, Slots> column(slots);
            FoldColumnsOfRecords(spans, ItemCount(0, form), slots, column, pairs,
                                 [&](std::int64_t from, std::int64_t end, auto take) {
                                     m_levels.ReadRecords(from, end, take);
                                 });
            return;
        }
        default:
            // The built levels keep each slot's entries one after the other: folded slot by slot.
            for (int slot = 0; slot < slots; ++slot) {
                const auto entries = m_levels.EntriesOf(slot, form);
                Pair* slotPairs = pairs + slot * static_cast<std::int64_t>(spans.size());
                for (const ColumnSpan& span : spans)
                    *slotPairs++ = FoldEntries(entries, span);
            }
        }
    }

    // The fold of the entries a column covers, as the levels' own fold gives it (the first entry starts it,
    // an entry outside the level counts as (0, 0)), from a slot's available entries one after the other.
    template <typename Entries>
    static Pair FoldEntries(const Entries& entries, ColumnSpan span) {
        const auto* values = entries.values;
        const std::int64_t available = entries.count;
        const RunInside inside = InsidePartOfRun(span.from, span.to - span.from + 1, available);
        const bool startsInside = span.from >= 0 && span.from < available;
        if (startsInside && !inside.reachesOutside)
            return FoldEntriesInside(entries, span.from, span.to + 1);
        using Value = std::remove_cvref_t<decltype(*values)>;
        Value max = startsInside ? values[2 * span.from] : Value{};
        Value min = startsInside ? values[2 * span.from + 1] : Value{};
        for (std::int64_t entry = inside.first; entry < inside.end; ++entry) {
            max = std::max(max, values[2 * entry]);
            min = std::min(min, values[2 * entry + 1]);
        }
        if (inside.reachesOutside) {
            max = std::max(max, Value{});
            min = std::min(min, Value{});
        }
        return {max, min};
    }

    // The fold of the entries from .. end - 1 (at least one), all inside the level. A column of a long
    // session at full zoom-out covers tens of entries: its whole tens are read from the coarser level, a
    // tenth of the bytes, and only the entries before the first and after the last whole ten one by one.
    template <typename Entries>
    static Pair FoldEntriesInside(const Entries& entries, std::int64_t from, std::int64_t end) {
        using Value = std::remove_cvref_t<decltype(*entries.values)>;
        const std::int64_t firstTen = (from + 9) / 10;
        const std::int64_t endTen = end / 10;
        Value max;
        Value min;
        if (!entries.tens || endTen <= firstTen) {
            FoldEntryRun(entries.values + 2 * from, end - from, max, min);
            return {max, min};
        }
        FoldEntryRun(entries.tens + 2 * firstTen, endTen - firstTen, max, min);
        const auto foldIn = [&](const Value* values, std::int64_t count) {
            if (count <= 0)
                return;
            Value runMax;
            Value runMin;
            FoldEntryRun(values, count, runMax, runMin);
            max = std::max(max, runMax);
            min = std::min(min, runMin);
        };
        foldIn(entries.values + 2 * from, 10 * firstTen - from);
        foldIn(entries.values + 2 * 10 * endTen, end - 10 * endTen);
        return {max, min};
    }

    // The items of every pixel column of a column form, as ForEachColumn gives them.
    std::vector<ColumnSpan> SpansOf(const CurvePlot& plot, CurveForm form) const {
        std::vector<ColumnSpan> spans;
        ForEachColumn(plot, SamplesPerItem(form), ItemCount(0, form),
                      [&](std::int64_t, std::int64_t from, std::int64_t to) {
                          spans.push_back({from, to});
                      });
        return spans;
    }

    // The columns of a form whose records hold every slot's item (.gv samples, .ext records), in one pass:
    // read(from, end, take) calls take(bytes) for the records from .. end - 1 inside the recording, and the
    // column accumulates their items. A column starting outside the recording starts from (0, 0), and one
    // reaching outside it folds (0, 0), as the fold of a single slot does.
    template <typename Column, typename Read>
    static void FoldColumnsOfRecords(const std::vector<ColumnSpan>& spans, std::int64_t available, int slots,
                                     Column& column, Pair* pairs, Read read) {
        const auto columns = static_cast<std::int64_t>(spans.size());
        for (std::int64_t k = 0; k < columns; ++k) {
            const ColumnSpan span = spans[static_cast<std::size_t>(k)];
            const RunInside inside = InsidePartOfRun(span.from, span.to - span.from + 1, available);
            column.StartAtZero();
            bool started = !(span.from >= 0 && span.from < available);
            read(inside.first, inside.end, [&](const std::uint8_t* bytes) {
                if (started) {
                    column.Fold(bytes);
                } else {
                    column.Start(bytes);
                    started = true;
                }
            });
            if (inside.reachesOutside)
                column.FoldZero();
            for (int slot = 0; slot < slots; ++slot)
                pairs[slot * columns + k] = column.PairOf(slot);
        }
    }

    const SampleRecords& m_records;
    SampleWindow& m_window;
    const SummaryLevels<Pair, Slots>& m_levels;
};
