#pragma once

// A flat button with an icon at its left (7 pixels in, vertically centred, at the icon's own size) and its
// caption centred over the whole button; the icon is embossed when the button is disabled. The icon is not
// owned: whoever gave it keeps it alive.

#include "controls/KorvFlatButton.h"
#include "platform/core/IconImage.h"

class CKorvFlatIButton : public CKorvFlatButton {
public:
    CKorvFlatIButton() = default;

    // Takes the icon and its size (twice its hot spot) and repaints; FALSE, keeping the icon it had, for a
    // null or unreadable icon.
    BOOL SetIcon(HICON icon);
    // SetIcon with the program's icon of that resource id.
    BOOL SetIconResource(UINT id);

    void DrawItem(DRAWITEMSTRUCT* item) override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    HICON Icon() const { return m_icon; }

private:
    HICON m_icon = nullptr;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
};
