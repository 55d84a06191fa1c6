#pragma once

// A flat button that is all icon: the icon stretched over the button less 2 pixels on each side, no caption.
// The toggle and radio buttons draw the same icon on a face that shows whether they are set.

#include "controls/KorvFlatIButton.h"

class CKorvFlatSIButton : public CKorvFlatIButton {
public:
    CKorvFlatSIButton() = default;

    void DrawItem(DRAWITEMSTRUCT* item) override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    // The face of a toggle or radio button: highlight-filled while set and not hovered, sunken while set,
    // else the plain flat frame; the icon lifted only when enabled, not set, hovered and not pressed.
    void DrawStateItem(DRAWITEMSTRUCT* item, bool set);

private:
    void DrawStretchedIcon(CDC& dc, const CRect& rect, bool lifted);
};
