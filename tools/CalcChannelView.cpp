/*
 * Paints a calculated channel's preview: over the document's visible range it draws each channel
 * the slot computes from, then the slot's own curve. SetChannel points the window at a slot and
 * repaints at once. SetCurvePending only hides or shows the calculated curve, and the window waits
 * for its owner to repaint. Painting goes through m_buffer into OnDraw.
 */
#include "tools/CalcChannelView.h"

#include "platform/core/SystemColors.h"
#include "session/calc/CalcChannelRecord.h"
#include "session/document/TavikDoc.h"
#include "session/samples/GraphRulers.h"
#include "session/settings/ProgramGlobals.h"

CCalcChannelView::CCalcChannelView() : CWnd(this, /*attached=*/false) {
    // OnDraw fills the whole client area itself, which this attribute relies on.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CCalcChannelView::~CCalcChannelView() = default;

void CCalcChannelView::SetChannel(int index, CTavikDoc* document) {
    m_channelIndex = index;
    m_document = document;
    Invalidate();
    UpdateWindow();
}

void CCalcChannelView::SetCurvePending(bool pending) {
    // Only records the flag; the caller repaints when the change should be seen.
    m_curvePending = pending;
}

// An Add2 slot with source 0 and second operand 3 gives {0, 3}. The power types give their voltage
// channel, then their current channel, and leave the source out. Any type not listed gives the
// source alone.
std::vector<int> CCalcChannelView::SourceChannels(const CTavikDoc& document, int index) {
    const int source = document.GetCalcChannelSource(index);
    switch (document.GetCalcChannelType(index)) {
    case kCalcAdd2:
        return {source, document.GetCalcChannelAdd2Operand2(index)};
    case kCalcMul2:
        return {source, document.GetCalcChannelMul2Operand2(index)};
    case kCalcGMean:
        return {source, document.GetCalcChannelGMeanOperand2(index)};
    case kCalcAdd3:
        return {source, document.GetCalcChannelAdd3Operand2(index),
                document.GetCalcChannelAdd3Operand3(index)};
    case kCalcMul3:
        return {source, document.GetCalcChannelMul3Operand2(index),
                document.GetCalcChannelMul3Operand3(index)};
    case kCalcActivePower:
        return {document.GetCalcChannelAPowerVoltageChannel(index),
                document.GetCalcChannelAPowerCurrentChannel(index)};
    case kCalcReactivePower:
        return {document.GetCalcChannelRPowerVoltageChannel(index),
                document.GetCalcChannelRPowerCurrentChannel(index)};
    default:
        return {source};
    }
}

void CCalcChannelView::paintEvent(QPaintEvent*) {
    m_buffer.Paint(*this, [this](CDC* dc) { OnDraw(dc); });
}

// Drawn even when hidden in the main graph, in colour, with the line styles and units the user chose for
// the views, each curve centred in the whole window.
void CCalcChannelView::OnDraw(CDC* dc) const {
    if (!dc)
        return;
    CRect client;
    GetClientRect(&client);
    FillRectWithColor(dc, client, g_crViewColor);
    // With no document or a slot outside 0 .. 99, as after the sheet ends, only the background and
    // the frame are drawn.
    if (m_document && m_channelIndex >= 0 && m_channelIndex < kCalcChannelSlots) {
        const double first = m_document->GetViewStart();
        const double last = m_document->GetViewEnd();
        for (const int channel : SourceChannels(*m_document, m_channelIndex))
            m_document->DrawChannel(dc, client.left, client.top, client.right, client.bottom, channel, first,
                                    last, TRUE, g_bUseGraphStyle, FALSE, g_bRealVRule, TRUE);
        // While a build is pending, the operands are drawn without the calculated curve, whose
        // cache the sheet has freed.
        if (!m_curvePending)
            m_document->DrawCalcChannel(m_channelIndex, dc, client.left, client.top, client.right,
                                        client.bottom, first, last, TRUE, g_bUseGraphStyle, FALSE,
                                        g_bRealVRule, TRUE);
    }
    // Two 3D frames, the inner one a pixel inside the outer, are drawn over the curves at the
    // window's edge.
    dc->Draw3dRect(client, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE));
    client.DeflateRect(1, 1);
    dc->Draw3dRect(client, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}
