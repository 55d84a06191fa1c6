#pragma once

// An icon radio button: a click sets it and reports 1 to its parent as UWM_KORV_BUTTON_CLICKED. It never
// clears its siblings: the window that holds the group does that with SetState(FALSE).

#include "controls/KorvFlatSIButton.h"

class CKorvFlatSIRButton : public CKorvFlatSIButton {
public:
    CKorvFlatSIRButton() = default;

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
