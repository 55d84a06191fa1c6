// Drawing and hit testing of analog curves.

#include "session/samples/AnalogChannelData.h"
#include "session/samples/BlockCurveData.h"
#include "session/samples/CurveRenderer.h"

namespace {

constexpr int kHitTolerance = 12;

} // namespace

// The view holds references to this object's records, window and levels, so it must not outlive
// this object.
BlockCurveData<CodePair, CAnalogChannelData::kSlots> CAnalogChannelData::CurveData() const {
    return {m_records, m_window, m_levels};
}

auto CAnalogChannelData::RowsOf(int slot, double top, double height, BOOL physicalUnits, BOOL centred) const {
    const VerticalMapping mapping =
        AnalogMapping(top, height, GetKY(slot), GetKSeek(slot), GetNominal(slot), physicalUnits, centred);
    // The slot's calibration is read once per curve, not once per vertex; the arithmetic is that of
    // CodeToValue and CodeToPercent, step for step, so the rows are the same.
    const double gain = GetGain(slot);
    const double offset = GetOffset(slot);
    const double nominal = GetNominal(slot);
    // When percent is shown and the nominal is zero, every code maps to the row of 0, as
    // CodeToPercent answers 0.
    const bool percentIsZero = !physicalUnits && nominal == 0;
    // The lambda captures by value so that it stays valid after RowsOf returns.
    return [=](std::int32_t code) {
        const double value = gain * code + offset;
        return PixelOf(mapping.Row(percentIsZero ? 0 : (physicalUnits ? value : value * 100 / nominal)));
    };
}

template <typename Source>
void CAnalogChannelData::DrawSlot(CDC& dc, const CurvePlot& plot, int slot, const Source& source,
                                  BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits,
                                  BOOL centred) const {
    // An out-of-range slot, a hidden slot unless drawInvisible is set, or a plot that cannot be
    // drawn returns before a pen is made.
    if (!SlotTable<int, kSlots>::InRange(slot) || (!drawInvisible && !GetVisible(slot)) || !plot.IsDrawable())
        return;
    const CurvePen pen(dc, GetLineWidth(slot), GetLineType(slot), GetColor(slot), ownPenStyle, ink);
    // Rows are offset by the plot's top, which places the vertices in device coordinates.
    DrawCurve(dc, plot, source, RowsOf(slot, plot.top, plot.Height(), physicalUnits, centred));
}

void CAnalogChannelData::DrawChannel(CDC* dc, int left, int top, int right, int bottom, int slot,
                                     double first, double last, BOOL drawInvisible, BOOL ownPenStyle,
                                     CurveInk ink, BOOL physicalUnits, BOOL centred) const {
    // A null device context draws nothing.
    if (dc)
        DrawSlot(*dc, CurvePlot{left, top, right, bottom, first, last}, slot,
                 BlockCurveSource{CurveData(), slot}, drawInvisible, ownPenStyle, ink, physicalUnits,
                 centred);
}

void CAnalogChannelData::DrawAllChannels(CDC* dc, int left, int top, int right, int bottom, double first,
                                         double last, BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink,
                                         BOOL physicalUnits, BOOL centred) const {
    if (!dc)
        return;
    const CurvePlot plot{left, top, right, bottom, first, last};
    // DrawAllSlots hands DrawSlot either a per-slot curve source or pre-folded columns, which is
    // why DrawSlot is a template.
    CurveData().DrawAllSlots(plot, [&](int slot, const auto& source) {
        DrawSlot(*dc, plot, slot, source, drawInvisible, ownPenStyle, ink, physicalUnits, centred);
    });
}

BOOL CAnalogChannelData::HitTest(int x, int y, int left, int top, int right, int bottom, int slot,
                                 double first, double last, BOOL testInvisible, BOOL physicalUnits,
                                 BOOL centred) const {
    const CurvePlot plot{left, top, right, bottom, first, last};
    if (!SlotTable<int, kSlots>::InRange(slot) || (!testInvisible && !GetVisible(slot)) || !plot.IsDrawable())
        return FALSE;
    // Rows are computed with top 0 here, because x and y are measured from the plot's top-left
    // corner rather than in device coordinates.
    return HitCurve(x, y, plot, kHitTolerance, BlockCurveSource{CurveData(), slot},
                    RowsOf(slot, 0, plot.Height(), physicalUnits, centred));
}
