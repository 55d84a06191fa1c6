#pragma once

// A progress bar: a bar filled in proportion to its position within its range, without a text. The range
// starts as 0 to 100 and the position at 0; a position is kept within the range. An empty range (upper not
// above lower) shows an empty bar, never a busy one. The bar tells its window of nothing.

#include "platform/ui/Wnd.h"

#include <QProgressBar>

class CProgressCtrl : public QProgressBar, public CWnd {
public:
    CProgressCtrl();

    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetStyle(DWORD style) override;

    // The position is brought into the new range.
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    // Answers the previous position.
    int SetPos(int position);
    int GetPos() const { return m_position; }

protected:
    bool event(QEvent* event) override;

private:
    // Shows the range and the position on the bar.
    void ShowPosition();

    int m_lower = 0;
    int m_upper = 100;
    int m_position = 0;
};
