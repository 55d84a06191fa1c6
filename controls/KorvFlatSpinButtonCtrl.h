#pragma once

// The flat spin beside a CKorvFlatFREditWithSpin: a flat border open on its left, where the edit sits, and
// flat arrow frames that rise while the pair is lit (enabled, and hovered or its edit focused). It tells its
// buddy when the mouse rests on it and leaves it; the edit sets its hover and focus looks.

#include "controls/KorvSpinButtonCtrl.h"

class CKorvFlatSpinButtonCtrl : public CKorvSpinButtonCtrl {
public:
    // Whether the buddy edit has the focus; repaints.
    void SetFocusLook(BOOL focusLook);
    // The mouse rests on the buddy edit: hovered; repaints.
    void SetHoverLook();
    // The mouse left the buddy edit: neither hovered nor tracking; repaints.
    void ClearHoverLook();
    bool IsHovered() const { return m_hover; }
    bool IsLit() const;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    LRESULT OnMouseHover(WPARAM, LPARAM);
    LRESULT OnMouseLeave(WPARAM, LPARAM);

    BOOL m_hover = FALSE;
    BOOL m_tracking = FALSE;
    BOOL m_focusLook = FALSE;
};
