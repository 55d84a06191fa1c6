// Drawing and hit testing of digital traces.

#include "session/BlockCurveSource.h"
#include "session/CurveRenderer.h"
#include "session/DigitalChannelData.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The distance HitTest hands to HitCurve as the tolerance for how far the point may lie from the
// curve.
constexpr int kHitTolerance = 4;

// Turns a folded bit pair into the CodePair the curve code takes, passing Max first and then Min.
CodePair Widened(BitPair pair) {
    return {pair.Max, pair.Min};
}

} // namespace

// Reads the bits through a 512-byte stack buffer and widens each byte into one code, so any count
// needs no heap buffer: for count 1300 the runs are 512, 512 and 276, and a count of 0 reads
// nothing.
void CDigitalChannelData::ReadCurveCodes(int slot, std::int64_t start, std::int64_t count,
                                         std::int32_t* codes) const {
    constexpr std::int64_t kChunk = 512;
    std::array<std::uint8_t, kChunk> bits;
    for (std::int64_t done = 0; done < count; done += kChunk) {
        const std::int64_t run = std::min(kChunk, count - done);
        ReadBits(slot, start + done, run, bits.data());
        std::copy_n(bits.begin(), run, codes + done);
    }
}

// A raw form has one item per record, but only when the slot has samples; every other form asks
// the level store how many items it holds.
std::int64_t CDigitalChannelData::GetCurveItemCount(int slot, CurveForm form) const {
    if (IsRawForm(form))
        return HasSamples(slot) ? m_records.count : 0;
    return m_levels.Available(slot, form);
}

// A raw form folds the bits themselves over start .. start + count; other forms fold the level
// store's items.
CodePair CDigitalChannelData::GetCurveItemMinMax(int slot, CurveForm form, std::int64_t start,
                                                 std::int64_t count) const {
    return IsRawForm(form) ? Widened(GetBitMinMax(slot, start, count))
                           : Widened(m_levels.Fold(slot, form, start, count));
}

// The returned lambda captures the mapping by value, so it stays usable after this call; it maps a
// bit to a pixel row.
auto CDigitalChannelData::RowsOf(int slot, double top, double height, BOOL centred) const {
    const VerticalMapping mapping =
        DigitalMapping(top, height, GetKY(slot), GetKSeek(slot), GetGain(slot), centred);
    return [mapping](std::int32_t bit) { return PixelOf(mapping.Row(bit)); };
}

template <typename Source>
void CDigitalChannelData::DrawSlot(CDC& dc, const CurvePlot& plot, int slot, const Source& source,
                                   BOOL drawInvisible, BOOL ownPenStyle, BOOL monochrome,
                                   BOOL centred) const {
    // An out-of-range slot, a hidden slot (unless drawInvisible) or a plot that cannot be drawn
    // draws nothing.
    if (!SlotTable<int, kSlots>::InRange(slot) || (!drawInvisible && !GetVisible(slot)) || !plot.IsDrawable())
        return;
    // The pen is built on dc and lives until the function returns, so it is still there while
    // DrawCurve draws.
    const CurvePen pen(dc, GetLineWidth(slot), GetLineType(slot), GetColor(slot), ownPenStyle, monochrome);
    DrawCurve(dc, plot, source, RowsOf(slot, plot.top, plot.Height(), centred));
}

void CDigitalChannelData::DrawChannel(CDC* dc, int left, int top, int right, int bottom, int slot,
                                      double first, double last, BOOL drawInvisible, BOOL ownPenStyle,
                                      BOOL monochrome, BOOL centred) const {
    // A null dc draws nothing.
    if (dc)
        DrawSlot(*dc, CurvePlot{left, top, right, bottom, first, last}, slot,
                 BlockCurveSource<CDigitalChannelData>{*this, slot}, drawInvisible, ownPenStyle, monochrome,
                 centred);
}

