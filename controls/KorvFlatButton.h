#pragma once

// A flat button: a plain face that shows a raised frame only under the mouse (sunken while held there) and
// its caption centred, one pixel up and to the left while "lifted" (enabled, under the mouse, not held).
// It learns of the mouse resting on it and leaving it through hover reports asked for on the first mouse
// move after each leave. Its template control must be owner-drawn (BS_OWNERDRAW). The icon, colour, toggle
// and radio buttons build on its face and frame.

#include "controls/KorvButton.h"

class CDC;

class CKorvFlatButton : public CKorvButton {
public:
    CKorvFlatButton() = default;

    void DrawItem(DRAWITEMSTRUCT* item) override;

    static const MessageMap* ThisMessageMap();

protected:
    enum class Frame { None, Raised, Sunken };

    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    bool IsHovered() const { return m_hover; }
    // The frame of a plain flat face: none when disabled or not hovered, sunken when pressed, else raised.
    Frame HoverFrame(bool pressed) const;
    // Enabled, hovered and not pressed: the content moves one pixel up and to the left.
    bool IsLifted(bool pressed) const { return isEnabled() && m_hover && !pressed; }
    static void DrawFace(CDC& dc, const CRect& rect, COLORREF color);
    static void DrawFrame(CDC& dc, const CRect& rect, Frame frame);
    // The window text on one line, centred in rect (moved 2 pixels left and up at its top-left when
    // lifted), in COLOR_WINDOWTEXT, or COLOR_GRAYTEXT when disabled; nothing for an empty text.
    void DrawCaption(CDC& dc, CRect rect, bool lifted) const;

private:
    LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);

    bool m_hover = false;
    bool m_tracking = false;
    // Kept for the bars that ask; nothing is drawn differently with the focus.
    bool m_focus = false;
};
