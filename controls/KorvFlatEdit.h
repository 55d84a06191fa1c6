#pragma once

// An edit with a flat border: a light line around its text while the mouse is elsewhere and the edit has no
// focus, a sunken frame while the mouse rests on it or it has the focus, and a shadow line when disabled.
// The border's two rings are the widget's outer two pixels (FlatEditClientRect).

#include "controls/KorvEdit.h"

class CKorvFlatEdit : public CKorvEdit {
public:
    bool IsHovered() const { return m_hover; }

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    LRESULT OnMouseHover(WPARAM, LPARAM);
    LRESULT OnMouseLeave(WPARAM, LPARAM);

    BOOL m_hover = FALSE;
    BOOL m_tracking = FALSE;
    BOOL m_focus = FALSE;
};
