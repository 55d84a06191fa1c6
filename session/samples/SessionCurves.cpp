// The curves of a session: each channel number goes to its block.

#include "session/samples/SessionData.h"

// Looks up which block holds the channel through SlotOf and draws it in that block's own slot. A
// number that maps to no slot draws nothing. The digital block is not passed physicalUnits, so
// that flag only affects analog curves.
void CSessionData::DrawChannel(CDC* dc, int left, int top, int right, int bottom, int number, double first,
                               double last, BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink,
                               BOOL physicalUnits, BOOL centred) const {
    if (!dc || !IsOpen())
        return;
    const ChannelSlot channel = SlotOf(number);
    if (channel.kind == ChannelSlot::Analog)
        m_analog->DrawChannel(dc, left, top, right, bottom, channel.slot, first, last, drawInvisible,
                              ownPenStyle, ink, physicalUnits, centred);
    else if (channel.kind == ChannelSlot::Digital)
        m_digital->DrawChannel(dc, left, top, right, bottom, channel.slot, first, last, drawInvisible,
                               ownPenStyle, ink, centred);
}

// Draws every channel of both blocks over the sample range first .. last. A null context or a
// closed session returns before either block is touched.
void CSessionData::DrawRange(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                             BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits,
                             BOOL centred) const {
    if (!dc || !IsOpen())
        return;
    // Digital traces are drawn last, so they lie over the analog curves.
    m_analog->DrawAllChannels(dc, left, top, right, bottom, first, last, drawInvisible, ownPenStyle, ink,
                              physicalUnits, centred);
    // Drawn after the analog call so the digital traces end up on top.
    m_digital->DrawAllChannels(dc, left, top, right, bottom, first, last, drawInvisible, ownPenStyle, ink,
                               centred);
}

// Uses the visible range that SetViewRange keeps in sample indices. After opening, that range
// covers the whole recording.
void CSessionData::DrawAllChannels(CDC* dc, int left, int top, int right, int bottom, BOOL drawInvisible,
                                   BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits, BOOL centred) const {
    DrawRange(dc, left, top, right, bottom, m_viewStart, m_viewEnd, drawInvisible, ownPenStyle, ink,
              physicalUnits, centred);
}

// Draws from sample 0 to the last sample, GetSampleCount() - 1, whatever the visible range is.
void CSessionData::DrawWholeSession(CDC* dc, int left, int top, int right, int bottom, BOOL drawInvisible,
                                    BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits, BOOL centred) const {
    DrawRange(dc, left, top, right, bottom, 0, static_cast<double>(GetSampleCount() - 1), drawInvisible,
              ownPenStyle, ink, physicalUnits, centred);
}

// Takes the same route as DrawChannel, but needs no device context. A closed session or a number
// that maps to no slot answers FALSE. As when drawing, the digital block does not get
// physicalUnits.
BOOL CSessionData::HitTestChannel(int x, int y, int left, int top, int right, int bottom, int number,
                                  double first, double last, BOOL testInvisible, BOOL physicalUnits,
                                  BOOL centred) const {
    if (!IsOpen())
        return FALSE;
    const ChannelSlot channel = SlotOf(number);
    if (channel.kind == ChannelSlot::Analog)
        return m_analog->HitTest(x, y, left, top, right, bottom, channel.slot, first, last, testInvisible,
                                 physicalUnits, centred);
    if (channel.kind == ChannelSlot::Digital)
        return m_digital->HitTest(x, y, left, top, right, bottom, channel.slot, first, last, testInvisible,
                                  centred);
    return FALSE;
}
