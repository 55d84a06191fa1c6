// Drawing and hit testing of digital traces.

#include "session/BlockCurveSource.h"
#include "session/CurveRenderer.h"
#include "session/DigitalChannelData.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kHitTolerance = 4;

CodePair Widened(BitPair pair) {
    return {pair.Max, pair.Min};
}

} // namespace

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

std::int64_t CDigitalChannelData::GetCurveItemCount(int slot, CurveForm form) const {
    switch (form) {
    case CurveForm::Samples:
    case CurveForm::SampleMinMax:
        return HasSamples(slot) ? m_records.count : 0;
    case CurveForm::Level100:
        return m_levels.Available100(slot);
    case CurveForm::Level1000:
        return m_levels.Available1000(slot);
    case CurveForm::Level10000:
        return m_levels.Available10000(slot);
    }
    return 0;
}

CodePair CDigitalChannelData::GetCurveItemMinMax(int slot, CurveForm form, std::int64_t start,
                                                 std::int64_t count) const {
    switch (form) {
    case CurveForm::Samples:
    case CurveForm::SampleMinMax:
        return Widened(GetBitMinMax(slot, start, count));
    case CurveForm::Level100:
        return Widened(GetLevel100MinMax(slot, start, count));
    case CurveForm::Level1000:
        return Widened(GetLevel1000MinMax(slot, start, count));
    case CurveForm::Level10000:
        return Widened(GetLevel10000MinMax(slot, start, count));
    }
    return {};
}

auto CDigitalChannelData::RowsOf(int slot, double top, double height, BOOL centred) const {
    const VerticalMapping mapping =
        DigitalMapping(top, height, GetKY(slot), GetKSeek(slot), GetGain(slot), centred);
    return [mapping](std::int32_t bit) { return PixelOf(mapping.Row(bit)); };
}

void CDigitalChannelData::DrawChannel(CDC* dc, int left, int top, int right, int bottom, int slot,
                                      double first, double last, BOOL drawInvisible, BOOL ownPenStyle,
                                      BOOL monochrome, BOOL centred) const {
    const CurvePlot plot{left, top, right, bottom, first, last};
    if (!dc || !SlotTable<int, kSlots>::InRange(slot) || (!drawInvisible && !GetVisible(slot)) ||
        !plot.IsDrawable())
        return;
    const CurvePen pen(*dc, GetLineWidth(slot), GetLineType(slot), GetColor(slot), ownPenStyle, monochrome);
    DrawCurve(*dc, plot, BlockCurveSource<CDigitalChannelData>{*this, slot},
              RowsOf(slot, top, plot.Height(), centred));
}

void CDigitalChannelData::DrawAllChannels(CDC* dc, int left, int top, int right, int bottom, double first,
                                          double last, BOOL drawInvisible, BOOL ownPenStyle, BOOL monochrome,
                                          BOOL centred) const {
    for (int slot = 0; slot < m_records.digitalCount && slot < kSlots; ++slot)
        DrawChannel(dc, left, top, right, bottom, slot, first, last, drawInvisible, ownPenStyle, monochrome,
                    centred);
}

BOOL CDigitalChannelData::HitTest(int x, int y, int left, int top, int right, int bottom, int slot,
                                  double first, double last, BOOL testInvisible, BOOL centred) const {
    const CurvePlot plot{left, top, right, bottom, first, last};
    if (!SlotTable<int, kSlots>::InRange(slot) || (!testInvisible && !GetVisible(slot)) || !plot.IsDrawable())
        return FALSE;
    return HitCurve(x, y, plot, kHitTolerance, BlockCurveSource<CDigitalChannelData>{*this, slot},
                    RowsOf(slot, 0, plot.Height(), centred));
}
