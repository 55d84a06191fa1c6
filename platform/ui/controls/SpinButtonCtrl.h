#pragma once

// An up-down control: two arrow halves that step a position and tell the window that holds the control of
// every press (UDN_DELTAPOS with an NMUPDOWN) before the position moves; when that notification answers 0,
// the position moves by the record's delta within the range. The range starts as the desktop's default, 100
// down to 0, in which the up arrow moves the position down (delta -1) and the down arrow up (delta +1).
// Holding an arrow with the mouse steps once at once, again after 400 ms and then every 100 ms.
//
// The buddy is the window the control serves. Styles: UDS_AUTOBUDDY (Create takes the window made just
// before the control in its parent as the buddy; a dialog builder calls SetBuddy for template items),
// UDS_ALIGNRIGHT (setting the buddy places the control at the buddy's right edge, the buddy made narrower by
// the control's width), UDS_ARROWKEYS (the Up and Down keys in the buddy press the arrows). The control never
// writes the buddy's text.
//
// The buddy is followed by its id too: when the window set as the buddy is gone (a dialog replaced a
// template placeholder by its member control), GetBuddy answers the window with that id in the control's
// parent, and the arrow keys follow it once the control is shown or GetBuddy finds it.
//
// A subclass that wants to know when the mouse rests on the control and when it leaves asks TrackMouseEvent
// on a mouse move: WM_MOUSEHOVER then arrives through WindowProc at once, WM_MOUSELEAVE when the mouse
// leaves.

#include "platform/core/WindowStyles.h"
#include "platform/ui/Wnd.h"

#include <QPointer>
#include <QWidget>

class CSpinButtonCtrl : public QWidget, public CWnd {
public:
    // The auto-repeat timer's id, among the control's own timers.
    static constexpr UINT_PTR kRepeatTimerId = 1;
    static constexpr UINT kFirstRepeatDelay = 400;
    static constexpr UINT kRepeatPeriod = 100;

    CSpinButtonCtrl();

    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetStyle(DWORD style) override;

    // Answers the previous buddy.
    CWnd* SetBuddy(CWnd* buddy);
    // The live buddy; null when there is none.
    CWnd* GetBuddy() const;

    void SetRange(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int GetPos() const { return m_position; }
    // Answers the previous position; the new one is kept within the range.
    int SetPos(int position);

    // Presses an arrow once, as a click or an arrow key does.
    void PressArrow(bool up);

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Arrow { None, Up, Down };

    LRESULT OnTimer(WPARAM id, LPARAM);
    void StopRepeat();
    // The live buddy: the window set, else the window with its id in the parent.
    CWnd* ResolveBuddy() const;
    // Watches the live buddy's keys when the control reacts to arrow keys.
    void FollowBuddyKeys() const;
    void PlaceAtBuddy(CWnd& buddy);

    CWnd* m_buddy = nullptr;
    std::uint64_t m_buddySerial = 0;
    int m_buddyId = 0;
    mutable QPointer<QWidget> m_keyBuddy;
    int m_lower = 100;
    int m_upper = 0;
    int m_position = 0;
    Arrow m_held = Arrow::None;
};
