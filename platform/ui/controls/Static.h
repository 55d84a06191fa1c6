#pragma once

// A static control: a text (SS_LEFT, SS_CENTER, SS_RIGHT), an etched line (SS_ETCHEDHORZ) or an etched or
// black frame (SS_ETCHEDFRAME, SS_BLACKFRAME). Only with SS_NOTIFY does it take the mouse: a left click then
// tells its window STN_CLICKED; without it, clicks go through to the window beneath, as on the desktop.
// Icons (SS_ICON) are not drawn yet.
//
// A subclass that paints itself overrides paintEvent. One that wants to know when the mouse rests on the
// control and when it leaves asks TrackMouseEvent on a mouse move: WM_MOUSEHOVER then arrives through
// WindowProc at once, WM_MOUSELEAVE when the mouse leaves.

#include "platform/core/WindowStyles.h"
#include "platform/ui/Wnd.h"

#include <QLabel>

#include <string>
#include <string_view>

class CStatic : public QLabel, public CWnd {
public:
    CStatic();

    BOOL Create(std::string_view text, DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetStyle(DWORD style) override;

    void SetWindowText(std::string_view text) override;
    std::string GetWindowText() const override;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
};
