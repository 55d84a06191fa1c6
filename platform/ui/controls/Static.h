#pragma once

// A static control: a text (SS_LEFT, SS_CENTER, SS_RIGHT), an etched line (SS_ETCHEDHORZ) or an etched or
// black frame (SS_ETCHEDFRAME, SS_BLACKFRAME). Only with SS_NOTIFY does it take the mouse: a left click then
// tells its window STN_CLICKED; without it, clicks go through to the window beneath, as on the desktop.
// An icon static (SS_ICON) shows the program's icon whose resource id its text gives in decimal (a
// template's "128"), or the icon SetIcon gives it, at the icon's own size in its top-left corner.
//
// A subclass that paints itself overrides paintEvent. One that wants to know when the mouse rests on the
// control and when it leaves asks TrackMouseEvent on a mouse move: WM_MOUSEHOVER then arrives through
// WindowProc at once, WM_MOUSELEAVE when the mouse leaves.

#include "platform/core/IconImage.h"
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

    // Shows icon (null shows none); answers the icon shown before.
    HICON SetIcon(HICON icon);
    HICON GetIcon() const { return m_icon; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool IsIcon() const { return (GetStyle() & SS_TYPEMASK) == SS_ICON; }

    HICON m_icon = nullptr;
    // An icon static's text: the resource id it was given.
    std::string m_iconName;
};
