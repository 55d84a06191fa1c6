// Drawing and hit testing of analog curves.

#include "session/AnalogChannelData.h"
#include "session/BlockCurveSource.h"
#include "session/CurveRenderer.h"

namespace {

constexpr int kHitTolerance = 12;

} // namespace

std::int64_t CAnalogChannelData::GetCurveItemCount(int slot, CurveForm form) const {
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

CodePair CAnalogChannelData::GetCurveItemMinMax(int slot, CurveForm form, std::int64_t start,
                                                std::int64_t count) const {
    switch (form) {
    case CurveForm::Samples:
    case CurveForm::SampleMinMax:
        return GetCodeMinMax(slot, start, count);
    case CurveForm::Level100:
        return GetLevel100MinMax(slot, start, count);
    case CurveForm::Level1000:
        return GetLevel1000MinMax(slot, start, count);
    case CurveForm::Level10000:
        return GetLevel10000MinMax(slot, start, count);
    }
    return {};
}

auto CAnalogChannelData::RowsOf(int slot, double top, double height, BOOL physicalUnits, BOOL centred) const {
    const VerticalMapping mapping =
        AnalogMapping(top, height, GetKY(slot), GetKSeek(slot), GetNominal(slot), physicalUnits, centred);
    return [this, slot, mapping, physicalUnits](std::int32_t code) {
        return PixelOf(mapping.Row(physicalUnits ? CodeToValue(code, slot) : CodeToPercent(code, slot)));
    };
}

void CAnalogChannelData::DrawChannel(CDC* dc, int left, int top, int right, int bottom, int slot,
                                     double first, double last, BOOL drawInvisible, BOOL ownPenStyle,
                                     BOOL monochrome, BOOL physicalUnits, BOOL centred) const {
    const CurvePlot plot{left, top, right, bottom, first, last};
    if (!dc || !SlotTable<int, kSlots>::InRange(slot) || (!drawInvisible && !GetVisible(slot)) ||
        !plot.IsDrawable())
        return;
    const CurvePen pen(*dc, GetLineWidth(slot), GetLineType(slot), GetColor(slot), ownPenStyle, monochrome);
    DrawCurve(*dc, plot, BlockCurveSource<CAnalogChannelData>{*this, slot},
              RowsOf(slot, top, plot.Height(), physicalUnits, centred));
}

void CAnalogChannelData::DrawAllChannels(CDC* dc, int left, int top, int right, int bottom, double first,
                                         double last, BOOL drawInvisible, BOOL ownPenStyle, BOOL monochrome,
                                         BOOL physicalUnits, BOOL centred) const {
    for (int slot = 0; slot < m_records.analogCount && slot < kSlots; ++slot)
        DrawChannel(dc, left, top, right, bottom, slot, first, last, drawInvisible, ownPenStyle, monochrome,
                    physicalUnits, centred);
}

BOOL CAnalogChannelData::HitTest(int x, int y, int left, int top, int right, int bottom, int slot,
                                 double first, double last, BOOL testInvisible, BOOL physicalUnits,
                                 BOOL centred) const {
    const CurvePlot plot{left, top, right, bottom, first, last};
    if (!SlotTable<int, kSlots>::InRange(slot) || (!testInvisible && !GetVisible(slot)) || !plot.IsDrawable())
        return FALSE;
    return HitCurve(x, y, plot, kHitTolerance, BlockCurveSource<CAnalogChannelData>{*this, slot},
                    RowsOf(slot, 0, plot.Height(), physicalUnits, centred));
}