void CDigitalChannelData::DrawAllChannels(CDC* dc, int left, int top, int right, int bottom, double first,
                                          double last, BOOL drawInvisible, BOOL ownPenStyle, BOOL monochrome,
                                          BOOL centred) const {
    if (!dc)
        return;
    const CurvePlot plot{left, top, right, bottom, first, last};
    // Channels past kSlots are never drawn, however many the records hold.
    const int slots = std::min(m_records.digitalCount, kSlots);
    // An undrawable plot gets Samples, which takes the per-channel path below, where each DrawSlot
    // returns at once.
    const CurveForm form =
        plot.IsDrawable() ? ChooseCurveForm(plot.Width(), first, last) : CurveForm::Samples;
    // Only these two forms read whole records, so only they gain from folding all channels in a
    // single pass.
    if (form != CurveForm::SampleMinMax && form != CurveForm::Level100) {
        for (int slot = 0; slot < slots; ++slot)
            DrawChannel(dc, left, top, right, bottom, slot, first, last, drawInvisible, ownPenStyle,
                        monochrome, centred);
        return;
    }
    // The columns of the forms that read records (samples or .ext records) folded for all channels in one
    // pass over the records, instead of one pass per channel.
    const auto foldPairs = [slots](BitPair* pairs, const std::uint8_t* bytes, bool startsColumn) {
        for (int slot = 0; slot < slots; ++slot) {
            const BitPair pair{bytes[2 * slot], bytes[2 * slot + 1]};
            if (startsColumn)
                pairs[slot] = pair;
            else
                FoldPair(pairs[slot], pair);
        }
    };
    const auto foldBits = [slots](BitPair* pairs, const std::uint8_t* bytes, bool startsColumn) {
        for (int slot = 0; slot < slots; ++slot) {
            // The bits are packed eight per byte: slot 10 is bit 2 of byte 1.
            const auto bit = static_cast<std::uint8_t>((bytes[slot / 8] >> (slot % 8)) & 1);
            if (startsColumn)
                pairs[slot] = {bit, bit};
            else
                FoldPair(pairs[slot], BitPair{bit, bit});
        }
    };
    // Level100 folds the level store's records, SamplesPerItem of them per item; SampleMinMax
    // folds raw records, one per item.
    const std::vector<BitPair> columnPairs =
        form == CurveForm::Level100
            ? FoldColumnsOfAllSlots<BitPair>(
                  plot, SamplesPerItem(form), GetCurveItemCount(0, form), slots,
                  [&](std::int64_t from, std::int64_t end, auto take) {
                      m_levels.ReadRecords(from, end, take);
                  },
                  foldPairs)
            : FoldColumnsOfAllSlots<BitPair>(
                  plot, 1, m_records.count, slots,
                  [&](std::int64_t from, std::int64_t end, auto take) {
                      // The digital bytes follow 4 bytes per analog channel in each record, and
                      // (slots + 7) / 8 of them are read: 10 slots read 2 bytes. The sample index
                      // is not needed, since records arrive in order.
                      m_window.ReadRun(m_records, from, end, 4 * std::int64_t{m_records.analogCount},
                                       static_cast<std::uint32_t>((slots + 7) / 8),
                                       [&](std::int64_t, const std::uint8_t* bytes) { take(bytes); });
                  },
                  foldBits);
    // Each slot draws from the shared columns, picking out its own pair by slot number.
    for (int slot = 0; slot < slots; ++slot)
        DrawSlot(*dc, plot, slot,
                 FoldedColumnSource<CDigitalChannelData, BitPair>{*this, slot, columnPairs, slots},
                 drawInvisible, ownPenStyle, monochrome, centred);
}

BOOL CDigitalChannelData::HitTest(int x, int y, int left, int top, int right, int bottom, int slot,
                                  double first, double last, BOOL testInvisible, BOOL centred) const {
    const CurvePlot plot{left, top, right, bottom, first, last};
    // The same filter as DrawSlot: nothing there to draw can never be hit.
    if (!SlotTable<int, kSlots>::InRange(slot) || (!testInvisible && !GetVisible(slot)) || !plot.IsDrawable())
        return FALSE;
    // Rows are computed with top 0, so they are offsets within the plot rather than the window
    // rows DrawSlot uses.
    return HitCurve(x, y, plot, kHitTolerance, BlockCurveSource<CDigitalChannelData>{*this, slot},
                    RowsOf(slot, 0, plot.Height(), centred));
}
