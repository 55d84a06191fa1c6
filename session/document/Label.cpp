/*
 * Holds a label's data side. The per-channel accessors check the channel number, and Assign and
 * CopyTo move the editable fields to and from a LabelRecord. The hit tests check the rectangles
 * the drawing last stored, and the two drag methods turn mouse travel into a new position or
 * value-box height.
 */
#include "session/document/Label.h"

#include "session/samples/SessionData.h"

#include <algorithm>

void CLabel::SetChannel(int channel, int flag) {
    if (IsChannel(channel))
        m_channel[channel] = flag;
}

int CLabel::GetChannel(int channel) const {
    return IsChannel(channel) ? m_channel[channel] : 0;
}

void CLabel::SetValueY(int channel, double y) {
    if (IsChannel(channel))
        m_valueY[channel] = y;
}

double CLabel::GetValueY(int channel) const {
    return IsChannel(channel) ? m_valueY[channel] : 0;
}

void CLabel::SetValueRect(int channel, const CRect& rect) {
    if (IsChannel(channel))
        m_valueRect[channel] = rect;
}

CRect CLabel::GetValueRect(int channel) const {
    return IsChannel(channel) ? m_valueRect[channel] : CRect{};
}

BOOL CLabel::Assign(const LabelRecord* record) {
    if (!record)
        return FALSE;
    m_name = record->Name;
    m_position = record->Position;
    m_color = record->Color;
    m_channel = record->Channel;
    m_valueY = record->ValueY;
    return TRUE;
}

BOOL CLabel::CopyTo(LabelRecord* record) const {
    if (!record)
        return FALSE;
    record->Name = m_name;
    record->Position = m_position;
    record->Color = m_color;
    record->Channel = m_channel;
    record->ValueY = m_valueY;
    return TRUE;
}

BOOL CLabel::HitTestFlag(CPoint point) const {
    return m_flagRect.PtInRect(point) ? TRUE : FALSE;
}

BOOL CLabel::HitTestValue(int channel, CPoint point) const {
    return GetValueRect(channel).PtInRect(point) ? TRUE : FALSE;
}

void CLabel::Drag(int left, int /*top*/, int right, int /*bottom*/, CPoint press, CPoint current) {
    if (!m_session || right - left <= 0 || press.x == current.x)
        return;
    const double span = m_session->GetViewEnd() - m_session->GetViewStart();
    // An empty session gives 0 rather than -1, so the bounds passed to clamp stay ordered.
    const double lastSample = static_cast<double>(std::max<std::int64_t>(m_session->GetSampleCount() - 1, 0));
    // Travel scales by visible samples per pixel: 200 pixels of travel on a 1000-pixel plot
    // showing 5000 samples moves the label 1000 samples. The result is then held within 0 .. last
    // sample.
    m_position = std::clamp(m_position + span * (current.x - press.x) / (right - left), 0.0, lastSample);
}

void CLabel::DragValue(int channel, CPoint press, CPoint current) {
    if (IsChannel(channel) && press.y != current.y)
        m_valueY[channel] += current.y - press.y;
}
