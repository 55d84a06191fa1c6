/*
 * Drives a Qt progress bar from a stored range and position. SetRange32 and SetPos clamp the
 * position into the range and then call ShowPosition, the only method that pushes values to the
 * bar.
 */
#include "platform/ui/controls/ProgressCtrl.h"

#include "platform/core/WindowStyles.h"

#include <algorithm>

CProgressCtrl::CProgressCtrl() : CWnd(this, /*attached=*/false) {
    setTextVisible(false);
    setFocusPolicy(Qt::NoFocus);
    ShowPosition();
}

BOOL CProgressCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return parent && parent->HasWindow() &&
           CreateControl(*parent->Widget(), static_cast<int>(id), style, rect);
}

void CProgressCtrl::SetStyle(DWORD style) {
    CWnd::SetStyle(style);
    setEnabled((style & WS_DISABLED) == 0);
    if (parentWidget())
        setVisible((style & WS_VISIBLE) != 0);
}

void CProgressCtrl::SetRange32(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    // The upper bound is max(lower, upper), so an inverted range still meets std::clamp's
    // precondition: with 50 to 10 the position is pinned at 50.
    m_position = std::clamp(m_position, lower, std::max(lower, upper));
    ShowPosition();
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    lower = m_lower;
    upper = m_upper;
}

int CProgressCtrl::SetPos(int position) {
    const int previous = m_position;
    m_position = std::clamp(position, m_lower, std::max(m_lower, m_upper));
    ShowPosition();
    return previous;
}

void CProgressCtrl::ShowPosition() {
    // Qt shows a busy bar for an empty range; here it stays empty.
    if (m_upper <= m_lower) {
        // A range of 0 to 1 at value 0 keeps the minimum below the maximum, so Qt draws an empty
        // bar rather than a busy one.
        setRange(0, 1);
        setValue(0);
        return;
    }
    setRange(m_lower, m_upper);
    setValue(m_position);
}

bool CProgressCtrl::event(QEvent* event) {
    // PreTranslateMessage looks first, and a true answer consumes the event.
    if (PreTranslateMessage(event))
        return true;
    return QProgressBar::event(event);
}
