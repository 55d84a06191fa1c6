#pragma once

// An icon toggle: each click flips its state and reports the new state (0 or 1) to its parent as
// UWM_KORV_BUTTON_CLICKED; SetState changes it silently.

#include "controls/KorvFlatSIButton.h"

class CKorvFlatSICButton : public CKorvFlatSIButton {
public:
    CKorvFlatSICButton() = default;

    BOOL GetState() const { return m_state ? TRUE : FALSE; }
    // Stores the state and repaints; reports nothing.
    void SetState(BOOL state);

    void DrawItem(DRAWITEMSTRUCT* item) override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    LRESULT OnClicked(WPARAM wParam, LPARAM lParam);

    bool m_state = false;
};
