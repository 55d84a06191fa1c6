// The view operations of a session: moving and zooming the visible range, and placing the curves
// vertically. Every range change goes through SetViewRange, so its clamps and its minimum width apply.

#include "session/samples/SessionData.h"

#include <algorithm>

void CSessionData::GoHome() {
    SetViewRange(0, m_viewEnd - m_viewStart);
}

void CSessionData::PageLeft() {
    const double width = m_viewEnd - m_viewStart;
    // Clamping the start at 0 keeps the width. For example, a view of 100..300 (width 200) gives
    // max(-100, 0) = 0, so the new view is 0..200.
    const double start = std::max(m_viewStart - width, 0.0);
    SetViewRange(start, start + width);
}

void CSessionData::PageRight() {
    const double width = m_viewEnd - m_viewStart;
    const auto lastSample = static_cast<double>(GetSampleCount() - 1);
    // When the next page would pass the last sample, the view is aligned to end on it instead.
    // With 1000 samples (last 999) and a view of 600..800, 800 + 200 > 999, so the view becomes
    // 799..999.
    if (lastSample < m_viewEnd + width)
        SetViewRange(lastSample - width, lastSample);
    else
        SetViewRange(m_viewEnd, m_viewEnd + width);
}

void CSessionData::GoEnd() {
    const auto lastSample = static_cast<double>(GetSampleCount() - 1);
    // The end goes to the last sample with the current width kept.
    SetViewRange(lastSample - (m_viewEnd - m_viewStart), lastSample);
}

void CSessionData::ZoomOut() {
    // The view counts width + 1 samples, and half of that is added on each side, so the count
    // roughly doubles. For example, 100..199 (100 samples) becomes 50..249.
    const double half = (m_viewEnd - m_viewStart + 1) * 0.5;
    SetViewRange(m_viewStart - half, m_viewEnd + half);
}

void CSessionData::ZoomToPixels(int left, int right, int x1, int x2) {
    const double width = static_cast<double>(right) - left;
    if (width <= 0 || x1 == x2)
        return;
    // Pixel offsets are scaled to sample offsets by samples per pixel, in either drag direction.
    // For a view of 0..999 on a 500-pixel plot, x 100..200 gives 200..400.
    const double samples = m_viewEnd - m_viewStart + 1;
    SetViewRange(m_viewStart + samples * std::min(x1, x2) / width,
                 m_viewStart + samples * std::max(x1, x2) / width);
}

void CSessionData::PanByPixels(int left, int right, int x1, int x2) {
    const double width = static_cast<double>(right) - left;
    if (width <= 0 || x1 == x2)
        return;
    const double span = m_viewEnd - m_viewStart;
    const auto lastSample = static_cast<double>(GetSampleCount() - 1);
    // Dragging rightwards moves the view to earlier samples, by the same fraction of the span as
    // the drag is of the plot width; a start below 0 pins the view to 0 with the span kept.
    if (x1 < x2) {
        const double start = m_viewStart - span * (static_cast<double>(x2) - x1) / width;
        if (start < 0)
            SetViewRange(0, span);
        else
            SetViewRange(start, start + span);
    } else {
        const double start = m_viewStart + span * (static_cast<double>(x1) - x2) / width;
        // Dragging leftwards moves to later samples, and the end is pinned to the last sample.
        if (start + span > lastSample)
            SetViewRange(lastSample - span, lastSample);
        else
            SetViewRange(start, start + span);
    }
}

void CSessionData::ScrollByWheel(int delta) {
    const double span = m_viewEnd - m_viewStart;
    const auto count = static_cast<double>(GetSampleCount());
    // Each 120 units of delta move the view by a tenth of its span, later for positive delta. The
    // start is then clamped so the end stays at most one sample before the count.
    double start = m_viewStart + (delta / 120.0) * (span / 10);
    if (start < 0)
        start = 0;
    if (start >= count - span - 1)
        start = count - span - 1;
    SetViewRange(start, start + span);
}

void CSessionData::ZoomByWheel(int delta) {
    // One notch of 120 changes the span by a tenth, half on each side. For example, a span of 1000
    // with delta 120 gives half = 50; negative delta narrows the view.
    const double half = (m_viewEnd - m_viewStart) * (delta / 1200.0) * 0.5;
    const auto lastSample = static_cast<double>(GetSampleCount() - 1);
    const double first = std::max(m_viewStart - half, 0.0);
    const double last = lastSample <= m_viewEnd + half ? lastSample : m_viewEnd + half;
    SetViewRange(first, last);
}

template <typename Visit>
void CSessionData::ForEachChannel(Visit visit) {
    // Analog channels are numbered from 0; digital ones follow from kFirstDigitalChannel.
    for (int i = 0; i < GetAnalogChannelCount(); ++i)
        visit(i);
    for (int j = 0; j < GetDigitalChannelCount(); ++j)
        visit(kFirstDigitalChannel + j);
}

void CSessionData::ShiftChannelsByWheel(int delta) {
    // Each 120 units of delta add 0.1 to every channel's KSeek, with no clamp here.
    ForEachChannel([&](int number) { SetChannelKSeek(number, GetChannelKSeek(number) + delta / 1200.0); });
}

void CSessionData::ScaleChannelsByWheel(int delta) {
    ForEachChannel([&](int number) { SetChannelKY(number, GetChannelKY(number) + delta / 1200.0); });
}

void CSessionData::DragChannelKSeek(int number, int top, int bottom, int y1, int y2) {
    // A plot without height gives no fraction to move by; ignoring it keeps every setting finite.
    if (bottom == top)
        return;
    // The drag is taken as a fraction of the plot height. For example, top 0, bottom 400 and a
    // drag of 100 pixels down add 0.25.
    const double moved =
        GetChannelKSeek(number) + (static_cast<double>(y2) - y1) / (static_cast<double>(bottom) - top);
    SetChannelKSeek(number, std::clamp(moved, -100.0, 100.0));
}

void CSessionData::DragAllChannelsKSeek(int top, int bottom, int y1, int y2) {
    // Each channel moves by the same fraction, and each is clamped on its own.
    ForEachChannel([&](int number) { DragChannelKSeek(number, top, bottom, y1, y2); });
}
