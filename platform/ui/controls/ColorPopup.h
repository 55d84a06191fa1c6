#pragma once

// The colour popup of the colour buttons: a grid of forty named colours (eight columns by five rows, light
// to dark down each hue) that opens just below a button, above it when the screen has no room below, and
// always on the screen. The mouse or the keyboard (arrows, Enter, Escape) picks a colour; each colour's name
// shows as its tool tip. It tells the window it was opened for (its Qt parent) while the highlighted colour
// changes, then exactly once whether a colour was chosen or the choice was cancelled (Escape, a click
// outside, the application losing the focus: Qt closes its popups then), closes and deletes itself; nobody
// keeps a pointer to it.

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

#include <QWidget>

#include <span>

class CWnd;

// What the popup sends to its window: wParam is the highlighted colour, the chosen colour, or (on cancel)
// the initial colour; lParam is 0.
inline constexpr UINT WM_COLOR_POPUP_HIGHLIGHT = WM_USER + 1001;
inline constexpr UINT WM_COLOR_POPUP_CHOSEN = WM_USER + 1004;
inline constexpr UINT WM_COLOR_POPUP_CANCELLED = WM_USER + 1005;

struct NamedColor {
    COLORREF color;
    const char* name; // UTF-8
};

// The forty colours in grid order, row by row.
std::span<const NamedColor> ColorPopupColors();

// The top-left corner of a popup of that size for a button whose screen rectangle is anchor: at the
// button's lower-left corner, above the button when it would run past the screen's bottom, and moved onto
// the screen.
CPoint PlaceColorPopup(const CRect& anchor, CSize size, const CRect& screen);

class CColorPopup : public QWidget {
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 5;

    // Opens at once below anchor (the button's screen rectangle) for window, whose widget becomes its
    // parent. The initial colour starts highlighted when it is one of the grid's.
    CColorPopup(const CRect& anchor, COLORREF initial, CWnd& window);

    // The highlighted cell, -1 for none.
    int Highlighted() const { return m_highlighted; }
    // The cell's rectangle in the popup, and the cell at a point of it (-1 for none).
    QRect CellRect(int index) const;
    int CellAt(QPoint point) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Highlight(int index);
    void Choose(int index);
    void Tell(UINT message, COLORREF color);

    COLORREF m_initial;
    int m_highlighted = -1;
    // Whether the final message was sent.
    bool m_finished = false;
};
