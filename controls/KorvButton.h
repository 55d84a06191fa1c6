#pragma once

// The library's plain button: a button with its own tool tip that reports to its window, instead of
// BN_CLICKED, UWM_KORV_BUTTON_LBUTTON_DOWN when the left button goes down on it, UWM_KORV_BUTTON_PRESSED
// every 100 ms while it is held there, and UWM_KORV_BUTTON_CLICKED (id, 0) when it is clicked. These go to
// the explicit notify window when one is set, else to the button's parent or owner.
//
// The repeat timer runs from the press until the release, wherever the release happens; it also stops when
// the press is lost otherwise (the mouse was taken away, the button was disabled, hidden or moved to another
// parent) and when the button goes away, so that held presses never repeat on their own.
//
// The button's BN_CLICKED comes back to it as OCM_COMMAND through its message map, so that each subclass
// handles its click under its own entry: the colour buttons open their popup, the toggle and radio buttons
// report their state.

#include "controls/KorvToolTip.h"
#include "platform/ui/controls/Button.h"

#include <cstdint>
#include <string>

// A control's own WM_COMMAND notification, handed back to the control.
inline constexpr UINT OCM_COMMAND = WM_USER + 0x1C00 + WM_COMMAND;

class CKorvButton : public CButton {
public:
    static constexpr UINT_PTR kRepeatTimerId = 1234;
    static constexpr UINT kRepeatMilliseconds = 100;

    CKorvButton() = default;
    ~CKorvButton() override;

    // The window for the button's own notifications (click, press, held press); null clears it. Not owned.
    void SetNotifyWnd(CWnd* window);
    // The window those notifications go to: the explicit one while it exists, else the parent or owner.
    CWnd* GetNotifyWnd() const;

    void SetToolTip(const std::string* text, BOOL activate);
    void ActivateToolTip(BOOL activate);
    const CToolTipCtrl& GetToolTip() const { return m_toolTip.Tip(); }
    BOOL PreTranslateMessage(QEvent* event) override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnLeftButtonDown() override;
    void OnLeftButtonUp() override;
    void OnPressLost() override;

    LRESULT OnTimer(WPARAM id, LPARAM lParam);
    LRESULT OnClicked(WPARAM wParam, LPARAM lParam);

private:
    void StopRepeating();

    CWnd* m_notifyWnd = nullptr;
    std::uint64_t m_notifyWndSerial = 0;
    KorvToolTip m_toolTip{*this};
    // 0 while the repeat timer is not running, else its id.
    UINT_PTR m_repeatTimer = 0;
};
