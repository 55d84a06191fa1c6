// Drawing and hit testing of analog curves.

#include "session/AnalogChannelData.h"
#include "session/BlockCurveSource.h"
#include "session/CurveRenderer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The tolerance passed to HitCurve by every hit test.
constexpr int kHitTolerance = 12;

} // namespace

std::int64_t CAnalogChannelData::GetCurveItemCount(int slot, CurveForm form) const {
    if (IsRawForm(form))
        return HasSamples(slot) ? m_records.count : 0;
    return m_levels.Available(slot, form);
}

CodePair CAnalogChannelData::GetCurveItemMinMax(int slot, CurveForm form, std::int64_t start,
                                                std::int64_t count) const {
    // Raw forms fold the sample codes. The other forms fold the level items over the same item
    // range.
    return IsRawForm(form) ? GetCodeMinMax(slot, start, count) : m_levels.Fold(slot, form, start, count);
}

auto CAnalogChannelData::RowsOf(int slot, double top, double height, BOOL physicalUnits, BOOL centred) const {
    // The returned lambda copies the mapping and the calibration by value, so it stays valid after
    // this call returns and can be passed on to DrawCurve or HitCurve.
    const VerticalMapping mapping =
        AnalogMapping(top, height, GetKY(slot), GetKSeek(slot), GetNominal(slot), physicalUnits, centred);
    // The slot's calibration is read once per curve, not once per vertex; the arithmetic is that of
    // CodeToValue and CodeToPercent, step for step, so the rows are the same.
    const double gain = GetGain(slot);
    const double offset = GetOffset(slot);
    const double nominal = GetNominal(slot);
    // Percent mode with a nominal of 0 maps every code to 0, as CodeToPercent does.
    const bool percentIsZero = !physicalUnits && nominal == 0;
    return [=](std::int32_t code) {
        const double value = gain * code + offset;
        // For example, gain 2, offset 1 and nominal 50 turn code 10 into a value of 21, or 42
        // percent, before mapping to a row.
        return PixelOf(mapping.Row(percentIsZero ? 0 : (physicalUnits ? value : value * 100 / nominal)));
    };
}

template <typename Source>
void CAnalogChannelData::DrawSlot(CDC& dc, const CurvePlot& plot, int slot, const Source& source,
                                  BOOL drawInvisible, BOOL ownPenStyle, BOOL monochrome, BOOL physicalUnits,
                                  BOOL centred) const {
    // Out-of-range, hidden (unless drawInvisible) or undrawable slots return before any pen is
    // made.
    if (!SlotTable<int, kSlots>::InRange(slot) || (!drawInvisible && !GetVisible(slot)) || !plot.IsDrawable())
        return;
    // The pen object lives until the method returns, which spans the whole DrawCurve call.
    const CurvePen pen(dc, GetLineWidth(slot), GetLineType(slot), GetColor(slot), ownPenStyle, monochrome);
    DrawCurve(dc, plot, source, RowsOf(slot, plot.top, plot.Height(), physicalUnits, centred));
}

void CAnalogChannelData::DrawChannel(CDC* dc, int left, int top, int right, int bottom, int slot,
                                     double first, double last, BOOL drawInvisible, BOOL ownPenStyle,
                                     BOOL monochrome, BOOL physicalUnits, BOOL centred) const {
    if (dc)
        DrawSlot(*dc, CurvePlot{left, top, right, bottom, first, last}, slot,
                 BlockCurveSource<CAnalogChannelData>{*this, slot}, drawInvisible, ownPenStyle, monochrome,
                 physicalUnits, centred);
}

