#pragma once

// A combo box drawn flat: after its own painting it gets a flat frame and a flat drop button, which light up
// (a sunken frame, a raised button) while the mouse is over the box or the box has the focus, and show a
// shadow line when the box is disabled.

#include "controls/KorvComboBox.h"

class CKorvFlatComboBox : public CKorvComboBox {
public:
    CKorvFlatComboBox() = default;
    ~CKorvFlatComboBox() override = default;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void OnMouseMove(CPoint point) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnPaintOver(CDC& dc) override;

private:
    LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    void DrawFlatFrame(CDC& dc, const CRect& client) const;
    void DrawFlatDropButton(CDC& dc, const CRect& client) const;
    bool IsLit() const { return m_focus || m_hover; }

    BOOL m_hover = FALSE;
    BOOL m_tracking = FALSE;
    BOOL m_focus = FALSE;
};
