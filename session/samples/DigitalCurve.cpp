// Drawing and hit testing of digital traces.

#include "session/samples/BlockCurveData.h"
#include "session/samples/CurveRenderer.h"
#include "session/samples/DigitalChannelData.h"

namespace {

// Pixel tolerance passed to HitCurve, so a click within 4 pixels of a trace counts as a hit.
constexpr int kHitTolerance = 4;

} // namespace

// Bundles the records, the sliding window and the summary levels into one curve source for drawing
// and hit testing.
BlockCurveData<BitPair, CDigitalChannelData::kSlots> CDigitalChannelData::CurveData() const {
    return {m_records, m_window, m_levels};
}

// Returns a callable that maps a bit to an optional pixel row, using the slot's KY, KSeek, gain
// and centring.
auto CDigitalChannelData::RowsOf(int slot, double top, double height, BOOL centred) const {
    const VerticalMapping mapping =
        DigitalMapping(top, height, GetKY(slot), GetKSeek(slot), GetGain(slot), centred);
    // A trace only ever reaches the rows of 0 and 1: they are computed once per trace, not once per vertex.
    const std::optional<int> low = PixelOf(mapping.Row(0));
    const std::optional<int> high = PixelOf(mapping.Row(1));
    return [mapping, low, high](std::int32_t bit) {
        // A value other than 0 or 1 is still mapped, just without the cached rows.
        return bit == 0 ? low : (bit == 1 ? high : PixelOf(mapping.Row(bit)));
    };
}

template <typename Source>
void CDigitalChannelData::DrawSlot(CDC& dc, const CurvePlot& plot, int slot, const Source& source,
                                   BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL centred) const {
    // Draws nothing for a slot outside the table, a hidden slot unless drawInvisible is set, or a
    // plot that cannot be drawn.
    if (!SlotTable<int, kSlots>::InRange(slot) || (!drawInvisible && !GetVisible(slot)) || !plot.IsDrawable())
        return;
    // The pen object is built from the slot's width, type and colour, and stays alive until
    // DrawCurve has returned.
    const CurvePen pen(dc, GetLineWidth(slot), GetLineType(slot), GetColor(slot), ownPenStyle, ink);
    DrawCurve(dc, plot, source, RowsOf(slot, plot.top, plot.Height(), centred));
}

void CDigitalChannelData::DrawChannel(CDC* dc, int left, int top, int right, int bottom, int slot,
                                      double first, double last, BOOL drawInvisible, BOOL ownPenStyle,
                                      CurveInk ink, BOOL centred) const {
    // A null device context draws nothing.
    if (dc)
        DrawSlot(*dc, CurvePlot{left, top, right, bottom, first, last}, slot,
                 BlockCurveSource{CurveData(), slot}, drawInvisible, ownPenStyle, ink, centred);
}

void CDigitalChannelData::DrawAllChannels(CDC* dc, int left, int top, int right, int bottom, double first,
                                          double last, BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink,
                                          BOOL centred) const {
    if (!dc)
        return;
    const CurvePlot plot{left, top, right, bottom, first, last};
    // DrawAllSlots hands each slot and its source to DrawSlot, which still applies the range and
    // visibility checks.
    CurveData().DrawAllSlots(plot, [&](int slot, const auto& source) {
        DrawSlot(*dc, plot, slot, source, drawInvisible, ownPenStyle, ink, centred);
    });
}

BOOL CDigitalChannelData::HitTest(int x, int y, int left, int top, int right, int bottom, int slot,
                                  double first, double last, BOOL testInvisible, BOOL centred) const {
    const CurvePlot plot{left, top, right, bottom, first, last};
    if (!SlotTable<int, kSlots>::InRange(slot) || (!testInvisible && !GetVisible(slot)) || !plot.IsDrawable())
        return FALSE;
    // The rows are mapped from a top of 0 rather than plot.top, unlike in drawing.
    return HitCurve(x, y, plot, kHitTolerance, BlockCurveSource{CurveData(), slot},
                    RowsOf(slot, 0, plot.Height(), centred));
}