void CAnalogChannelData::DrawAllChannels(CDC* dc, int left, int top, int right, int bottom, double first,
                                         double last, BOOL drawInvisible, BOOL ownPenStyle, BOOL monochrome,
                                         BOOL physicalUnits, BOOL centred) const {
    if (!dc)
        return;
    const CurvePlot plot{left, top, right, bottom, first, last};
    // Never more slots than the table holds, even if the records name more channels.
    const int slots = std::min(m_records.analogCount, kSlots);
    // An undrawable plot gets Samples, which takes the per-channel path, where each DrawSlot
    // returns at once.
    const CurveForm form =
        plot.IsDrawable() ? ChooseCurveForm(plot.Width(), first, last) : CurveForm::Samples;
    // Only SampleMinMax and Level100 use the shared pass below. Every other form draws each
    // channel on its own.
    if (form != CurveForm::SampleMinMax && form != CurveForm::Level100) {
        for (int slot = 0; slot < slots; ++slot)
            DrawChannel(dc, left, top, right, bottom, slot, first, last, drawInvisible, ownPenStyle,
                        monochrome, physicalUnits, centred);
        return;
    }
    // The columns of the forms that read records (samples or .ext records) folded for all channels in one
    // pass over the records, instead of one pass per channel.
    const auto foldPairs = [slots](CodePair* pairs, const std::uint8_t* bytes, bool startsColumn) {
        for (int slot = 0; slot < slots; ++slot) {
            CodePair pair;
            std::memcpy(&pair, bytes + sizeof(CodePair) * slot, sizeof pair);
            if (startsColumn)
                pairs[slot] = pair;
            else
                FoldPair(pairs[slot], pair);
        }
    };
    // A sample record holds a 4-byte code per slot at 4 × slot. Each code folds in as a pair whose
    // min and max are both the code.
    const auto foldCodes = [slots](CodePair* pairs, const std::uint8_t* bytes, bool startsColumn) {
        for (int slot = 0; slot < slots; ++slot) {
            const std::int32_t code = LoadInt32(bytes + 4 * slot);
            if (startsColumn)
                pairs[slot] = {code, code};
            else
                FoldPair(pairs[slot], CodePair{code, code});
        }
    };
    // Holds one pair per slot for each column. The same slot count is passed to FoldedColumnSource
    // as the stride when reading them back.
    const std::vector<CodePair> columnPairs =
        form == CurveForm::Level100
            ? FoldColumnsOfAllSlots<CodePair>(
                  plot, SamplesPerItem(form), GetCurveItemCount(0, form), slots,
                  [&](std::int64_t from, std::int64_t end, auto take) {
                      m_levels.ReadRecords(from, end, take);
                  },
                  foldPairs)
            : FoldColumnsOfAllSlots<CodePair>(
                  plot, 1, m_records.count, slots,
                  [&](std::int64_t from, std::int64_t end, auto take) {
                      // Reads only the first 4 × slots bytes of each record, starting at offset 0,
                      // which is enough to hold every slot's code.
                      m_window.ReadRun(m_records, from, end, 0, static_cast<std::uint32_t>(4 * slots),
                                       [&](std::int64_t, const std::uint8_t* bytes) { take(bytes); });
                  },
                  foldCodes);
    // Each slot is drawn from the shared columns and keeps its own pen, visibility and row
    // mapping.
    for (int slot = 0; slot < slots; ++slot)
        DrawSlot(*dc, plot, slot,
                 FoldedColumnSource<CAnalogChannelData, CodePair>{*this, slot, columnPairs, slots},
                 drawInvisible, ownPenStyle, monochrome, physicalUnits, centred);
}

BOOL CAnalogChannelData::HitTest(int x, int y, int left, int top, int right, int bottom, int slot,
                                 double first, double last, BOOL testInvisible, BOOL physicalUnits,
                                 BOOL centred) const {
    const CurvePlot plot{left, top, right, bottom, first, last};
    // The same checks as drawing, so a curve that is not drawn is not hit, unless testInvisible is
    // set.
    if (!SlotTable<int, kSlots>::InRange(slot) || (!testInvisible && !GetVisible(slot)) || !plot.IsDrawable())
        return FALSE;
    // Rows are mapped with top 0 here, whereas drawing uses plot.top. HitCurve receives the plot
    // and the point as given.
    return HitCurve(x, y, plot, kHitTolerance, BlockCurveSource<CAnalogChannelData>{*this, slot},
                    RowsOf(slot, 0, plot.Height(), physicalUnits, centred));
}
