#pragma once

// A flat button that shows a colour swatch, a separator and a drop-down triangle, and opens the colour
// popup when clicked; the chosen colour is reported to its parent as UWM_KORV_BUTTON_CLICKED (id, colour).
// It shows sunken while the popup is open.

#include "controls/KorvButtonColorPicker.h"
#include "controls/KorvFlatButton.h"

class CKorvFlatColorButton : public CKorvFlatButton {
public:
    CKorvFlatColorButton() = default;

    COLORREF GetColor() const { return m_picker.Color(); }
    // Repaints; reports nothing.
    void SetColor(COLORREF color) { m_picker.SetColor(color); }

    void DrawItem(DRAWITEMSTRUCT* item) override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    LRESULT OnClicked(WPARAM wParam, LPARAM lParam);
    LRESULT OnPopupHighlight(WPARAM color, LPARAM lParam);
    LRESULT OnPopupChosen(WPARAM color, LPARAM lParam);
    LRESULT OnPopupCancelled(WPARAM color, LPARAM lParam);

    KorvButtonColorPicker m_picker{*this};
};
