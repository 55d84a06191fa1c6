#pragma once

// The colour each curve, and each mark of a channel's or a label's colour beside the curves (a label's line
// and value boxes, a legend's colour square), is drawn in. On the screen every curve has its own colour, and
// black ink draws them all black. On paper (the printed page and the exported picture) a curve of the
// paper's own colour, as the first channel's default white is on white paper, would vanish: it is drawn in
// the frame colour instead, as black ink draws every curve.

#include "platform/core/Types.h"

class CurveInk {
public:
    // Each curve in its own colour, or every one black when monochrome: the flag the screen's callers pass.
    constexpr CurveInk(BOOL monochrome) : m_monochrome(monochrome != 0) {}

    // The print colours: every curve black with black ink, else each in its own colour unless that is the
    // paper's, which gives way to the frame colour.
    static constexpr CurveInk OnPaper(COLORREF paper, COLORREF frame, BOOL blackInk) {
        CurveInk ink(blackInk);
        ink.m_onPaper = true;
        ink.m_paper = paper;
        ink.m_frame = frame;
        return ink;
    }

    constexpr COLORREF ColorOf(COLORREF own) const {
        if (m_monochrome)
            return RGB(0, 0, 0);
        return m_onPaper && own == m_paper ? m_frame : own;
    }

private:
    bool m_monochrome;
    bool m_onPaper = false;
    COLORREF m_paper = 0;
    COLORREF m_frame = 0;
};
