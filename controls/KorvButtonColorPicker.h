#pragma once

// What the two colour buttons share: the colour they show and the colour popup they open on a click. The
// popup reports to the button; a chosen colour becomes the button's and is reported to the button's parent
// (else owner) as UWM_KORV_BUTTON_CLICKED with the colour in lParam; a cancelled popup changes nothing and
// reports nothing. While the popup is open the button shows pushed.

#include "platform/core/Types.h"

class CWnd;

class KorvButtonColorPicker {
public:
    explicit KorvButtonColorPicker(CWnd& button);

    COLORREF Color() const { return m_color; }
    // Stores the colour and repaints; reports nothing.
    void SetColor(COLORREF color);
    bool IsPopupOpen() const { return m_popupOpen; }

    // Opens the popup just below the button's lower-left corner, with the current colour.
    void OpenPopup();
    void OnChosen(COLORREF color);
    void OnCancelled();

private:
    CWnd& m_button;
    COLORREF m_color;
    bool m_popupOpen = false;
};
